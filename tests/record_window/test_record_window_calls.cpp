// SPDX-License-Identifier: MIT
// Call Program… in the record window, offscreen: the sample program is called on the record
// shown, of a file or of none; Keep makes what came back an edit that Undo takes back, and
// Discard leaves the record as it was.
#include "components/program.h"
#include "components/registration.h"
#include "record_window_fixture.h"
#include "support/call_processes.h"
#include "workflow/call_program_dialog.h"
#include "workflow/record_window_calls.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUndoStack>

#include <algorithm>
#include <optional>

namespace {

// In milliseconds, as QtTest's waits take them. It bounds calls that should end by themselves;
// misbehavingPrograms waits longer with a limit of its own.
constexpr int kTimeout = 20000;
// The record length the file is opened with. The same 37 stands in the messages notKept and
// programRememberedForItsRecord expect, so a copybook of another length means changing those too.
constexpr int kSampleLength = 37;
// Whole paths, group name first, because they are compared with FieldReading::path and not with
// the bare field name.
const QString kNamePath = QStringLiteral("SAMPLE-COMMAREA.SAMPLE-NAME");
const QString kYearsPath = QStringLiteral("SAMPLE-COMMAREA.SAMPLE-YEARS-SERVICE");

// Each call reads the copybook again and gives a new layout. SAMPLE_COPYBOOK has to be defined as
// a string literal, since QStringLiteral takes nothing else.
std::shared_ptr<const FieldLayout> sampleLayout() {
    return FieldLayout::fromFile(QStringLiteral(SAMPLE_COPYBOOK), LayoutChoice());
}

// The layout of the test program that misbehaves: a mode letter and a counter, in ASCII.
std::shared_ptr<const FieldLayout> misbehaveLayout() {
    // With ASCII a record can be spelled out in the tests as plain characters: "Y0005" is the mode
    // Y followed by the counter 5, five bytes in all.
    LayoutChoice choice;
    choice.codePage = QStringLiteral("ascii");
    return FieldLayout::fromFile(QStringLiteral(MISBEHAVE_COPYBOOK), choice);
}

// A record of the Sample's layout with that name and those years of service, written by the
// layout's own encoder; empty when it refuses either.
QByteArray sampleRecord(const QString &name, int years) {
    // Starts from a blank record and overwrites just the two named fields; a field with another
    // path keeps its blank value. The readings are taken once, before the first write, and serve
    // to find the fields.
    const auto layout = sampleLayout();
    QByteArray bytes = layout->blankRecord();
    for (const FieldReading &field : layout->read(bytes)) {
        QString refusal;
        if (field.path == kNamePath)
            refusal = layout->write(bytes, field, name);
        else if (field.path == kYearsPath)
            refusal = layout->write(bytes, field, QString::number(years));
        // One refusal drops the whole record, so a half-written one never becomes an expected
        // value. initTestCase turns the empty result into a failure.
        if (!refusal.isEmpty())
            return {};
    }
    return bytes;
}

// What the layout reads in the field of those bytes.
QString valueIn(const QByteArray &bytes, const QString &path) {
    // Reads through the Sample's layout whatever window the bytes came from, so it does not fit
    // records of the misbehaving program. A path that matches no field gives an empty string.
    for (const FieldReading &field : sampleLayout()->read(bytes))
        if (field.path == path)
            return field.value;
    return {};
}

// Looks the entry up by object name; null when the window has no action of that name.
QAction *callEntry(const FieldWindow &window) {
    return window.findChild<QAction *>(QStringLiteral("callProgram"));
}

// What the hex view shows of the record: each byte's two digits.
QByteArray hexShown(const FieldWindow &window) {
    // Takes only the count from the model's bytes and the content from the text of each cell, so a
    // view that shows old digits is caught even when the bytes beneath are right. A cell showing
    // "C1" becomes the one byte 0xC1 again.
    const HexModel *hex = window.hexModel();
    QByteArray digits;
    for (int offset = 0; offset < hex->bytes().size(); ++offset)
        digits += hex->data(hex->indexOf(offset)).toString().toLatin1();
    return QByteArray::fromHex(digits);
}

} // namespace

