// SPDX-License-Identifier: MIT
#pragma once

#include <codec_options/codec_option_parser.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <utility>

// One command of the converter's command line: its name, its options and help, and its run.
namespace commands {

// Bad usage that a command finds in its arguments: told with where to find its help, and
// the run ends with status 2.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// What the program's help and a command's own help say of it.
struct CommandInfo {
    CommandInfo(QString name, QString arguments, QString summary, QString description = {},
                bool namedInErrors = false)
        : name(std::move(name)), arguments(std::move(arguments)), summary(std::move(summary)),
          description(std::move(description)), namedInErrors(namedInErrors) {}

    QString name;        // "decode": the word that names it
    QString arguments;   // "COPYBOOK [FILE...]": what follows its name and options
    QString summary;     // one line in the program's help
    QString description; // its own help's text, below the usage line; the summary when empty
    // Its usage errors name it and point to its own help, rather than the program's.
    bool namedInErrors;
};

class Command {
public:
    explicit Command(CommandInfo info) : m_info(std::move(info)) {}
    virtual ~Command() = default;

    const CommandInfo &info() const { return m_info; }
    const QString &name() const { return m_info.name; }
    // Its options, beside --help and --version.
    virtual QList<QCommandLineOption> options() const = 0;
    // Runs on the command line parsed with its options, given the arguments after its name;
    // the exit status. Throws UsageError, and converter::Failure for what stops the run.
    virtual int run(const QCommandLineParser &parser, const QStringList &arguments) = 0;

    // The arguments as its parser reads them: the same, unless one of its options is spelled
    // in a way that a parser of options cannot tell.
    virtual QStringList spelled(const QStringList &arguments) const { return arguments; }

    QString help() const;
    // A usage error as this command tells it on standard error.
    QString usageError(const QString &message) const;

private:
    CommandInfo m_info;
};

// --help and --version, which every command takes.
QCommandLineOption helpOption();
QCommandLineOption versionOption();
// The parser that reads the command's command line: its options, --help and --version.
void setUpParser(QCommandLineParser &parser, const Command &command);
// The codec settings of the command line; throws UsageError for a value not taken.
codec_options::CodecSettings codecSettings(const codec_options::CodecOptionParser &codec,
                                           const QCommandLineParser &parser);
// "commarea: message" and the line that points to the help of `command` (the program's when
// empty).
QString usageErrorText(const QString &message, const QString &command = {});

} // namespace commands
