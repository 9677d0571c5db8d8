// SPDX-License-Identifier: MIT
#include "test.h"

#include "commands/program_options.h"

#include <test_suite/test_command.h>

namespace commands {
namespace {

using codec_options::CodecOptionParser;

// --record is test's own, so the codec options leave out theirs.
const CodecOptionParser kCodec = programCodecOptions(
    (CodecOptionParser::kLayout & ~CodecOptionParser::Record) | CodecOptionParser::KeepBlanks);

// The option under which --record=NAME reaches the parser. A QCommandLineOption either takes a
// value or takes none, so the plain flag and the form with a name have to be two options;
// spelled() turns the second form into this one.
const QString kRecordName = QStringLiteral("record-name");
constexpr int kMostJobs = 1024;

int jobsOf(const QCommandLineParser &parser) {
    // 0 means that no --jobs was given. It cannot be confused with a given number, since those
    // start at 1.
    if (!parser.isSet(QStringLiteral("jobs")))
        return 0;
    const QString given = parser.value(QStringLiteral("jobs"));
    bool ok = false;
    const int jobs = given.toInt(&ok);
    // toInt clears ok for text that is no whole number and for one too large for an int, so "1.5"
    // and "99999999999" are refused here along with 0 and 1025.
    if (!ok || jobs < 1 || jobs > kMostJobs)
        throw UsageError(
            QStringLiteral("--jobs: '%1' is not a number from 1 to %2").arg(given).arg(kMostJobs));
    return jobs;
}

} // namespace

TestCommand::TestCommand()
    : Command(
          {QStringLiteral("test"), QStringLiteral("PROGRAM COPYBOOK CASES..."),
           QStringLiteral("a suite of cases through a COBOL program (test --help)"),
           QStringLiteral(
               "Runs a COBOL program once for each case of the CASES files, each call in a "
               "process of\nits own, and checks what it left in the CommArea, its RETURN-CODE, "
               "how it ended and\nwhat it displayed.\n\n"
               "A case is one JSON line: {\"name\": ..., \"given\": {fields}, \"expect\": "
               "{fields}},\nwith \"return-code\", \"ends\" (goback, stop-run, error or timeout) "
               "and \"displays\"\n(lines the program displays, in order) if wanted. The "
               "CommArea starts as the\ncopybook's VALUE clauses make it (spaces and zeros "
               "elsewhere) and takes the given\nfields; only the fields that expect names are "
               "compared.\n\n"
               "Each case prints ok or FAIL and its name, a failure the fields that differ and "
               "what\nthe program displayed; the last line counts them. The exit status is 0 "
               "when every\ncase passed, 1 when one failed, 2 for bad usage, a bad copybook or "
               "case file, or a\nprogram or module that cannot be found or loaded."),
           true}) {}

QList<QCommandLineOption> TestCommand::options() const {
    // Hidden from the help because users write --record=NAME, which the help text of record
    // describes.
    QCommandLineOption recordName(kRecordName, QString(), QStringLiteral("NAME"));
    recordName.setFlags(QCommandLineOption::HiddenFromHelp);
    return programOptions(name()) +
           QList<QCommandLineOption>{
               QCommandLineOption(
                   QStringLiteral("jobs"),
                   QStringLiteral("test: runs N cases at once (default: one for each core)."),
                   QStringLiteral("N")),
               QCommandLineOption(QStringLiteral("junit"),
                                  QStringLiteral("test: writes the results as JUnit XML too."),
                                  QStringLiteral("FILE")),
               QCommandLineOption(QStringLiteral("record"),
                                  QStringLiteral("test: writes the cases again, each expecting "
                                                 "the whole CommArea that comes back now, to "
                                                 "standard output or to -o FILE; "
                                                 "--record=NAME chooses the copybook's record.")),
               QCommandLineOption({QStringLiteral("o"), QStringLiteral("output")},
                                  QStringLiteral("Writes to FILE, which appears only complete."),
                                  QStringLiteral("FILE")),
               recordName} +
           kCodec.options();
}

// Rewrites --record=NAME as --record-name=NAME and copies the other arguments as they are. The
// parser has to be given this result, because run() looks for the name under record-name and the
// record option takes no value.
QStringList TestCommand::spelled(const QStringList &arguments) const {
    QStringList spelled;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // After "--" the parser takes everything as positional, so the rest is handed on
        // untouched, the "--" included. A file named --record=x can still be given there.
        if (argument == QLatin1StringView("--"))
            return spelled + arguments.mid(i);
        const bool named = argument.startsWith(QLatin1StringView("--record=")) ||
                           argument.startsWith(QLatin1StringView("-record="));
        // The text from the first '=' on is kept, so --record=CUST and -record=CUST both become
        // --record-name=CUST. A plain --record has no '=' and stays the flag.
        spelled << (named
                        ? QStringLiteral("--") + kRecordName + argument.mid(argument.indexOf(u'='))
                        : argument);
    }
    return spelled;
}

int TestCommand::run(const QCommandLineParser &parser, const QStringList &arguments) {
    suite::SuiteOptions options;
    readProgram(parser, kCodec, arguments, options);
    // This has to follow readProgram, which assigns the whole of options.codec and would overwrite
    // the name. COBOL names do not tell upper from lower case, so the name is put in upper case.
    options.codec.recordName = parser.value(kRecordName).toUpper();
    options.jobs = jobsOf(parser);
    options.junitPath = parser.value(QStringLiteral("junit"));
    // Only the plain flag sets this; --record=NAME by itself leaves it false.
    options.record = parser.isSet(QStringLiteral("record"));
    options.outputPath = parser.value(QStringLiteral("output"));
    // The count can be checked this late because readProgram takes the first two arguments with
    // value(), which gives an empty string for one that is absent. Nothing has been run yet.
    if (arguments.size() < 3)
        throw UsageError(QStringLiteral("a PROGRAM, a COPYBOOK and a CASES file are needed"));
    if (!options.outputPath.isEmpty() && !options.record)
        throw UsageError(QStringLiteral("-o is for the cases that --record writes"));
    // Everything after PROGRAM and COPYBOOK is a case file: with PAY PAY.cpy a.jsonl b.jsonl, the
    // last two are taken, in that order.
    options.caseFiles = arguments.mid(2);
    return suite::run(options);
}

} // namespace commands