// Most tests go the same way: show a record, offer a caller, trigger the menu entry, then drive
// the dialog's widgets by object name and wait on the event loop for a button to be enabled. The
// records below are built once, when the test object is constructed, and stay constant; every test
// makes its own window, so no edit carries over.
class TestRecordWindowCalls : public QObject {
    Q_OBJECT

    const QByteArray m_first = sampleRecord(QStringLiteral("first of three"), 1);
    // This and the next record are the two sides of one call: sampupd is expected to put the name
    // in capitals and add one to the years, 41 to 42.
    const QByteArray m_sent = sampleRecord(QStringLiteral("pat q. smith"), 41);
    const QByteArray m_returned = sampleRecord(QStringLiteral("PAT Q. SMITH"), 42);
    // With the first record this surrounds the one sent, so that a write at a wrong offset shows
    // up in held().
    const QByteArray m_third = sampleRecord(QStringLiteral("third of three"), 3);

    // A window of the Sample's layout showing the record sent: the second of a file of three,
    // or, as Form1's CommArea is shown, a record of no file.
    bool showSent(RecordWindowFixture &fixture, bool inFile) const {
        // The record of no file needs a window built on the layout, so the fixture's own window is
        // replaced. References to the old window must not be taken before this call.
        if (!inFile) {
            fixture.window = std::make_unique<FieldWindow>(sampleLayout());
            fixture.window->showCommArea(m_sent);
            return fixture.window->recordBytes() == m_sent;
        }
        // Three records of 37 bytes make 111, and the one sent starts at offset 37. The copybook
        // is opened before the records.
        const QString path = fixture.file(QStringLiteral("sample.dat"), m_first + m_sent + m_third);
        if (path.isEmpty() ||
            !fixture.window->openCopybook(QStringLiteral(SAMPLE_COPYBOOK), LayoutChoice()) ||
            !fixture.window->openRecords(path, RecordFile::Framing::Fixed, kSampleLength))
            return false;
        // Records are numbered from 1 here, while RecordFile::record in held() counts from 0, so
        // this is record(1) of the file.
        fixture.window->goToRecord(2);
        return fixture.window->recordBytes() == m_sent;
    }

    // The file's records, or the record of no file, as the window holds them now.
    static QByteArray held(const FieldWindow &window) {
        // No record file means the window shows a record of no file, and then its bytes are all
        // there is to compare.
        const RecordFile *file = window.recordFile();
        if (!file)
            return window.recordBytes();
        // Every record is joined, not just the one shown, so that a change to a neighbour is
        // noticed as well.
        QByteArray all;
        for (qint64 record = 0; record < file->count(); ++record)
            all += file->record(record);
        return all;
    }
    // The counterpart of held(): what it should give when the middle record, or the record of no
    // file, has these bytes.
    QByteArray heldWith(bool inFile, const QByteArray &second) const {
        return inFile ? m_first + second + m_third : second;
    }

    // Call Program… from the window's menu, the sample program called, its answer shown.
    static CallProgramDialog *callSample(FieldWindow &window) {
        // Needs offerSample first, or the entry is hidden and the result is null. It returns only
        // after the call has come back, with the dialog still open and nothing yet decided, so the
        // caller can click Keep or Discard.
        QAction *entry = callEntry(window);
        if (!entry || !entry->isVisible() || !entry->isEnabled())
            return nullptr;
        entry->trigger();
        auto *dialog = window.findChild<CallProgramDialog *>();
        if (!dialog)
            return nullptr;
        callWith(*dialog, QStringLiteral(SAMPLE_MODULE), QStringLiteral("sampupd"));
        auto *keep = dialog->findChild<QPushButton *>(QStringLiteral("keep"));
        // Keep becomes enabled when there is a result to keep, and qWaitFor runs the event loop
        // until then. On a timeout the outcome label goes to the log, since the null returned
        // below would not tell why.
        if (!QTest::qWaitFor([keep] { return keep->isEnabled(); }, kTimeout))
            qWarning("the call ended: %s",
                     qPrintable(dialog->findChild<QLabel *>(QStringLiteral("outcome"))->text()));
        return keep->isEnabled() ? dialog : nullptr;
    }

