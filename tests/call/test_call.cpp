// SPDX-License-Identifier: MIT
// `commarea call` end to end, with COBOL programs compiled by `cobc -m`.
#include "run_commarea.h"
#include "support/call_processes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>

// Feeds JSON lines or raw records to the command and compares its exit status, output and error
// text with literal expectations, mostly in tests driven by rows of data. Most failure tests share
// the misbehave module, whose behaviour is picked by the one-letter CALL-MODE of the record;
// CALL-COUNTER comes back one higher, which shows that the program's bytes were returned. The
// expected status is 0 when the program ended by itself within its CommArea, 1 when a record's
// call or input failed, and 2 when the command could not start calling. The memory test spawns the
// command itself, because it needs the child's peak size.
extern char **environ;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed blocks in quarantine, so resident size grows without a leak;
// there LeakSanitizer, which fails the run's exit status, is the check.
constexpr bool kResidentSizeIsTheProgramsOwn = false;
#else
// This switches only the memory comparison in thousandCallsInFlatMemory; the status and output
// checks there run in either build.
constexpr bool kResidentSizeIsTheProgramsOwn = true;
#endif

// The name goes in without its extension. Nothing checks that the file exists, which
// cannotRun_data relies on for its missing module.
QString module(const char *name) {
    return QStringLiteral(CALL_MODULES "/%1.so").arg(QLatin1StringView(name));
}

// Unlike module, this takes the name with its extension, as in corpus("floats.cpy").
QString corpus(const char *name) {
    return QStringLiteral(COPYBOOK_CORPUS "/%1").arg(QLatin1StringView(name));
}

// The copybook of the misbehave program; cannotRun_data also passes it as a module, being a file
// that is there but is no ELF library.
const QString kMisbehave = QStringLiteral(CONVERTER_TEST_DIR "/misbehave.cpy");

// Each elementary value of a decoded line by its path, "GROUP.TABLE(2).FIELD".
void flatten(const QJsonValue &value, const QString &path, QHash<QString, QJsonValue> &into) {
    // At the top the path is still empty, so the first key gets no dot before it. An empty object
    // or array leaves no entry at all.
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            flatten(it.value(), path.isEmpty() ? it.key() : path + QLatin1Char('.') + it.key(),
                    into);
    } else if (value.isArray()) {
        // JSON counts from 0 and COBOL subscripts from 1, so the first element of MEASURE-SERIES
        // is stored as "MEASURE-SERIES(1)".
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            flatten(array.at(i), QStringLiteral("%1(%2)").arg(path).arg(i + 1), into);
    } else {
        // A JSON null lands here too and keeps its path.
        into.insert(path, value);
    }
}

// A line that does not parse, or whose top is not an object, gives an empty hash rather than an
// error.
QHash<QString, QJsonValue> fieldsOf(const QByteArray &line) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    QHash<QString, QJsonValue> fields;
    if (error.error == QJsonParseError::NoError)
        flatten(document.object(), QString(), fields);
    return fields;
}

// A COBOL DISPLAY of a number, "+0012", "-001.25" or "00077-", as a number.
double displayedNumber(QString text, bool *ok) {
    if (text.endsWith(QLatin1Char('-')) || text.endsWith(QLatin1Char('+')))
        text = text.back() + text.chopped(1);
    return text.toDouble(ok);
}

