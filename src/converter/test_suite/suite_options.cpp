// SPDX-License-Identifier: MIT
#include "suite_options.h"

namespace suite {
namespace {

// Reads the command line of the test command in two passes. Options that belong to test are taken
// out first; the rest goes to the converter's parser dressed up as a decode command, and what
// comes back is sorted into program, copybook and case files. The result holds either the options
// with status 0, or no options but a text and an exit status. The longest timeout is a day, 86400
// seconds.
constexpr double kLongestTimeout = 24 * 60 * 60;
constexpr int kMostJobs = 1024;

// The defaults named here are plain text that nothing ties to the code, so they must be changed
// together. The text is read as Latin-1 and should keep to plain ASCII.
const char kHelp[] =
    "Usage: commarea test [options] PROGRAM COPYBOOK CASES...\n"
    "Runs a COBOL program once for each case of the CASES files, each call in a process of\n"
    "its own, and checks what it left in the CommArea, its RETURN-CODE, how it ended and\n"
    "what it displayed.\n"
    "\n"
    "A case is one JSON line: {\"name\": ..., \"given\": {fields}, \"expect\": {fields}},\n"
    "with \"return-code\", \"ends\" (goback, stop-run, error or timeout) and \"displays\"\n"
    "(lines the program displays, in order) if wanted. The CommArea starts as the\n"
    "copybook's VALUE clauses make it (spaces and zeros elsewhere) and takes the given\n"
    "fields; only the fields that expect names are compared.\n"
    "\n"
    "Options:\n"
    "  --module FILE.so    loads the program's module first; without it the program is\n"
    "                      found by name on COB_LIBRARY_PATH\n"
    "  --timeout SECONDS   ends a program that runs longer (default 10)\n"
    "  --jobs N            runs N cases at once (default: one for each core)\n"
    "  --junit FILE        writes the results as JUnit XML too\n"
    "  --record            writes the cases again, each expecting the whole CommArea that\n"
    "                      comes back now, to standard output or to -o FILE\n"
    "  --keep-blanks       compares text with its trailing blanks\n"
    "  -h, --help          shows this help\n"
    "\n"
    "The codec options are those of decode and encode: --codepage NAME, --dialect NAME\n"
    "(gnucobol unless given), --binary RANGE, --record=NAME (with its =, as --record\n"
    "alone records the cases), --free.\n"
    "Each case prints ok or FAIL and its name, a failure the fields that differ and what\n"
    "the program displayed; the last line counts them. The exit status is 0 when every\n"
    "case passed, 1 when one failed, 2 for bad usage, a bad copybook or case file, or a\n"
    "program or module that cannot be found or loaded.\n";

// Gives the error back as a result with exit status 2; nothing is printed or thrown here.
ParsedSuite usageError(const QString &message) {
    return {std::nullopt,
            QStringLiteral("commarea: test: %1\nTry 'commarea test --help' for more information.\n")
                .arg(message),
            2};
}

// A decode option that means nothing to a test run, or empty when none was given.
QString refusedOption(const converter::Options &options) {
    // An option is noticed by its value differing from that of fresh options, not by its having
    // been typed. When several differ, the first in this order is named.
    const converter::Options defaults;
    if (options.format != defaults.format)
        return QStringLiteral("--format");
    if (options.framing != defaults.framing)
        return QStringLiteral("--records");
    if (options.onError != defaults.onError)
        return QStringLiteral("--on-error");
    if (options.threads != defaults.threads)
        return QStringLiteral("--threads");
    if (options.layoutJson)
        return QStringLiteral("--json");
    if (!options.segments.empty())
        return QStringLiteral("--segment");
    return {};
}

struct OwnOption {
    QString name;
    // Decides whether the argument after the option is taken as its value when there is no equals
    // sign.
    bool takesValue;
};

// The option of test's own that the argument names, with its value, or nullopt.
std::optional<std::pair<OwnOption, QString>> ownOption(const QString &argument) {
    static const OwnOption kOwn[] = {
        {QStringLiteral("module"), true},  {QStringLiteral("timeout"), true},
        {QStringLiteral("jobs"), true},    {QStringLiteral("junit"), true},
        {QStringLiteral("record"), false}, {QStringLiteral("help"), false},
        {QStringLiteral("h"), false}};
    // Plain words such as PROGRAM or a cases file are left for the converter's parser.
    if (!argument.startsWith(u'-'))
        return std::nullopt;
    // One dash or two make no difference to the names in the table: --jobs=4 and -jobs=4 both give
    // the name jobs and the value 4.
    QString name = argument.mid(argument.startsWith(QLatin1StringView("--")) ? 2 : 1);
    QString value;
    // The first equals sign splits, so --junit=a=b.xml gives the value a=b.xml.
    const qsizetype equals = name.indexOf(u'=');
    if (equals >= 0) {
        value = name.mid(equals + 1);
        name.truncate(equals);
    }
    // --record=NAME chooses the copybook's record, as the codec options have it; --record
    // alone records the cases.
    if (name == QLatin1StringView("record") && equals >= 0)
        return std::nullopt;
    // Names must match in full. Anything else, misspelt options included, goes on to the
    // converter's parser.
    for (const OwnOption &own : kOwn)
        if (own.name == name)
            return std::make_pair(own, equals >= 0 ? value : QString());
    return std::nullopt;
}

// Stores one option and returns the message when its value is bad, nullopt when all is well. The
// caller has already made sure that an option that needs a value has one.
std::optional<QString> setOwn(SuiteOptions &options, const QString &name, const QString &value) {
    bool ok = false;
    if (name == QLatin1StringView("module")) {
        options.module = value;
    } else if (name == QLatin1StringView("junit")) {
        options.junitPath = value;
    } else if (name == QLatin1StringView("timeout")) {
        options.timeoutSeconds = value.toDouble(&ok);
        // Written as not above 0 because that also catches NaN, for which every comparison is
        // false; infinity fails the upper limit.
        if (!ok || !(options.timeoutSeconds > 0) || options.timeoutSeconds > kLongestTimeout)
            return QStringLiteral("--timeout: '%1' is not a number of seconds above 0 and at "
                                  "most %2")
                .arg(value)
                .arg(kLongestTimeout);
    } else if (name == QLatin1StringView("jobs")) {
        options.jobs = value.toInt(&ok);
        // Text that is no whole number, such as 2.5, clears ok, and 0 is refused by the range.
        if (!ok || options.jobs < 1 || options.jobs > kMostJobs)
            return QStringLiteral("--jobs: '%1' is not a number from 1 to %2")
                .arg(value)
                .arg(kMostJobs);
    } else {
        // Only record gets this far, since help is answered before setOwn() is called. An option
        // added to the table needs a branch of its own above, or it would turn recording on.
        options.record = true;
    }
    return std::nullopt;
}

} // namespace

ParsedSuite parseSuiteCommandLine(const QStringList &arguments) {
    SuiteOptions options;
    // The program's name and the word decode take the place of the first two arguments, so the
    // loop starts at the third. value(0) gives an empty string when there are no arguments at all.
    QStringList passed{arguments.value(0), QStringLiteral("decode")};
    bool dialectGiven = false;
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1StringView("--")) {
            // The marker goes along with what follows it, so a file named --record after it is
            // still a file to the converter's parser.
            passed << arguments.mid(i);
            break;
        }
        const auto own = ownOption(argument);
        if (!own) {
            // Matches both --dialect NAME and --dialect=NAME. In the first form NAME is passed on
            // in the next round as an argument of its own.
            dialectGiven = dialectGiven || argument.startsWith(QLatin1StringView("--dialect"));
            passed << argument;
            continue;
        }
        const auto &[option, inlineValue] = *own;
        if (option.name == QLatin1StringView("h") || option.name == QLatin1StringView("help"))
            return {std::nullopt, QString::fromLatin1(kHelp), 0};
        // Asked of the argument itself, because ownOption() gives an empty value both for --junit
        // and for --junit= with nothing after it.
        const bool hasInline = argument.contains(u'=');
        if (!option.takesValue && hasInline)
            return usageError(QStringLiteral("--%1 takes no value").arg(option.name));
        if (option.takesValue && !hasInline && i + 1 >= arguments.size())
            return usageError(QStringLiteral("--%1 needs a value").arg(option.name));
        // Stepping i takes the next argument out of the loop, so in --jobs 4 the 4 is not passed
        // on as a file. The check above has made sure that there is one. It is taken even if it
        // starts with a dash.
        const QString value = !option.takesValue ? QString()
                              : hasInline        ? inlineValue
                                                 : arguments.at(++i);
        if (const std::optional<QString> error = setOwn(options, option.name, value))
            return usageError(*error);
    }
    // Put right after decode and not at the end, where it could fall behind a -- and be read as a
    // file.
    if (!dialectGiven)
        passed.insert(2, QStringLiteral("--dialect=gnucobol"));

    const converter::ParsedCommandLine parsed = converter::parseCommandLine(passed);
    // Messages in decode's name would ask for decode's arguments, so test's own takes their place.
    // Other texts keep the exit status the parser gave them.
    if (!parsed.options && parsed.text.startsWith(QLatin1StringView("commarea: decode: ")))
        return usageError(QStringLiteral("a PROGRAM, a COPYBOOK and a CASES file are needed"));
    if (!parsed.options)
        return {std::nullopt, parsed.text, parsed.exitStatus};
    options.codec = *parsed.options;
    const QString refused = refusedOption(options.codec);
    if (!refused.isEmpty())
        return usageError(QStringLiteral("%1 is not an option of test").arg(refused));
    // The inputs are the copybook and at least one cases file, which also makes at(0) below valid.
    if (options.codec.inputs.size() < 2)
        return usageError(QStringLiteral("a PROGRAM, a COPYBOOK and a CASES file are needed"));
    if (!options.codec.outputPath.isEmpty() && !options.record)
        return usageError(QStringLiteral("-o is for the cases that --record writes"));
    // The converter's parser read PROGRAM where decode has its copybook.
    options.program = options.codec.copybookPath;
    // For pay copy.cpy a.jsonl b.jsonl the parser gives pay as its copybook and three inputs; here
    // copy.cpy becomes the copybook, and a.jsonl and b.jsonl the case files.
    options.copybookPath = options.codec.inputs.at(0);
    options.caseFiles = options.codec.inputs.mid(1);
    // The codec options now name the real copybook. This must come after the program has been
    // taken from the same field, as clearing the inputs must come after they are shared out.
    options.codec.copybookPath = options.copybookPath;
    options.codec.inputs.clear();
    return {options, QString(), 0};
}

} // namespace suite
