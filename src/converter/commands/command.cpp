// SPDX-License-Identifier: MIT
#include "command.h"

#include <QCoreApplication>

namespace commands {

// Holds what the commands share: help text, the wording of usage errors, --help and --version, and
// the step from a parsed command line to codec settings. help() and setUpParser() add the same
// options, so what the help lists is what the parser takes. Bad settings leave as a UsageError,
// which the caller puts into words through usageError().
QString Command::help() const {
    QCommandLineParser parser;
    QString description = m_info.description;
    if (description.isEmpty()) {
        // The summary, as a sentence of its own.
        description = m_info.summary + u'.';
        // There is a first character even for an empty summary, since the full stop was just
        // added.
        description[0] = description[0].toUpper();
    }
    parser.setApplicationDescription(description);
    parser.addOptions({helpOption(), versionOption()});
    parser.addOptions(options());
    QString text = parser.helpText();
    // Qt's usage line names only the program; this one names the command and its arguments.
    text.replace(0, text.indexOf(u'\n'),
                 QStringLiteral("Usage: %1 %2 [options] %3")
                     .arg(QCoreApplication::applicationName(), name(), m_info.arguments)
                     .trimmed());
    return text;
}

// With namedInErrors, diff's errors read "commarea: diff: ..." and point to `commarea diff
// --help`; without it they read "commarea: ..." and point to `commarea --help`.
QString Command::usageError(const QString &message) const {
    return m_info.namedInErrors ? usageErrorText(name() + QStringLiteral(": ") + message, name())
                                : usageErrorText(message);
}

QCommandLineOption helpOption() {
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("Shows this help."));
}

QCommandLineOption versionOption() {
    return QCommandLineOption(QStringLiteral("version"),
                              QStringLiteral("Shows the program's version."));
}

void setUpParser(QCommandLineParser &parser, const Command &command) {
    // Makes -output mean --output rather than the letters o, u, t and so on. The program's own
    // parser is set alike, as both read the same arguments.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({helpOption(), versionOption()});
    parser.addOptions(command.options());
}

codec_options::CodecSettings codecSettings(const codec_options::CodecOptionParser &codec,
                                           const QCommandLineParser &parser) {
    QString error;
    const std::optional<codec_options::CodecSettings> settings = codec.read(parser, &error);
    if (!settings)
        throw UsageError(error);
    return *settings;
}

QString usageErrorText(const QString &message, const QString &command) {
    const QString program = QCoreApplication::applicationName();
    const QString helpCommand = command.isEmpty() ? program : program + u' ' + command;
    // One arg() call fills the three places in a single pass, so a "%2" inside the message, typed
    // by the user perhaps, is not taken for a place to fill.
    return QStringLiteral("%1: %2\nTry '%3 --help' for more information.\n")
        .arg(program, message, helpCommand);
}

} // namespace commands