// Whether the program's "IN NAME=value" or "OUT NAME=value" lines agree with the fields it
// was given and the fields that came back; the name may leave out the groups above it.
void compareDisplays(const QByteArray &err, const QString &program,
                     const QHash<QString, QJsonValue> &in, const QHash<QString, QJsonValue> &out) {
    // Counts the lines compared, so that a program that displayed nothing does not pass. A failed
    // check in here returns from this function only, not from the test that called it, which is
    // why the call comes last there.
    int compared = 0;
    const QString prefix = program + QStringLiteral(": ");
    for (const QByteArray &raw : err.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        // The error text may also hold the command's report or the runtime's messages; lines
        // without the program's prefix and a tag are passed over.
        if (!line.startsWith(prefix + QStringLiteral("IN ")) &&
            !line.startsWith(prefix + QStringLiteral("OUT ")))
            continue;
        const bool before = line.startsWith(prefix + QStringLiteral("IN "));
        // Cuts off the prefix and the tag with its space: "call-sample: OUT X=5" loses 13 + 4
        // characters and leaves "X=5".
        const QString assignment = line.mid(prefix.size() + (before ? 3 : 4));
        const QString name = assignment.section(QLatin1Char('='), 0, 0);
        // Takes all that follows the first equals sign, so a value may hold one itself.
        const QString shown = assignment.section(QLatin1Char('='), 1);
        const QHash<QString, QJsonValue> &fields = before ? in : out;
        QJsonValue value;
        // The dot keeps a name from matching the tail of a longer one: COUNT-TEXT finds
        // MEASURE-COUNTS.COUNT-TEXT but would not find MY-COUNT-TEXT. Should two groups hold the
        // same name, the one the hash gives last wins, so displayed names have to be unique in the
        // copybook or carry their groups.
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (it.key() == name || it.key().endsWith(QLatin1Char('.') + name))
                value = it.value();
        }
        QVERIFY2(!value.isUndefined(), qPrintable(QStringLiteral("no field %1").arg(name)));
        if (value.isString()) {
            // A displayed field is padded to its full length and the expected JSON text is not, so
            // the shown side is trimmed.
            QCOMPARE(shown.trimmed(), value.toString());
        } else {
            bool ok = false;
            const double number = displayedNumber(shown.trimmed(), &ok);
            QVERIFY2(ok, qPrintable(line));
            // Floating-point values need not survive the way through decimal text exactly. The
            // tolerance is a millionth of the number shown, but at least 1e-6: 3.5e-6 for 3.5, and
            // 1e-6 for 0.125.
            QVERIFY2(
                qAbs(number - value.toDouble()) <= 1e-6 * qMax(1.0, qAbs(number)),
                qPrintable(QStringLiteral("%1: the line has %2").arg(line).arg(value.toDouble())));
        }
        ++compared;
    }
    // With no lines to compare, the loop above would succeed without having checked anything.
    QVERIFY2(compared >= 4, err.constData());
}

// The defaults mean failure: status stays -1 when the child could not be started or was ended by a
// signal, so a comparison with 0 catches both.
struct Usage {
    long maxResidentKiB = 0;
    int status = -1;
};

