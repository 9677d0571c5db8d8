// SPDX-License-Identifier: MIT
#include "inspect_options.h"

namespace inspect {
namespace {

// Reads inspect's command line by way of decode's parser, so that both take the same codec
// options. The arguments are first turned into ones that decode accepts, then parsed, and the two
// names are swapped back into their places. Each way out gives either options or a text with an
// exit status: 0 for help, 2 for a usage error found here, or the parser's own.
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

// No options in the result tells the caller to print the text and leave with status 2.
ParsedInspect usageError(const QString &message) {
    return {std::nullopt,
            QStringLiteral(
                "commarea: inspect: %1\nTry 'commarea inspect --help' for more information.\n")
                .arg(message),
            2};
}

// Whether the option is among the arguments before "--", as --name, -name or --name=VALUE.
bool given(const QStringList &arguments, QLatin1StringView name) {
    for (const QString &argument : arguments) {
        if (argument == QLatin1StringView("--"))
            break;
        // Compares whole names: for "records", --records=fb matches but --record does not. A value
        // that stands as an argument of its own is passed over unless it starts with a dash.
        QStringView option(argument);
        if (!option.startsWith(u'-'))
            continue;
        option = option.mid(option.startsWith(u"--") ? 2 : 1);
        if (option == name || option.startsWith(name + u'='))
            return true;
    }
    return false;
}

} // namespace

ParsedInspect parseInspectCommandLine(const QStringList &arguments) {
    // No arguments for decode means that help is to be shown.
    const std::optional<QStringList> passed = converter::asDecodeArguments(arguments);
    if (!passed)
        return {std::nullopt, QString::fromLatin1(kHelp), 0};
    const converter::ParsedCommandLine parsed = converter::parseCommandLine(*passed);
    // Must come before the general case below, which would pass on a message that speaks of
    // decode.
    if (!parsed.options && parsed.text.startsWith(QLatin1StringView("commarea: decode: ")))
        return usageError(QStringLiteral("a FILE is needed"));
    if (!parsed.options)
        return {std::nullopt, parsed.text, parsed.exitStatus};
    InspectOptions options;
    options.codec = *parsed.options;
    // Options that concern decode's output have no use here, so they are refused by name rather
    // than ignored.
    const QString refused = converter::outputOnlyOption(options.codec);
    if (!refused.isEmpty())
        return usageError(QStringLiteral("%1 is not an option of inspect").arg(refused));
    // decode's parser reads its first name as the copybook and the rest as files.
    if (options.codec.inputs.size() > 1)
        return usageError(QStringLiteral("one FILE and at most one COPYBOOK are inspected"));
    // For "inspect data.bin book.cpy" the parser gives data.bin as the copybook and book.cpy as an
    // input. Both are read here before the codec's own members are overwritten below.
    options.file = options.codec.copybookPath;
    // value(0) gives an empty string when there is no second name, which stands for no copybook.
    options.copybook = options.codec.inputs.value(0);
    if (options.file == QLatin1StringView("-"))
        return usageError(QStringLiteral("FILE is a file, not standard input"));
    options.codec.copybookPath = options.copybook;
    options.codec.inputs = QStringList{options.file};
    // Looked up in the arguments as typed, before their change for decode.
    options.framingGiven = given(arguments, QLatin1StringView("records"));
    options.codePageGiven = !options.codec.codePage.isEmpty();
    return {options, QString(), 0};
}

} // namespace inspect