    // Offers programs alone, without suites. The registry ends with this function while the window
    // makes its calls later, so what programsFrom gives has to work without it.
    static void offerSample(FieldWindow &window) {
        automation::Registry registry;
        registerComponents(registry);
        offerProgramCalls(window, programsFrom(registry));
    }

    // Calls the program of that module from the dialog.
    static void callWith(CallProgramDialog &dialog, const QString &module, const QString &name) {
        // Returns right after the click, without waiting for the program. Other inputs, such as
        // the timeout, must be set before this, and the test must then wait for a button to be
        // enabled.
        dialog.findChild<QLineEdit *>(QStringLiteral("module"))->setText(module);
        dialog.findChild<QLineEdit *>(QStringLiteral("programName"))->setText(name);
        dialog.findChild<QPushButton *>(QStringLiteral("call"))->click();
    }

    // Call Program… opened from the window's menu, on the record the window shows.
    static CallProgramDialog *openCallProgram(FieldWindow &window) {
        // Checks the entry as callSample does but stops at the open dialog, so that a test can
        // read what it offers or set the timeout before calling.
        QAction *entry = callEntry(window);
        if (!entry || !entry->isVisible() || !entry->isEnabled())
            return nullptr;
        entry->trigger();
        return window.findChild<CallProgramDialog *>();
    }

    // The name must be that of a line edit in the dialog, because the result of the lookup is used
    // unchecked.
    static QString textIn(const CallProgramDialog &dialog, const char *name) {
        return dialog.findChild<QLineEdit *>(QLatin1StringView(name))->text();
    }

private slots:
    // QtTest runs this before the other tests. The helper's path goes into the environment here so
    // that it is set before the first call.
    void initTestCase() {
        qputenv("COMMAREA_CALL_HELPER", CALL_HELPER);
        // A refused value leaves a record empty, and empty records would make later comparisons
        // meaningless.
        QVERIFY(!m_first.isEmpty() && !m_sent.isEmpty() && !m_returned.isEmpty() &&
                !m_third.isEmpty());
        // If both were equal, keeping and discarding could not be told apart.
        QCOMPARE_NE(m_sent, m_returned);
    }

    // The entry is there once a caller is offered, and calls on a record only.
    void entryFollowsTheCallerAndTheRecord() {
        const OwnSettings settings;
        FieldWindow window(sampleLayout());
        // The entry exists from the start but is hidden. Offering a caller makes it visible, and
        // showing a record makes it enabled; the two are checked apart because they change
        // separately.
        QAction *entry = callEntry(window);
        QVERIFY(entry);
        QVERIFY(!entry->isVisible());
        offerSample(window);
        QVERIFY(entry->isVisible());
        QVERIFY(!entry->isEnabled());
        window.showCommArea(m_sent);
        QVERIFY(entry->isEnabled());
        // Taking the record away disables the entry again, though the caller is still offered.
        window.showCommArea(std::nullopt);
        QVERIFY(!entry->isEnabled());
    }