// Runs the converter on a file with its output to another, and reads what it used.
Usage measuredRun(const QStringList &arguments, const QString &outputPath) {
    // Owns the argument texts that argv points into, and so has to outlive the spawn.
    QList<QByteArray> storage{QByteArrayLiteral(COMMAREA_PROGRAM)};
    for (const QString &argument : arguments)
        storage << QFile::encodeName(argument);
    std::vector<char *> argv;
    // The loop goes by reference because data() may detach the array it is called on; the pointer
    // then belongs to the element in storage and not to a temporary copy.
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray output = QFile::encodeName(outputPath);
    // With its output going to a file, the child cannot block on a full pipe while this function
    // does nothing but wait for it.
    posix_spawn_file_actions_addopen(&actions, 1, output.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The records come from a file named in the arguments, so standard input is given an immediate
    // end of file.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    Usage usage;
    pid_t pid = -1;
    // The path is used as it is, without a search along PATH, and environ hands the test's own
    // environment on to the child.
    if (posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage used{};
        // wait4 reaps this one child and gives its resource use in the same step, so earlier runs
        // do not count towards it. On Linux ru_maxrss is in KiB.
        if (wait4(pid, &status, 0, &used) == pid && WIFEXITED(status)) {
            usage.status = WEXITSTATUS(status);
            usage.maxResidentKiB = used.ru_maxrss;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return usage;
}

} // namespace

// Qt Test runs the private slots as tests and pairs each with the slot of the same name ending in
// _data, whose columns must match the QFETCH types and names.
class TestCall : public QObject {
    Q_OBJECT

private slots:
    void roundTripThroughPrograms_data();
    void roundTripThroughPrograms();
    void sampleProgram_data();
    void sampleProgram();
    void rawRecordsRoundTrip();
    void everyEnding_data();
    void everyEnding();
    void misbehavingPrograms_data();
    void misbehavingPrograms();
    void laterRecordsAfterOneThatFailed();
    void cannotRun_data();
    void cannotRun();
    void badInput_data();
    void badInput();
    void commAreaLaidOutInTheDialect_data();
    void commAreaLaidOutInTheDialect();
    void thousandCallsInFlatMemory();
};

// Every field of the expected records differs from the input, so a record handed back untouched
// cannot pass in any row.
void TestCall::roundTripThroughPrograms_data() {
    QTest::addColumn<QString>("moduleName");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("copybook");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("Sample: text, packed, binary")
        << module("call_sample") << "call-sample" << QStringLiteral(SAMPLE_COPYBOOK) << "037"
        << QByteArray(R"({"SAMPLE-NAME":"jane doe","SAMPLE-DATE-OF-BIRTH":19960101,)"
                      R"("SAMPLE-YEARS-SERVICE":-7})")
        << QByteArray(R"({"SAMPLE-NAME":"CHANGED","SAMPLE-DATE-OF-BIRTH":19970101,)"
                      R"("SAMPLE-YEARS-SERVICE":-14})");
    QTest::newRow("floats: COMP-1, COMP-2, packed, text, binary")
        << module("call_floats") << "call-floats" << corpus("floats.cpy") << "ascii"
        << QByteArray(R"({"MEASURE-SHORT":1.25,"MEASURE-LONG":-2.5,"MEASURE-SERIES":[1,2,3,4],)"
                      R"("MEASURE-PAIR":{"MEASURE-X":3.5,"MEASURE-Y":0.125},"MEASURE-COUNTS":)"
                      R"({"COUNT-GOOD":1234567,"COUNT-BAD":-12,"COUNT-TEXT":"abc"},)"
                      R"("MEASURE-BINARY":{"BINARY-SMALL":42,"BINARY-LARGE":-1234567890}})")
        << QByteArray(R"({"MEASURE-SHORT":2.5,"MEASURE-LONG":-1,"MEASURE-SERIES":[2,4,6,8],)"
                      R"("MEASURE-PAIR":{"MEASURE-X":-3.5,"MEASURE-Y":1.25},"MEASURE-COUNTS":)"
                      R"({"COUNT-GOOD":1235567,"COUNT-BAD":-13,"COUNT-TEXT":"NEW"},)"
                      R"("MEASURE-BINARY":{"BINARY-SMALL":43,"BINARY-LARGE":1234567890}})");
    // Several amounts change their sign on the way, such as AMOUNT-DEFAULT from -123 to 123 and
    // AMOUNT-TRAILING from 45 to -45, so those forms are read with one sign and written with the
    // other.
    QTest::newRow("sign forms: zoned in every sign form")
        << module("call_signs") << "call-signs" << corpus("sign_forms.cpy") << "ascii"
        << QByteArray(R"({"AMOUNT-UNSIGNED":12345,"AMOUNT-DEFAULT":-123,"AMOUNT-TRAILING":45,)"
                      R"("AMOUNT-LEADING":-6,"AMOUNT-TRAIL-SEP":77,"AMOUNT-LEAD-SEP":-1.25,)"
                      R"("AMOUNT-ONE-DIGIT":3,"SIGNED-GROUP":{"GROUP-AMOUNT-1":-12,)"
                      R"("GROUP-AMOUNT-2":4.5,"GROUP-TEXT":"ab","GROUP-COUNT":7}})")
        << QByteArray(R"({"AMOUNT-UNSIGNED":12346,"AMOUNT-DEFAULT":123,"AMOUNT-TRAILING":-45,)"
                      R"("AMOUNT-LEADING":6,"AMOUNT-TRAIL-SEP":-77,"AMOUNT-LEAD-SEP":-1.75,)"
                      R"("AMOUNT-ONE-DIGIT":-3,"SIGNED-GROUP":{"GROUP-AMOUNT-1":-24,)"
                      R"("GROUP-AMOUNT-2":-4.5,"GROUP-TEXT":"ZZ","GROUP-COUNT":12}})");
}

void TestCall::roundTripThroughPrograms() {
    QFETCH(QString, moduleName);
    QFETCH(QString, program);
    QFETCH(QString, copybook);
    QFETCH(QString, codePage);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    const CommareaRun run =
        runCommarea({QStringLiteral("call"), QStringLiteral("--codepage"), codePage,
                     QStringLiteral("--module"), moduleName, program, copybook},
                    input + '\n');
    QVERIFY2(run.status == 0, run.err.constData());
    // Compared as parsed documents, so the order of keys and the spelling of numbers do not matter
    // here; sampleProgram compares the bytes.
    QCOMPARE(QJsonDocument::fromJson(run.out), QJsonDocument::fromJson(expected));
    // The returned record alone does not show what the program saw. Its own displays are checked
    // against the input for IN lines and against the output for OUT lines.
    compareDisplays(run.err, program, fieldsOf(input), fieldsOf(run.out));
}

void TestCall::sampleProgram_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("report");

    const QByteArray sample =
        R"({"SAMPLE-NAME":"jane doe","SAMPLE-DATE-OF-BIRTH":19960101,"SAMPLE-YEARS-SERVICE":5})";
    QTest::newRow("upper-cased, one more year")
        << QStringList() << sample
        << QByteArray(R"({"SAMPLE-NAME":"JANE DOE","SAMPLE-DATE-OF-BIRTH":19960101,)"
                      R"("SAMPLE-YEARS-SERVICE":6})")
        << QByteArray();
    // The date of birth is the one field the program leaves alone, and so it is missing from the
    // expected changes.
    QTest::newRow("changes only")
        << QStringList{QStringLiteral("--changes")} << sample
        << QByteArray(R"({"SAMPLE-NAME":{"before":"jane doe","after":"JANE DOE"},)"
                      R"("SAMPLE-YEARS-SERVICE":{"before":5,"after":6}})")
        << QByteArray();
    // 9999 and one more is 10000, five digits where the picture has four, so the years stay and
    // only the name changes. RETURN-CODE 8 is reported, yet the exit status is still 0, since the
    // program ended by itself.
    QTest::newRow("years beyond the picture refused")
        << QStringList{QStringLiteral("--changes")}
        << QByteArray(R"({"SAMPLE-NAME":"Al","SAMPLE-DATE-OF-BIRTH":19960101,)"
                      R"("SAMPLE-YEARS-SERVICE":9999})")
        << QByteArray(R"({"SAMPLE-NAME":{"before":"Al","after":"AL"}})")
        << QByteArray("sampupd: years of service 9999 and one more are beyond PIC S9(4); left as "
                      "they were\ncommarea: line 1: sampupd returned RETURN-CODE 8\n");
}

void TestCall::sampleProgram() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, report);
    const CommareaRun run = runCommarea(
        QStringList{QStringLiteral("call"), QStringLiteral("--codepage=037"),
                    QStringLiteral("--module"), QStringLiteral(SAMPLE_MODULE)} +
            options + QStringList{QStringLiteral("sampupd"), QStringLiteral(SAMPLE_COPYBOOK)},
        input + '\n');
    QVERIFY2(run.status == 0, run.err.constData());
    QCOMPARE(run.out, expected + '\n');
    // The whole error text is compared, so the rows with an empty report also demand silence.
    QCOMPARE(run.err, report);
}

