// SPDX-License-Identifier: MIT
#pragma once

#include <copybook/dialect.h>

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// What one run of the converter is asked to do, from its command line.
namespace converter {

enum class Command { Layout, Decode, Encode, CodePages };
enum class OutputFormat { JsonLines, Csv };
enum class Framing { Fixed, Rdw, Vb };
enum class ErrorPolicy { Stop, Skip };

struct Options {
    Command command = Command::Decode;
    QString copybookPath;
    QStringList inputs; // empty: standard input
    bool layoutJson = false;
    OutputFormat format = OutputFormat::JsonLines;
    QString codePage; // empty: the dialect's own, 037 for ibm and latin1 for gnucobol
    copybook::Compiler compiler = copybook::Compiler::Ibm;
    std::optional<copybook::BinarySizes> binarySizes; // none: the compiler's own
    // COMP, COMP-4 and BINARY hold their whole binary range, as a compiler writes them with
    // binary truncation off, rather than only their picture's digits.
    bool fullBinary = false;
    QString recordName; // empty: the copybook's only record, or its first
    Framing framing = Framing::Fixed;
    bool keepBlanks = false;
    // decode writes each FILLER's bytes, in hexadecimal under a key of its own, for encode.
    bool keepFiller = false;
    ErrorPolicy onError = ErrorPolicy::Stop;
    QString outputPath; // empty: standard output
    int threads = 0;    // 0: every core
    bool freeFormat = false;
    // The field whose value picks each record's view, and the view each value picks.
    QString segmentField;
    std::vector<std::pair<QString, QString>> segments; // value, view
};

// The outcome of reading a command line: options to run, or text to print and the exit
// status to end with (help and version on standard output with 0, a usage error on
// standard error with 2).
struct ParsedCommandLine {
    std::optional<Options> options;
    QString text;
    int exitStatus = 0;
};

ParsedCommandLine parseCommandLine(const QStringList &arguments);

} // namespace converter