    // Both rows matter because Keep has two places to write to: a record in a file, or bytes that
    // only the window holds. discardLeavesTheRecord uses the same rows.
    void keepIsAnEditThatUndoTakesBack_data() {
        QTest::addColumn<bool>("inFile");
        QTest::newRow("record of a file") << true;
        QTest::newRow("record of no file") << false;
    }
    void keepIsAnEditThatUndoTakesBack() {
        QFETCH(bool, inFile);
        RecordWindowFixture fixture;
        QVERIFY(showSent(fixture, inFile));
        FieldWindow &window = *fixture.window;
        offerSample(window);
        CallProgramDialog *dialog = callSample(window);
        QVERIFY(dialog);
        // Goes null when the dialog is destroyed, so waiting on it below waits for the dialog to
        // be gone and not merely hidden. The plain pointer must not be used after that.
        const QPointer<CallProgramDialog> open(dialog);
        // Nothing changes before the user keeps it.
        QCOMPARE(held(window), heldWith(inFile, m_sent));
        dialog->findChild<QPushButton *>(QStringLiteral("keep"))->click();
        QTRY_VERIFY(!open);

        // The same change is looked for in the window's record, the file, the hex view and the
        // field values, since each could be left showing the old state by itself.
        QCOMPARE(window.recordBytes(), m_returned);
        QCOMPARE(held(window), heldWith(inFile, m_returned));
        QCOMPARE(hexShown(window), m_returned);
        for (const QString &path : {kNamePath, kYearsPath})
            QCOMPARE(fixture.value(path), valueIn(m_returned, path));
        // Two fields changed, yet Keep is one undo step, so a single undo brings back the whole
        // record.
        QCOMPARE(window.undoStack()->count(), 1);
        QVERIFY(window.windowTitle().endsWith(QStringLiteral(" *")));

        // Undo has to reach all the places Keep did, so the same checks are made against the
        // record sent.
        window.undoStack()->undo();
        QCOMPARE(window.recordBytes(), m_sent);
        QCOMPARE(held(window), heldWith(inFile, m_sent));
        QCOMPARE(hexShown(window), m_sent);
        for (const QString &path : {kNamePath, kYearsPath})
            QCOMPARE(fixture.value(path), valueIn(m_sent, path));
        // Back at the state the stack started from, the window has no unsaved change.
        QVERIFY(window.undoStack()->isClean());
        // Redo applies the bytes the program returned, without another call.
        window.undoStack()->redo();
        QCOMPARE(held(window), heldWith(inFile, m_returned));
    }

    void discardLeavesTheRecord_data() { keepIsAnEditThatUndoTakesBack_data(); }
    void discardLeavesTheRecord() {
        QFETCH(bool, inFile);
        RecordWindowFixture fixture;
        QVERIFY(showSent(fixture, inFile));
        FieldWindow &window = *fixture.window;
        offerSample(window);
        CallProgramDialog *dialog = callSample(window);
        QVERIFY(dialog);
        const QPointer<CallProgramDialog> open(dialog);
        // The dialog holds a finished result at this point, so this shows that dropping it leaves
        // no trace: no edit, no undo step and no mark of a change in the title.
        dialog->findChild<QPushButton *>(QStringLiteral("discard"))->click();
        QTRY_VERIFY(!open);
        QCOMPARE(held(window), heldWith(inFile, m_sent));
        QCOMPARE(hexShown(window), m_sent);
        QCOMPARE(window.undoStack()->count(), 0);
        QVERIFY(!window.windowTitle().endsWith(QStringLiteral(" *")));
    }