void TestCall::rawRecordsRoundTrip() {
    // Given to encode and decode but not to call, which has to arrive at the same layout by its
    // default dialect.
    const QStringList codec{QStringLiteral("--dialect"), QStringLiteral("gnucobol"),
                            QStringLiteral("--codepage"), QStringLiteral("037"),
                            QStringLiteral(SAMPLE_COPYBOOK)};
    const QByteArray lines =
        R"({"SAMPLE-NAME":"ann","SAMPLE-DATE-OF-BIRTH":19800229,"SAMPLE-YEARS-SERVICE":0})"
        "\n"
        R"({"SAMPLE-NAME":"bob","SAMPLE-DATE-OF-BIRTH":20000101,"SAMPLE-YEARS-SERVICE":-2})"
        "\n";
    const CommareaRun encoded = runCommarea(QStringList{QStringLiteral("encode")} + codec, lines);
    QCOMPARE(encoded.status, 0);
    // Two records of 37 bytes each, with no separator between them.
    QCOMPARE(encoded.out.size(), 74);
    const CommareaRun called = runCommarea(
        {QStringLiteral("call"), QStringLiteral("--raw"), QStringLiteral("--codepage"),
         QStringLiteral("037"), QStringLiteral("--module"), QStringLiteral(SAMPLE_MODULE),
         QStringLiteral("sampupd"), QStringLiteral(SAMPLE_COPYBOOK)},
        encoded.out);
    QVERIFY2(called.status == 0, called.err.constData());
    QCOMPARE(called.out.size(), 74);
    const CommareaRun decoded =
        runCommarea(QStringList{QStringLiteral("decode")} + codec, called.out);
    // 0 becomes 1 and -2 becomes -1, so the packed or binary sign is carried through both ways in
    // raw form, and the leap day 19800229 comes back as it went in.
    QCOMPARE(decoded.out, QByteArray(R"({"SAMPLE-NAME":"ANN","SAMPLE-DATE-OF-BIRTH":19800229,)"
                                     R"("SAMPLE-YEARS-SERVICE":1})"
                                     "\n"
                                     R"({"SAMPLE-NAME":"BOB","SAMPLE-DATE-OF-BIRTH":20000101,)"
                                     R"("SAMPLE-YEARS-SERVICE":-1})"
                                     "\n"));
}

// Status 0 covers endings the program chose, even STOP RUN with RETURN-CODE 7 or an exception it
// ran past; status 1 covers those where it was stopped or killed.
void TestCall::everyEnding_data() {
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("report");

    QTest::newRow("GOBACK") << QByteArray("G") << 0 << QByteArray();
    QTest::newRow("STOP RUN")
        << QByteArray("S") << 0
        << QByteArray("misbehave: stopping the run\ncommarea: line 1: misbehave ended the run by "
                      "STOP RUN with RETURN-CODE 7\n");
    QTest::newRow("divide by zero")
        << QByteArray("D") << 0
        << QByteArray("commarea: line 1: misbehave returned RETURN-CODE 0; the last exception it "
                      "raised: EC-SIZE-ZERO-DIVIDE\n");
    // Relies on the one-second timeout that everyEnding gives to all its rows.
    QTest::newRow("loop, timed out")
        << QByteArray("L") << 1
        << QByteArray("commarea: line 1: misbehave did not end in time and was stopped\n");
    QTest::newRow("runtime error")
        << QByteArray("C") << 1
        << QByteArray("commarea: line 1: misbehave was stopped by the runtime: libcob: error: "
                      "module 'no-such-subprogram' not found\n");
    QTest::newRow("crash") << QByteArray("K") << 1
                           << QByteArray("commarea: line 1: misbehave was ended by signal SIGSEGV "
                                         "(Segmentation fault)\n");
}

