// SPDX-License-Identifier: MIT
#pragma once

#include <codec_options/codec_option_parser.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

// One command of the converter's command line: its name, its options and help, and its run.
namespace commands {

// Bad usage that a command finds in its arguments: told with where to find its help, and
// the run ends with status 2.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

class Command {
public:
    virtual ~Command() = default;

    // "decode": the word that names it.
    virtual QString name() const = 0;
    // "COPYBOOK [FILE...]": what follows its name and options.
    virtual QString arguments() const = 0;
    // One line in the program's help.
    virtual QString summary() const = 0;
    // Its own help's text, below the usage line.
    virtual QString description() const { return summary() + u'.'; }
    // Its options, beside --help and --version.
    virtual QList<QCommandLineOption> options() const = 0;
    // Runs on the command line parsed with its options, given the arguments after its name;
    // the exit status. Throws UsageError, and converter::Failure for what stops the run.
    virtual int run(const QCommandLineParser &parser, const QStringList &arguments) = 0;
    // Whether its usage errors name it and point to its own help, rather than the program's.
    virtual bool namedInErrors() const { return false; }

    QString help() const;
    // A usage error as this command tells it on standard error.
    QString usageError(const QString &message) const;
};

// --help and --version, which every command takes.
QCommandLineOption helpOption();
QCommandLineOption versionOption();
// The codec settings of the command line; throws UsageError for a value not taken.
codec_options::CodecSettings codecSettings(const codec_options::CodecOptionParser &codec,
                                           const QCommandLineParser &parser);
// "commarea: message" and the line that points to the help of `command` (the program's when
// empty).
QString usageErrorText(const QString &message, const QString &command = {});

} // namespace commands
