// SPDX-License-Identifier: MIT
#include "call_options.h"

namespace call {
namespace {

// Turns the arguments of `commarea call` into CallOptions by taking out the options that belong to
// the call alone and handing the rest to the converter's parser as a decode command line. The
// positionals come back one place off, PROGRAM as the copybook and COPYBOOK as the first input,
// and are then moved to their own fields. The result either holds options, or has none and carries
// the text to print with its exit status: 0 for help, 2 for a usage error found here, or what the
// converter's parser gave.
constexpr double kLongestTimeout = 24 * 60 * 60;

const char kHelp[] =
    "Usage: commarea call [options] PROGRAM COPYBOOK [FILE]\n"
    "Calls a COBOL program once for each record of FILE (standard input when none), with\n"
    "the record as the CommArea it is passed by reference, through GnuCOBOL's runtime in a\n"
    "process of its own, and writes what the program left in it.\n"
    "\n"
    "Options:\n"
    "  --module FILE.so    loads the program's module first; without it the program is\n"
    "                      found by name on COB_LIBRARY_PATH\n"
    "  --raw               records of raw bytes in and out, rather than JSON lines\n"
    "  --changes           for each call, only the fields that changed, before and after\n"
    "  --timeout SECONDS   ends a program that runs longer (default 10)\n"
    "  -h, --help          shows this help\n"
    "\n"
    "The codec options are those of decode and encode: --codepage NAME, --dialect NAME\n"
    "(gnucobol unless given), --binary RANGE, --record NAME, --keep-blanks, --free.\n"
    "What the program displays goes to standard error, each line led by its name. The\n"
    "exit status is 0 when every call came back by GOBACK or STOP RUN, 1 for bad data or a\n"
    "call that ended otherwise, 2 for bad usage, a bad copybook, or a program or module\n"
    "that cannot be found or loaded.\n";

ParsedCall usageError(const QString &message) {
    return {std::nullopt,
            QStringLiteral("commarea: call: %1\nTry 'commarea call --help' for more information.\n")
                .arg(message),
            2};
}

// The option's name without its dashes and any "=value", or empty for a non-option.
QString optionName(const QString &argument, QString *inlineValue) {
    // A lone "-" counts as a positional. One dash or two give the same name: "--timeout=5" returns
    // "timeout" and puts "5" in inlineValue, which is left untouched when there is no "=".
    if (argument.size() < 2 || !argument.startsWith(QLatin1Char('-')))
        return {};
    QString name = argument.mid(argument.startsWith(QLatin1StringView("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(QLatin1Char('='));
    if (equals >= 0) {
        *inlineValue = name.mid(equals + 1);
        name.truncate(equals);
    }
    return name;
}

// A decode option that means nothing to a call, or empty when none was given.
QString decodeOnlyOption(const converter::Options &options) {
    if (options.framing != converter::Options().framing)
        return QStringLiteral("--records");
    return converter::outputOnlyOption(options);
}

} // namespace

ParsedCall parseCallCommandLine(const QStringList &arguments) {
    CallOptions options;
    // The first two arguments are replaced by the same program name and `decode`, so the loop
    // starts at 2.
    QStringList passed{arguments.value(0), QStringLiteral("decode")};
    bool dialectGiven = false;
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1StringView("--")) {
            // The "--" goes along with what follows it, so nothing after it is taken for an option
            // of the call.
            passed << arguments.mid(i);
            break;
        }
        QString inlineValue;
        const QString name = optionName(argument, &inlineValue);
        const bool hasInlineValue = argument.contains(QLatin1Char('=')) && !name.isEmpty();
        if (name == QLatin1StringView("module") || name == QLatin1StringView("timeout")) {
            if (!hasInlineValue && i + 1 >= arguments.size())
                return usageError(QStringLiteral("--%1 needs a value").arg(name));
            // The next argument is taken whatever it looks like: "--module --raw" names a module
            // "--raw" and does not turn raw on.
            const QString value = hasInlineValue ? inlineValue : arguments.at(++i);
            if (name == QLatin1StringView("module")) {
                options.module = value;
                continue;
            }
            bool ok = false;
            options.timeoutSeconds = value.toDouble(&ok);
            if (!ok || !(options.timeoutSeconds > 0) || options.timeoutSeconds > kLongestTimeout)
                return usageError(QStringLiteral("--timeout: '%1' is not a number of seconds "
                                                 "above 0 and at most %2")
                                      .arg(value)
                                      .arg(kLongestTimeout));
        } else if (name == QLatin1StringView("raw") || name == QLatin1StringView("changes")) {
            if (hasInlineValue)
                return usageError(QStringLiteral("--%1 takes no value").arg(name));
            (name == QLatin1StringView("raw") ? options.raw : options.changes) = true;
        } else if (name == QLatin1StringView("h") || name == QLatin1StringView("help")) {
            return {std::nullopt, QString::fromLatin1(kHelp), 0};
        } else {
            dialectGiven = dialectGiven || name == QLatin1StringView("dialect");
            // A codec option's separate value arrives here as an argument of its own, so the two
            // stay next to each other in passed.
            passed << argument;
        }
    }
    // Checked after the loop because the two options may come in either order.
    if (options.raw && options.changes)
        return usageError(QStringLiteral("--changes writes JSON lines; it does not go with --raw"));
    // Index 2 is just behind `decode`, ahead of any "--" that would turn the default into a
    // positional.
    if (!dialectGiven)
        passed.insert(2, QStringLiteral("--dialect=gnucobol"));

    const converter::ParsedCommandLine parsed = converter::parseCommandLine(passed);
    // Decode's parser names its own command when the copybook is missing: here, PROGRAM's
    // place holds the one positional given.
    if (!parsed.options && parsed.text.startsWith(QLatin1StringView("commarea: decode: ")))
        return usageError(QStringLiteral("a PROGRAM and a COPYBOOK are needed"));
    if (!parsed.options)
        return {std::nullopt, parsed.text, parsed.exitStatus};
    options.codec = *parsed.options;
    const QString refused = decodeOnlyOption(options.codec);
    if (!refused.isEmpty())
        return usageError(QStringLiteral("%1 is not an option of call").arg(refused));
    // The converter's parser read PROGRAM where decode has its copybook.
    options.program = options.codec.copybookPath;
    if (options.codec.inputs.isEmpty())
        return usageError(QStringLiteral("a PROGRAM and a COPYBOOK are needed"));
    if (options.codec.inputs.size() > 2)
        return usageError(QStringLiteral("one input FILE at most"));
    // For `PROG REC.cpy IN.json`, inputs is {REC.cpy, IN.json} at this point. The codec settings
    // are rewritten below to name REC.cpy as the copybook and IN.json as the one input, so they
    // agree with the call's own fields.
    options.copybookPath = options.codec.inputs.at(0);
    options.input = options.codec.inputs.value(1);
    options.codec.copybookPath = options.copybookPath;
    options.codec.inputs = options.input.isEmpty() ? QStringList() : QStringList{options.input};
    return {options, QString(), 0};
}

} // namespace call