void TestCall::everyEnding() {
    QFETCH(QByteArray, mode);
    QFETCH(int, status);
    QFETCH(QByteArray, report);
    const CommareaRun run = runCommarea(
        {QStringLiteral("call"), QStringLiteral("--timeout"), QStringLiteral("1"),
         QStringLiteral("--codepage"), QStringLiteral("ascii"), QStringLiteral("--module"),
         module("misbehave"), QStringLiteral("misbehave"), kMisbehave},
        R"({"CALL-MODE":")" + mode +
            R"(","CALL-COUNTER":5})"
            "\n");
    QCOMPARE(run.status, status);
    // The bytes come back however the program ends: the counter it added one to first.
    QCOMPARE(run.out, R"({"CALL-MODE":")" + mode +
                          R"(","CALL-COUNTER":6})"
                          "\n");
    // The runtime's own lines about a signal are the program's output; the report ends it.
    QVERIFY2(run.err.endsWith(report), run.err.constData());
    if (mode != "K")
        QCOMPARE(run.err, report);
}

// Programs that misbehave as real ones do: however each ends, the caller lives, says how it
// ended, keeps a bounded part of what it wrote, and leaves no process of the call behind.
void TestCall::misbehavingPrograms_data() {
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QString>("timeout");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("shown");  // a line the report holds
    QTest::addColumn<QByteArray>("ending"); // what the report ends with

    // Ends in a space for the verbs that follow; rows that need a colon after the name take that
    // space off with chopped(1).
    const QByteArray line = "commarea: line 1: misbehave ";
    const QByteArray segv = line + "was ended by signal SIGSEGV (Segmentation fault)\n";
    // Only this row and the long sleep get one second, as both run until they are stopped; the
    // others get 60. The shown text also requires the kept tail to begin with a whole line, right
    // after the note on what was left out.
    QTest::newRow("DISPLAY loop under a timeout")
        << QByteArray("Y") << "1" << 1
        << QByteArray(" of output left out\nmisbehave: looping 0006\n")
        << line + "did not end in time and was stopped\n";
    QTest::newRow("STOP RUN with a file left open")
        << QByteArray("W") << "60" << 0
        << line.chopped(1) + ": libcob: warning: implicit CLOSE of LOG-FILE ('/dev/null')\n"
        << line + "ended the run by STOP RUN with RETURN-CODE 0\n";
    // A process's exit status keeps only 8 bits, in which 256 would read as 0 and the -1 of the
    // next row as 255. Both rows therefore need the full RETURN-CODE to be reported.
    QTest::newRow("STOP RUN with RETURN-CODE 256")
        << QByteArray("2") << "60" << 0 << QByteArray()
        << line + "ended the run by STOP RUN with RETURN-CODE 256\n";
    QTest::newRow("STOP RUN with RETURN-CODE -1")
        << QByteArray("M") << "60" << 0 << QByteArray()
        << line + "ended the run by STOP RUN with RETURN-CODE -1\n";
    // A stray write close to the CommArea lets the program return and is reported with its
    // distance, while one far off ends it by SIGSEGV. Both give status 1, before the area as well
    // as past its end.
    QTest::newRow("write just before the CommArea")
        << QByteArray("B") << "60" << 1 << QByteArray()
        << line + "returned RETURN-CODE 0; it wrote before the start of the CommArea, 100 bytes "
                  "before it\n";
    QTest::newRow("write far before the CommArea")
        << QByteArray("F") << "60" << 1 << QByteArray() << segv;
    QTest::newRow("write past the end of the CommArea")
        << QByteArray("O") << "60" << 1 << QByteArray()
        << line + "returned RETURN-CODE 0; it wrote past the end of the CommArea, 195 bytes "
                  "past it\n";
    QTest::newRow("write far past the CommArea")
        << QByteArray("P") << "60" << 1 << QByteArray() << segv;
    QTest::newRow("CALL SYSTEM of a long sleep under a timeout")
        << QByteArray("Z") << "1" << 1 << QByteArray()
        << line + "did not end in time and was stopped\n";
    // Nothing is to be reported here, and an empty expectation matches any text; what counts in
    // this row is the check at the end that the child is gone.
    QTest::newRow("a child left in the background")
        << QByteArray("&") << "60" << 0 << QByteArray() << QByteArray();
    QTest::newRow("abort") << QByteArray("A") << "60" << 1 << QByteArray()
                           << line + "was ended by signal SIGABRT (Aborted)\n";
    QTest::newRow("endless recursion") << QByteArray("R") << "60" << 1 << QByteArray() << segv;
    // Of the 10000000 bytes, 9895936 are left out and 104064 kept; misbehavingPrograms adds the
    // two up again.
    QTest::newRow("a line of ten million bytes")
        << QByteArray("H") << "60" << 0
        << line.chopped(1) + ": 151 lines (9895936 bytes) of output left out\n"
        << QByteArray("hhh\n");
    // The program finds nothing to read: the records on the command's standard input are not
    // passed on to it.
    QTest::newRow("a read from standard input")
        << QByteArray("I") << "60" << 0 << QByteArray("misbehave: read []\n")
        << line + "returned RETURN-CODE 0; the last exception it raised: EC-IMP-ACCEPT\n";
    // A line of the program's own must not be taken for a runtime error, which would have given
    // status 1.
    QTest::newRow("the program's own line that starts as the runtime's")
        << QByteArray("E") << "60" << 0 << QByteArray()
        << QByteArray("misbehave: libcob: error: the program's own words\n");
}

