// SPDX-License-Identifier: MIT
#pragma once

#include <codec_options/codec_settings.h>

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// What a run of decode or encode is asked to do.
namespace converter {

enum class OutputFormat { JsonLines, Csv };
using Framing = codec_options::Framing;
enum class ErrorPolicy { Stop, Skip };

struct Options : codec_options::CodecSettings {
    bool decoding = true; // false: encode
    QString copybookPath;
    QStringList inputs; // empty: standard input
    OutputFormat format = OutputFormat::JsonLines;
    // decode writes each FILLER's bytes, in hexadecimal under a key of its own, for encode.
    bool keepFiller = false;
    ErrorPolicy onError = ErrorPolicy::Stop;
    QString outputPath; // empty: standard output
    int threads = 0;    // 0: every core
    // The field whose value picks each record's view, and the view each value picks.
    QString segmentField;
    std::vector<std::pair<QString, QString>> segments; // value, view
};

} // namespace converter
