// SPDX-License-Identifier: MIT
#include "diff_options.h"

namespace diff {
namespace {

// The text is turned into a QString with fromLatin1, so it has to keep to Latin-1 characters.
const char kHelp[] =
    "Usage: commarea diff [options] COPYBOOK A B\n"
    "Compares two files of the copybook's records, record for record and field by field,\n"
    "through the values decode writes: numbers by value at their picture's scale, text as\n"
    "it decodes. For each record that differs, one JSON line on standard output:\n"
    "  {\"record\":N,\"fields\":{\"PATH\":{\"a\":VALUE,\"b\":VALUE}},\n"
    "   \"bytes\":[{\"field\":\"PATH\",\"offset\":N,\"a\":\"HEX\",\"b\":\"HEX\"}]}\n"
    "N counts from 1; an occurrence only one record holds has only its side; a view that\n"
    "does not read is null. \"bytes\" lists what differs in no value: a FILLER, a field\n"
    "whose values read alike from different bytes, bytes in no field compared. A record\n"
    "only one file holds is {\"record\":N,\"only\":\"a\"} (or \"b\"). Records of equal\n"
    "bytes are the same without being decoded.\n"
    "\n"
    "Options:\n"
    "  -h, --help          shows this help\n"
    "\n"
    "The codec options are those of decode: --codepage NAME, --dialect NAME, --binary-size\n"
    "SIZES, --binary RANGE, --record NAME, --records FRAMING, --keep-blanks, --free,\n"
    "--segment-field NAME, --segment VALUE=NAME. Either file may be - for standard input.\n"
    "The exit status is 0 when the files hold the same records, 1 when they differ, 2 for\n"
    "bad usage, a bad copybook, a file that cannot be read, or a record that does not\n"
    "decode (named by its file and number).\n";

// The absent options tell the caller to print the text and end with the status, here 2, which diff
// keeps apart from the 1 that means the files differ.
ParsedDiff usageError(const QString &message) {
    return {std::nullopt,
            QStringLiteral("commarea: diff: %1\nTry 'commarea diff --help' for more information.\n")
                .arg(message),
            2};
}

// A decode option that means nothing to a comparison, or empty when none was given.
QString decodeOnlyOption(const converter::Options &options) {
    // Options are judged by value against a default-constructed set, so a new default in
    // converter::Options is followed here without a change. The first that departs from its
    // default is the one named.
    const converter::Options defaults;
    if (options.format != defaults.format)
        return QStringLiteral("--format");
    if (options.onError != defaults.onError)
        return QStringLiteral("--on-error");
    if (!options.outputPath.isEmpty())
        return QStringLiteral("--output");
    if (options.threads != defaults.threads)
        return QStringLiteral("--threads");
    if (options.layoutJson)
        return QStringLiteral("--json");
    return {};
}

} // namespace

ParsedDiff parseDiffCommandLine(const QStringList &arguments) {
    // The command line is rewritten as one of decode, so that decode's parser reads the codec
    // options: "commarea diff --free C A B" becomes "commarea decode --free C A B". value(0) gives
    // an empty string rather than failing on an empty list.
    QStringList passed{arguments.value(0), QStringLiteral("decode")};
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1StringView("--")) {
            // The "--" itself is passed on with all that follows it, so a file named -h after it
            // is a file and not a call for help.
            passed << arguments.mid(i);
            break;
        }
        // Help is answered before decode's parser runs, so the text is diff's own. It wins
        // wherever it stands before "--", even over mistakes elsewhere in the line.
        if (argument == QLatin1StringView("-h") || argument == QLatin1StringView("--help"))
            return {std::nullopt, QString::fromLatin1(kHelp), 0};
        passed << argument;
    }
    const converter::ParsedCommandLine parsed = converter::parseCommandLine(passed);
    // A message that opens with decode's own prefix would name the wrong command, so diff's
    // wording replaces it; other texts go through unchanged with their status. The match depends
    // on the exact prefix decode's parser writes.
    if (!parsed.options && parsed.text.startsWith(QLatin1StringView("commarea: decode: ")))
        return usageError(QStringLiteral("a COPYBOOK and two files A and B are needed"));
    if (!parsed.options)
        return {std::nullopt, parsed.text, parsed.exitStatus};
    DiffOptions options;
    options.codec = *parsed.options;
    // This comes before the files are counted, so a line with both faults is told of the option
    // first.
    const QString refused = decodeOnlyOption(options.codec);
    if (!refused.isEmpty())
        return usageError(QStringLiteral("%1 is not an option of diff").arg(refused));
    const QStringList &files = options.codec.inputs;
    // Decode's parser may accept another number of inputs, so the count is settled here, before
    // at(0) and at(1) are used.
    if (files.size() != 2)
        return usageError(QStringLiteral("a COPYBOOK and two files A and B are needed"));
    // Standard input can be read through only once, so it cannot feed both sides.
    if (files.at(0) == QLatin1StringView("-") && files.at(1) == QLatin1StringView("-"))
        return usageError(QStringLiteral("only one of A and B can be standard input"));
    options.a = files.at(0);
    options.b = files.at(1);
    return {options, QString(), 0};
}

} // namespace diff