void TestCall::misbehavingPrograms() {
    QFETCH(QByteArray, mode);
    QFETCH(QString, timeout);
    QFETCH(int, status);
    QFETCH(QByteArray, shown);
    QFETCH(QByteArray, ending);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pids = dir.filePath(QStringLiteral("pids"));
    // The child inherits the test's environment, so the path is set before the run. It is removed
    // right after it, ahead of the first check that could return, so that no later test runs with
    // it.
    qputenv("MISBEHAVE_PIDS", QFile::encodeName(pids));
    const CommareaRun run = runCommarea(
        {QStringLiteral("call"), QStringLiteral("--timeout"), timeout, QStringLiteral("--codepage"),
         QStringLiteral("ascii"), QStringLiteral("--module"), module("misbehave"),
         QStringLiteral("misbehave"), kMisbehave},
        R"({"CALL-MODE":")" + mode + R"(","CALL-COUNTER":5})" + '\n');
    qunsetenv("MISBEHAVE_PIDS");
    // The report, with the long lines of the program that writes them cut short.
    QByteArray report;
    // Serves the failure messages only; the checks themselves look at the full text in run.err.
    for (const QByteArray &text : run.err.split('\n'))
        report += text.left(120) + '\n';
    QVERIFY2(run.status == status, report.right(2000).constData());
    QCOMPARE(run.out, R"({"CALL-MODE":")" + mode + R"(","CALL-COUNTER":6})" + '\n');
    QVERIFY2(run.err.contains(shown), report.right(2000).constData());
    QVERIFY2(run.err.endsWith(ending), report.right(2000).constData());
    // The first and the last part of the output, and nothing lost between them.
    QVERIFY2(run.err.size() < 512 * 1024, qPrintable(QString::number(run.err.size())));
    if (mode == "H") {
        const QByteArray prefix = "misbehave: h";
        qsizetype kept = 0;
        // The prefix already holds the first h, hence the 1 added back: "misbehave: hhhh" has 15
        // characters, less 12 plus 1 makes 4. Lines of the report do not start this way and count
        // as 0.
        for (const QByteArray &piece : run.err.split('\n'))
            kept += piece.startsWith(prefix) ? piece.size() - prefix.size() + 1 : 0;
        QCOMPARE(kept + 9895936, 10000000);
    }
    const QList<QByteArray> started = processesStarted(pids);
    // These two modes have to have started a process; with an empty list the loop below would pass
    // without checking anything.
    QVERIFY2(!started.isEmpty() || (mode != "Z" && mode != "&"), "the program started no process");
    // A process that was killed may take a moment to disappear, so each one is polled for up to
    // ten seconds.
    for (const QByteArray &pid : started)
        QTRY_VERIFY2_WITH_TIMEOUT(processGone(pid), pid.constData(), 10000);
}

void TestCall::laterRecordsAfterOneThatFailed() {
    const CommareaRun run = runCommarea(
        {QStringLiteral("call"), QStringLiteral("--codepage"), QStringLiteral("ascii"),
         QStringLiteral("--module"), module("misbehave"), QStringLiteral("misbehave"), kMisbehave},
        "{\"CALL-MODE\":\"G\",\"CALL-COUNTER\":1}\n"
        "{\"CALL-MODE\":\"C\",\"CALL-COUNTER\":2}\n"
        "{\"CALL-MODE\":\"G\",\"CALL-COUNTER\":3}\n");
    // The failure of the second record decides the status, although the call after it succeeds.
    QCOMPARE(run.status, 1);
    // The failed record is written as well, with the counter it had already raised from 2 to 3, so
    // the output keeps one line for each input line.
    QCOMPARE(run.out, QByteArray("{\"CALL-MODE\":\"G\",\"CALL-COUNTER\":2}\n"
                                 "{\"CALL-MODE\":\"C\",\"CALL-COUNTER\":3}\n"
                                 "{\"CALL-MODE\":\"G\",\"CALL-COUNTER\":4}\n"));
    QVERIFY2(run.err.startsWith("commarea: line 2: misbehave was stopped by the runtime"),
             run.err.constData());
}