    // What a caller hands back is kept only for the record it was given, and whole.
    void notKept_data() {
        QTest::addColumn<bool>("moveOn");
        QTest::addColumn<int>("shortBy");
        QTest::addColumn<QString>("told");
        QTest::newRow("another record shown by then")
            << true << 0 << QStringLiteral("The record changed while the program ran");
        // One byte is chopped from the 37 returned, which gives the 36 in the message.
        QTest::newRow("bytes of another length")
            << false << 1 << QStringLiteral("The program returned 36 bytes for a record of 37");
    }
    void notKept() {
        QFETCH(bool, moveOn);
        QFETCH(int, shortBy);
        QFETCH(QString, told);
        RecordWindowFixture fixture;
        QVERIFY(showSent(fixture, true));
        FieldWindow &window = *fixture.window;
        // The test stands in for the dialog: its caller only stores what the window hands over, so
        // keep can be called later with chosen bytes. The entry calls it directly, which is why
        // the value is there as soon as trigger returns.
        std::optional<FieldWindow::ProgramCall> given;
        window.offerProgramCalls([&given](const FieldWindow::ProgramCall &call) { given = call; });
        callEntry(window)->trigger();
        QVERIFY(given);
        QCOMPARE(given->record, m_sent);
        QCOMPARE(given->layout, window.layout());
        // Moving on between the call and its answer is the case under test; the bytes were meant
        // for record 2, and the window now shows record 3.
        if (moveOn)
            window.goToRecord(3);
        // Must exist before keep is called, because its texts are where the refusal is read from.
        // Exactly one is expected.
        const BoxAnswerer answerer;
        given->keep(m_returned.chopped(shortBy));
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts.front().startsWith(told), qPrintable(answerer.texts.front()));
        // The whole file is compared, so the answer has gone neither into the record it was made
        // for nor into the one shown now.
        QCOMPARE(held(window), heldWith(true, m_sent));
        QCOMPARE(window.undoStack()->count(), 0);
    }
    // The programs that misbehave, through the window: however each ends, the window lives,
    // says how it ended, keeps a bounded part of what it wrote, and no process of it is left.
    void misbehavingPrograms_data() {
        // The mode is the first byte of the record and selects what the program does. A timeout of
        // 1 is for the rows that nothing else would end; 60 leaves the others room to end by
        // themselves.
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("shown"); // how a line of the output shown starts

        const QString segv =
            QStringLiteral("misbehave was ended by signal SIGSEGV (Segmentation fault)");
        // How much a loop writes before it is stopped varies, so only the start of the line that
        // tells of left-out output is expected.
        QTest::newRow("DISPLAY loop under a timeout")
            << QByteArray("Y") << 1
            << QStringLiteral("misbehave did not end in time and was stopped")
            << QStringLiteral("[… ");
        // The warning is expected twice: as the second line of the outcome and in the program's
        // output.
        QTest::newRow("STOP RUN with a file left open")
            << QByteArray("W") << 60
            << QStringLiteral("misbehave ended the run by STOP RUN with RETURN-CODE 0\nThe runtime "
                              "warned: libcob: warning: implicit CLOSE of LOG-FILE ('/dev/null')")
            << QStringLiteral("libcob: warning: implicit CLOSE of LOG-FILE ('/dev/null')");
        QTest::newRow("STOP RUN with RETURN-CODE 256")
            << QByteArray("2") << 60
            << QStringLiteral("misbehave ended the run by STOP RUN with RETURN-CODE 256")
            << QString();
        QTest::newRow("STOP RUN with RETURN-CODE -1")
            << QByteArray("M") << 60
            << QStringLiteral("misbehave ended the run by STOP RUN with RETURN-CODE -1")
            << QString();
        // A write that misses by a known distance is reported with that distance, and the program
        // still returns normally. The rows that write far off end by SIGSEGV instead.
        QTest::newRow("write just before the CommArea")
            << QByteArray("B") << 60
            << QStringLiteral("misbehave returned RETURN-CODE 0; it wrote before the start of "
                              "the CommArea, 100 bytes before it")
            << QString();
        QTest::newRow("write far before the CommArea")
            << QByteArray("F") << 60 << segv << QString();
        QTest::newRow("write past the end of the CommArea")
            << QByteArray("O") << 60
            << QStringLiteral("misbehave returned RETURN-CODE 0; it wrote past the end of the "
                              "CommArea, 195 bytes past it")
            << QString();
        QTest::newRow("write far past the CommArea") << QByteArray("P") << 60 << segv << QString();
        QTest::newRow("CALL SYSTEM of a long sleep under a timeout")
            << QByteArray("Z") << 1
            << QStringLiteral("misbehave did not end in time and was stopped") << QString();
        // The program itself returns normally here; what is at stake is the child it leaves, which
        // the end of the test requires to be gone.
        QTest::newRow("a child left in the background")
            << QByteArray("&") << 60 << QStringLiteral("misbehave returned RETURN-CODE 0")
            << QString();
        QTest::newRow("abort") << QByteArray("A") << 60
                               << QStringLiteral("misbehave was ended by signal SIGABRT (Aborted)")
                               << QString();
        QTest::newRow("endless recursion") << QByteArray("R") << 60 << segv << QString();
        QTest::newRow("divide by zero trapped by the runtime")
            << QByteArray("D") << 60
            << QStringLiteral("misbehave returned RETURN-CODE 0; the last exception it raised: "
                              "EC-SIZE-ZERO-DIVIDE")
            << QString();
        QTest::newRow("a runtime error")
            << QByteArray("C") << 60
            << QStringLiteral("misbehave was stopped by the runtime: libcob: error: module "
                              "'no-such-subprogram' not found")
            << QString();
        // Taking the row's ten million bytes, leaving out 9895936 keeps about 104000, well below
        // the 262144 characters the test allows.
        QTest::newRow("a line of ten million bytes")
            << QByteArray("H") << 60 << QStringLiteral("misbehave returned RETURN-CODE 0")
            << QStringLiteral("[… 151 lines (9895936 bytes) of output left out …]");
        // The empty brackets show that the program got nothing from standard input, and that it
        // went on to return instead of waiting.
        QTest::newRow("a read from standard input")
            << QByteArray("I") << 60
            << QStringLiteral("misbehave returned RETURN-CODE 0; the last exception it raised: "
                              "EC-IMP-ACCEPT")
            << QStringLiteral("read []");
        // The counterpart of the runtime error above: this line starts with the same words but
        // comes from the program, so the outcome must stay a normal return.
        QTest::newRow("the program's own line that starts as the runtime's")
            << QByteArray("E") << 60 << QStringLiteral("misbehave returned RETURN-CODE 0")
            << QStringLiteral("libcob: error: the program's own words");
    }
    void misbehavingPrograms() {
        QFETCH(QByteArray, mode);
        QFETCH(int, timeout);
        QFETCH(QString, outcome);
        QFETCH(QString, shown);
        const OwnSettings settings;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The program's processes are read from this file at the end, so the variable must be set
        // before the call starts and the directory must last until the test is over.
        const QString pids = dir.filePath(QStringLiteral("pids"));
        qputenv("MISBEHAVE_PIDS", QFile::encodeName(pids));
        FieldWindow window(misbehaveLayout());
        window.showCommArea(mode + "0005");
        offerSample(window);
        CallProgramDialog *dialog = openCallProgram(window);
        QVERIFY(dialog);
        // Set before callWith, which clicks Call at once.
        dialog->findChild<QSpinBox *>(QStringLiteral("timeout"))->setValue(timeout);
        callWith(*dialog, QStringLiteral(MISBEHAVE_MODULE), QStringLiteral("misbehave"));
        auto *keep = dialog->findChild<QPushButton *>(QStringLiteral("keep"));
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("outcome"));
        // Up to two minutes, since a row may give the program a timeout of 60. Keep is enabled for
        // every kind of ending, crashes and timeouts included.
        QTRY_VERIFY2_WITH_TIMEOUT(keep->isEnabled(), qPrintable(label->text()), 120000);
        qunsetenv("MISBEHAVE_PIDS");
        QCOMPARE(label->text(), outcome);
        const QString output =
            dialog->findChild<QPlainTextEdit *>(QStringLiteral("programOutput"))->toPlainText();
        const QStringList lines = output.split(u'\n');
        // An empty expectation accepts any output; otherwise one line, wherever it stands, must
        // start with it. A failure prints only the last 2000 characters.
        QVERIFY2(shown.isEmpty() ||
                     std::any_of(lines.begin(), lines.end(),
                                 [&](const QString &line) { return line.startsWith(shown); }),
                 qPrintable(output.right(2000)));
        // Counts characters of the text shown, not bytes written, and holds for every row, not
        // only those that write much.
        QVERIFY2(output.size() < 256 * 1024, qPrintable(QString::number(output.size())));
        // The counter it added one to first comes back however it ended.
        keep->click();
        // From 0005 to 0006, with the mode letter unchanged: what the program wrote before it was
        // stopped or crashed is still returned and can be kept.
        QTRY_COMPARE(window.recordBytes(), mode + "0006");
        const QList<QByteArray> started = processesStarted(pids);
        // Only the modes Z and & must have recorded a process. For the others an empty list is
        // fine, and the loop below then has nothing to check.
        QVERIFY2(!started.isEmpty() || (mode != "Z" && mode != "&"),
                 "the program started no process");
        // A process may need a moment to disappear after the dialog has its result, hence a wait
        // for each.
        for (const QByteArray &pid : started)
            QTRY_VERIFY2_WITH_TIMEOUT(processGone(pid), pid.constData(), 10000);
    }

    // The module and program are remembered for the record they were used on; another
    // record is offered none of them, and never the sample program, which takes the Sample's.
    void programRememberedForItsRecord() {
        const OwnSettings settings;
        FieldWindow sample(sampleLayout());
        sample.showCommArea(m_sent);
        offerSample(sample);
        FieldWindow other(misbehaveLayout());
        other.showCommArea("G0001");
        offerSample(other);

        CallProgramDialog *dialog = openCallProgram(other);
        QVERIFY(dialog);
        QCOMPARE(textIn(*dialog, "module"), QString());
        QCOMPARE(textIn(*dialog, "programName"), QString());
        // The dialog names the record's length, its group and its copybook, so the user sees what
        // the program will be given.
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("passes"))->text(),
                 QStringLiteral("Passes the 5 bytes of MODE-AREA in %1")
                     .arg(QStringLiteral(MISBEHAVE_COPYBOOK)));
        callWith(*dialog, QStringLiteral(MISBEHAVE_MODULE), QStringLiteral("misbehave"));
        auto *discard = dialog->findChild<QPushButton *>(QStringLiteral("discard"));
        QTRY_VERIFY_WITH_TIMEOUT(discard->isEnabled(), kTimeout);
        // The dialog must be gone before this window opens another, or openCallProgram could find
        // the old one.
        const QPointer<CallProgramDialog> open(dialog);
        discard->click();
        QTRY_VERIFY(!open);

        dialog = openCallProgram(sample);
        QVERIFY(dialog);
        // Nothing has been called from this window, so these are the defaults for the Sample's
        // record. The call made from the other window does not show here.
        QCOMPARE(textIn(*dialog, "module"), Program().sampleModule());
        QCOMPARE(textIn(*dialog, "programName"), QStringLiteral("sampupd"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("passes"))->text(),
                 QStringLiteral("Passes the 37 bytes of SAMPLE-COMMAREA in %1")
                     .arg(QStringLiteral(SAMPLE_COPYBOOK)));
        dialog->reject();

        // The result was discarded, yet module and name are offered again: it is making the call
        // that stores them, not keeping its answer.
        dialog = openCallProgram(other);
        QVERIFY(dialog);
        QCOMPARE(textIn(*dialog, "module"), QStringLiteral(MISBEHAVE_MODULE));
        QCOMPARE(textIn(*dialog, "programName"), QStringLiteral("misbehave"));
        dialog->reject();
    }
};

// The class is declared in a .cpp file, so the moc output is included after it; without that
// include its slots and signals would have no definitions.
QTEST_MAIN(TestRecordWindowCalls)
#include "test_record_window_calls.moc"
