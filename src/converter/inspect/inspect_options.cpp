// SPDX-License-Identifier: MIT
#include "inspect_options.h"

namespace inspect {
namespace {

const char kHelp[] =
    "Usage: commarea inspect [options] FILE [COPYBOOK]\n"
    "Reads the first bytes of FILE (4 MiB at most) and says what it most likely is, one\n"
    "line of KEY: VALUE each:\n"
    "  framing: fixed LENGTH, rdw big, rdw little, vb, vbs or unknown\n"
    "  encoding: ascii, ebcdic or unknown\n"
    "  codepage: the code page its text reads best in (codepage-tie: those as good)\n"
    "each with a KEY-certainty: a fraction from 0 to 1 and certain (0.9 or more), likely\n"
    "(0.6 or more), unsure or unknown. With a COPYBOOK it also says how many of its records\n"
    "the file holds, which fields fail in the first 10 of them, and the decode command to\n"
    "use.\n"
    "\n"
    "Options:\n"
    "  -h, --help          shows this help\n"
    "\n"
    "The codec options of decode (--codepage, --records, --dialect, --record, ...) are\n"
    "taken for the copybook's check and its decode command in place of the guesses.\n"
    "The exit status is 0 when the framing is told, 1 when it is unknown, 2 for bad usage,\n"
    "a bad copybook or a file that cannot be read.\n";

ParsedInspect usageError(const QString &message) {
    return {std::nullopt,
            QStringLiteral(
                "commarea: inspect: %1\nTry 'commarea inspect --help' for more information.\n")
                .arg(message),
            2};
}

bool given(const QStringList &arguments, const char *option) {
    const QLatin1StringView name(option);
    for (const QString &argument : arguments)
        if (argument == name || argument.startsWith(name + u'='))
            return true;
    return false;
}

} // namespace

ParsedInspect parseInspectCommandLine(const QStringList &arguments) {
    QStringList passed{arguments.value(0), QStringLiteral("decode")};
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1StringView("--")) {
            passed << arguments.mid(i);
            break;
        }
        if (argument == QLatin1StringView("-h") || argument == QLatin1StringView("--help"))
            return {std::nullopt, QString::fromLatin1(kHelp), 0};
        passed << argument;
    }
    const converter::ParsedCommandLine parsed = converter::parseCommandLine(passed);
    if (!parsed.options && parsed.text.startsWith(QLatin1StringView("commarea: decode: ")))
        return usageError(QStringLiteral("a FILE is needed"));
    if (!parsed.options)
        return {std::nullopt, parsed.text, parsed.exitStatus};
    InspectOptions options;
    options.codec = *parsed.options;
    const QString refused = converter::outputOnlyOption(options.codec);
    if (!refused.isEmpty())
        return usageError(QStringLiteral("%1 is not an option of inspect").arg(refused));
    // decode's parser reads its first name as the copybook and the rest as files.
    if (options.codec.inputs.size() > 1)
        return usageError(QStringLiteral("one FILE and at most one COPYBOOK are inspected"));
    options.file = options.codec.copybookPath;
    options.copybook = options.codec.inputs.value(0);
    if (options.file == QLatin1StringView("-"))
        return usageError(QStringLiteral("FILE is a file, not standard input"));
    options.codec.copybookPath = options.copybook;
    options.codec.inputs = QStringList{options.file};
    options.framingGiven = given(arguments, "--records");
    options.codePageGiven = !options.codec.codePage.isEmpty();
    return {options, QString(), 0};
}

} // namespace inspect