void TestCall::cannotRun_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");

    // Without --module the name is looked up on the library path; the next row expects the same
    // message when a module is given that lacks the program.
    QTest::newRow("no program of that name on the library path")
        << QStringList{QStringLiteral("no-such-program")}
        << QByteArray("commarea: no-such-program: no such program: module 'no-such-program' not "
                      "found\n");
    QTest::newRow("no program of that name in the module")
        << QStringList{QStringLiteral("--module"), module("misbehave"),
                       QStringLiteral("no-such-program")}
        << QByteArray("commarea: no-such-program: no such program: module 'no-such-program' not "
                      "found\n");
    QTest::newRow("no module")
        << QStringList{QStringLiteral("--module"), module("no_such_module"),
                       QStringLiteral("misbehave")}
        << QStringLiteral("commarea: %1: no such module\n").arg(module("no_such_module")).toUtf8();
    // One arg call fills both places of %1: the path appears once from the command and once in the
    // loader's own message.
    QTest::newRow("a module that does not load")
        << QStringList{QStringLiteral("--module"), kMisbehave, QStringLiteral("misbehave")}
        << QStringLiteral("commarea: %1: the module does not load: %1: invalid ELF header\n")
               .arg(kMisbehave)
               .toUtf8();
}

void TestCall::cannotRun() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    // Each row ends with the program's name, because the copybook is appended directly after it.
    const CommareaRun run =
        runCommarea(QStringList{QStringLiteral("call"), QStringLiteral("--codepage=ascii")} +
                        arguments + QStringList{kMisbehave},
                    "{\"CALL-MODE\":\"G\",\"CALL-COUNTER\":1}\n");
    QCOMPARE(run.status, 2);
    QCOMPARE(run.err, message);
    // Nothing may be written for the valid record that was given, as no call took place.
    QCOMPARE(run.out, QByteArray());
}

// Status 1 goes with input found bad while records are being read, where earlier calls still
// count; status 2 goes with a refused command line, where nothing is written.
void TestCall::badInput_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("a line that is not JSON")
        << QStringList() << QByteArray("{\"CALL-MODE\":\"G\",\"CALL-COUNTER\":1}\n{oops\n") << 1
        << QByteArray("commarea: standard input: line 2, column 2: not JSON:")
        << QByteArray("{\"CALL-MODE\":\"G\",\"CALL-COUNTER\":2}\n");
    // Records are 5 bytes long: "G0001" is called and comes back as "G0002", then "G00" starts at
    // byte 5 with only 3 bytes left.
    QTest::newRow("a raw record cut short")
        << QStringList{QStringLiteral("--raw")} << QByteArray("G0001G00") << 1
        << QByteArray("commarea: standard input: record 2 at byte 5: 3 bytes, where the record "
                      "has 5\n")
        << QByteArray("G0002");
    QTest::newRow("--changes with --raw")
        << QStringList{QStringLiteral("--raw"), QStringLiteral("--changes")} << QByteArray() << 2
        << QByteArray("commarea: call: --changes writes JSON lines; it does not go with --raw\n")
        << QByteArray();
    QTest::newRow("a decode option")
        << QStringList{QStringLiteral("--format=csv")} << QByteArray() << 2
        << QByteArray("commarea: call: --format is not an option of "
                      "call\n")
        << QByteArray();
    QTest::newRow("no timeout")
        << QStringList{QStringLiteral("--timeout"), QStringLiteral("0")} << QByteArray() << 2
        << QByteArray("commarea: call: --timeout: '0' is not a number of seconds above 0")
        << QByteArray();
    // Options of the other commands are refused by their name, given with their default
    // value or by their short name, rather than left without effect.
    const std::pair<QStringList, const char *> others[] = {
        {{"--segment-field", "CALL-MODE", "--segment", "G=CALL-COUNTER"}, "--segment-field"},
        {{"--segment", "G=CALL-COUNTER"}, "--segment"},
        {{"--records", "rdw"}, "--records"},
        {{"--format", "json"}, "--format"},
        {{"--on-error", "stop"}, "--on-error"},
        {{"-o", "out.json"}, "--output"},
        {{"--threads=2"}, "--threads"},
        {{"--json"}, "--json"},
    };
    // The first entry holds two foreign options, and the message is expected to name
    // --segment-field. An option given by its short name, -o, is reported by its long one.
    for (const auto &[given, name] : others) {
        QTest::addRow("%s", qPrintable(given.join(u' ')))
            << given << QByteArray() << 2
            << QByteArray("commarea: call: ") + name + " is not an option of call\n"
            << QByteArray();
    }
    QTest::newRow("an option of no command")
        << QStringList{QStringLiteral("--frob")} << QByteArray() << 2
        << QByteArray("commarea: call: Unknown option 'frob'.\nTry 'commarea call --help'")
        << QByteArray();
}

void TestCall::badInput() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, written);
    const CommareaRun run =
        runCommarea(QStringList{QStringLiteral("call"), QStringLiteral("--codepage=ascii"),
                                QStringLiteral("--module"), module("misbehave")} +
                        options + QStringList{QStringLiteral("misbehave"), kMisbehave},
                    input);
    QCOMPARE(run.status, status);
    // Only the start is compared, as some rows leave out the end of the message, such as the JSON
    // parser's own wording.
    QVERIFY2(run.err.startsWith(message), run.err.constData());
    // What was called before the bad input is written; nothing after it.
    QCOMPARE(run.out, written);
}

// The explicit lengths keep the zero byte, at which a plain C string would end. The binary item
// holding 7 takes one byte in the first row and two, 00 07, in the second, which makes records of
// 6 and 7 bytes.
void TestCall::commAreaLaidOutInTheDialect_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("returned");

    QTest::newRow("gnucobol, unless told")
        << QStringList() << QByteArray("G0001\x07", 6) << QByteArray("G0002\x07", 6);
    QTest::newRow("binary items of 2, 4 or 8 bytes")
        << QStringList{QStringLiteral("--binary-size=2-4-8")} << QByteArray("G0001\x00\x07", 7)
        << QByteArray("G0002\x00\x07", 7);
}

// The copybook is laid out in the dialect the records are coded in: the CommArea is as long
// as the program's.
void TestCall::commAreaLaidOutInTheDialect() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, returned);
    const CommareaRun run = runCommarea(
        QStringList{QStringLiteral("call"), QStringLiteral("--codepage=ascii"),
                    QStringLiteral("--raw"), QStringLiteral("--module"), module("misbehave")} +
            options +
            QStringList{QStringLiteral("misbehave"),
                        QStringLiteral(CONVERTER_TEST_DIR "/misbehave_binary.cpy")},
        record);
    // Had the options been ignored, the 7-byte record would be read as one of 6 bytes and a cut
    // one of 1 byte, and that would be reported here.
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, returned);
}

void TestCall::thousandCallsInFlatMemory() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto runCalls = [&](int calls) {
        QFile input(dir.filePath(QStringLiteral("calls-%1.jsonl").arg(calls)));
        // QVERIFY cannot be used in a lambda that returns a value. The default Usage has status
        // -1, so the comparisons after the runs fail instead.
        if (!input.open(QIODevice::WriteOnly))
            return Usage{};
        // The remainder keeps the counter at 9998 or below, so that adding one still fits its four
        // digits.
        for (int i = 0; i < calls; ++i)
            input.write("{\"CALL-MODE\":\"G\",\"CALL-COUNTER\":" + QByteArray::number(i % 9999) +
                        "}\n");
        // Closing writes out what is still buffered; the child opens the file by name and has to
        // find every line in it.
        input.close();
        return measuredRun({QStringLiteral("call"), QStringLiteral("--codepage=ascii"),
                            QStringLiteral("--module"), module("misbehave"),
                            QStringLiteral("misbehave"), kMisbehave, input.fileName()},
                           dir.filePath(QStringLiteral("out-%1.jsonl").arg(calls)));
    };
    // The short run is the baseline: start-up and the loaded libraries weigh the same in both, so
    // what is left is growth by the number of calls.
    const Usage few = runCalls(50);
    const Usage many = runCalls(1000);
    QCOMPARE(few.status, 0);
    QCOMPARE(many.status, 0);
    QFile output(dir.filePath(QStringLiteral("out-1000.jsonl")));
    QVERIFY(output.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = output.readAll().split('\n');
    // The newline after the last record leaves an empty piece at the end, hence 1001 for 1000
    // lines.
    QCOMPARE(lines.size(), 1001);
    // The last record was sent with 999, so 1000 shows that the final call was really made.
    QCOMPARE(lines.at(999), QByteArray("{\"CALL-MODE\":\"G\",\"CALL-COUNTER\":1000}"));
    // Twenty times the calls, and no more memory than a little noise.
    QVERIFY2(!kResidentSizeIsTheProgramsOwn || many.maxResidentKiB <= few.maxResidentKiB + 1024,
             qPrintable(QStringLiteral("%1 KiB after 50 calls, %2 KiB after 1000")
                            .arg(few.maxResidentKiB)
                            .arg(many.maxResidentKiB)));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestCall)
#include "test_call.moc"
