// SPDX-License-Identifier: MIT
#include "commarea_menu.h"
#include "form1_fixture.h"
#include "message_box_watcher.h"
#include "support/context_menu.h"
#include "support/prompts.h"
#include "workflow/commarea_actions.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

namespace {

// The caption of a freshly built CommArea, with the leading space that the line puts before the
// first byte. It spells 37 bytes: 9 for "Your Name" and 21 blanks (40) make up the 30-byte name,
// then come 5 of packed date and 2 of years.
const QString kDefaultCommArea = QStringLiteral(" E8 96 A4 99 40 D5 81 94 85") +
                                 QStringLiteral(" 40").repeated(21) +
                                 QStringLiteral(" 01 99 60 10 1F 00 00");
const QString kDefaultSummary = QStringLiteral("Your Name | 01 Jan 1996 | 0");

// fromHex skips characters that are not hex digits, so a caption with its leading and separating
// spaces can be passed as it stands.
QByteArray bytes(const QString &hex) {
    return QByteArray::fromHex(hex.toLatin1());
}

// "Pat Smith", 15 July 2001, 12 years, in code page 037, packed decimal and a halfword.
const QByteArray kGoldenRecord =
    bytes(QStringLiteral("D7 81 A3 40 E2 94 89 A3 88") + QStringLiteral(" 40").repeated(21) +
          QStringLiteral(" 02 00 10 71 5F 00 0C"));
// The default record with 30 February 1996 for its date of birth.
const QByteArray kThirtiethOfFebruary =
    bytes(kDefaultCommArea).left(30) + bytes(QStringLiteral("01 99 60 23 0F 00 00"));

// The menu texts are matched whole, so each must equal the action's text to the letter, including
// the single-character ellipsis. They stand here in the order in which menuOffersItsCommands
// expects them.
const QString kCopy = QStringLiteral("Copy");
const QString kSave = QStringLiteral("Save CommArea…");
const QString kOpen = QStringLiteral("Open CommArea…");
const QString kShowFields = QStringLiteral("Show Fields…");
const QString kCallProgram = QStringLiteral("Call Program…");

// The window is activated again once a menu's popup has gone, through the window system's
// own queue: on a loaded machine, under the sanitizers, that can take longer than the usual
// five seconds.
constexpr int kFocusBackTimeout = 30000;

// Differs from hexLine in the fixture for empty data: hexLine would give a lone space, this gives
// an empty string. The bytes 01 99 become " 01 99".
QString hexText(const QByteArray &data) {
    return data.isEmpty() ? QString() : u' ' + QString::fromLatin1(data.toHex(' ').toUpper());
}

// A write that stores fewer bytes than given counts as a failure. Empty data succeeds, since 0
// bytes written equals its size. The file is closed on return, so the window can read it at once.
bool writeFile(const QString &path, const QByteArray &data) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// An unreadable file yields a marker text rather than an empty array. Otherwise a file that was
// never written would pass for the empty one that a row of saveWritesTheBufferBytes expects.
QByteArray fileContents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

// The CommArea line's tooltip and context menu: Copy, Save, Open and the window's state
// around them.
class TestCommAreaActions : public QObject {
    Q_OBJECT

private:
    // One registry serves all tests. Each test's window is a local variable built over it, so the
    // registry outlives every window.
    const automation::Registry m_registry = realComponents();
    // Shared by all tests and rows, so a file left by one row is still there for the next. Tests
    // that check for a file being written or absent must allow for that.
    QTemporaryDir m_folder;

    // Gives null if the window has no such child, and callers use the result unchecked.
    static CommAreaActions *actions(Form1Fixture &window) {
        return window.form.findChild<CommAreaActions *>();
    }

    // The state after a CommArea has been built or opened. Only the focus is waited for; the
    // buttons and the prompt must already be right on the call. A failed check returns from this
    // helper alone: the test is marked failed, but the caller's next lines still run.
    static void expectReadyForObject2(Form1Fixture &window) {
        QVERIFY(!window.enabled("cmdBuildComm"));
        QVERIFY(window.enabled("cmdBuildBO"));
        QCOMPARE(window.caption("lblMsg"), kPromptReadyForObject2);
        // The window has the focus back once the menu's popup has gone.
        QTRY_COMPARE_WITH_TIMEOUT(window.focusName(), QStringLiteral("cmdBuildBO"),
                                  kFocusBackTimeout);
    }

    // Takes relative names only: QTemporaryDir::filePath answers an absolute path with an empty
    // string.
    QString pathOf(const QString &name) const { return m_folder.filePath(name); }

private slots:
    // If this fails, Qt Test runs none of the tests, so none of them works with an empty folder
    // path.
    void initTestCase() { QVERIFY(m_folder.isValid()); }
    // Runs before each data row. The expected texts hold English month names ("01 Jan 1996") and a
    // comma in "32,767", so the default locale must not depend on the machine.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void menuOffersItsCommands_data() {
        QTest::addColumn<bool>("built");
        // Governs Call Program… as well as Copy and Save: these three need a CommArea, while Open
        // and Show Fields… are offered from the start.
        QTest::addColumn<bool>("copyAndSave");
        QTest::newRow("before a CommArea") << false << false;
        QTest::newRow("after Build CommArea") << true << true;
    }
    void menuOffersItsCommands() {
        QFETCH(bool, built);
        QFETCH(bool, copyAndSave);
        Form1Fixture window(m_registry);
        if (built)
            window.click("cmdBuildComm");
        // Made before the click, because answered() is checked straight after it without waiting.
        // No command is passed, so this only records what the menu holds.
        ContextMenuAnswerer menu;
        rightClickCommArea(window);
        QVERIFY(menu.answered());
        // Must come before the loop: a wrong count ends the test here, so the indexing below stays
        // in range.
        QCOMPARE(menu.commands.size(), 5);
        const QString texts[] = {kCopy, kSave, kOpen, kShowFields, kCallProgram};
        const bool enabled[] = {copyAndSave, copyAndSave, true, true, copyAndSave};
        for (int at = 0; at < 5; ++at) {
            QCOMPARE(menu.commands[at].text, texts[at]);
            QCOMPARE(menu.commands[at].enabled, enabled[at]);
        }
    }

    // The entry in the box that has the focus is neither stored nor refused by the menu
    // opening and closing: the box keeps the focus and its handler does not run.
    void openingTheMenuRunsNoHandler_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("entry");
        // The two rows show a stray handler in different ways: an accepted name would change
        // object 1 and its line, and a refused date would bring up a message box.
        QTest::newRow("a new name") << QStringLiteral("txtName") << QStringLiteral("Changed");
        QTest::newRow("a date that is no date")
            << QStringLiteral("txtDOB") << QStringLiteral("abc");
    }
    void openingTheMenuRunsNoHandler() {
        QFETCH(QString, box);
        QFETCH(QString, entry);
        Form1Fixture window(m_registry);
        window.click("cmdBuildComm");
        window.click(qPrintable(box));
        window.typeInto(qPrintable(box), entry);
        const QString object1Line = window.caption("lblBO1Content");
        MessageBoxWatcher boxes;
        // Starts empty, so the comparison with "Your Name" also fails if the callback below never
        // ran.
        QString nameWhileOpen;
        // Object 1 is read while the menu is open and again after it has closed, since a focus
        // change at either moment could run the box's handler.
        ContextMenuAnswerer menu({}, [&] {
            nameWhileOpen = window.form.state().objBO1.get(QStringLiteral("Name")).toString();
        });
        rightClickCommArea(window);
        QVERIFY(menu.answered());
        QCOMPARE(nameWhileOpen, QStringLiteral("Your Name"));
        QTRY_COMPARE_WITH_TIMEOUT(window.focusName(), box, kFocusBackTimeout);
        QCOMPARE(window.caption(qPrintable(box)), entry);
        QCOMPARE(window.caption("lblBO1Content"), object1Line);
        QCOMPARE(window.form.state().objBO1.get(QStringLiteral("Name")).toString(),
                 QStringLiteral("Your Name"));
        QVERIFY(window.enabled("cmdBuildBO"));
        QCOMPARE(window.caption("lblMsg"), kPromptReadyForObject2);
        QVERIFY(boxes.shown.isEmpty());
    }

    void tooltipListsTheFields_data() {
        QTest::addColumn<QString>("name");
        // Used only when the name is not empty; a row with an empty name checks the first build
        // without any edit.
        QTest::addColumn<QString>("years");
        QTest::addColumn<QString>("fields");
        QTest::newRow("the default record")
            << QString() << QString()
            << QStringLiteral("SAMPLE-NAME, offset 0, length 30, PIC X(30): E8 96 A4 99 40 D5 "
                              "81 94 85") +
                   QStringLiteral(" 40").repeated(21) +
                   QStringLiteral(" → \"Your Name\"\n"
                                  "SAMPLE-DATE-OF-BIRTH, offset 30, length 5, PIC 9(8) COMP-3: "
                                  "01 99 60 10 1F → 19960101\n"
                                  "SAMPLE-YEARS-SERVICE, offset 35, length 2, PIC S9(4) COMP: "
                                  "00 00 → 0");
        // "Pat" takes 3 bytes and 27 blanks fill the field to 30. Years of -2 are stored as a
        // big-endian two's complement halfword: 65536 - 2 = 65534, which is FF FE. The date is
        // unchanged: 01 99 60 10 1F holds a leading 0, the digits 19960101 and the sign F.
        QTest::newRow("a record built after an edit")
            << QStringLiteral("Pat") << QStringLiteral("-2")
            << QStringLiteral("SAMPLE-NAME, offset 0, length 30, PIC X(30): D7 81 A3") +
                   QStringLiteral(" 40").repeated(27) +
                   QStringLiteral(" → \"Pat\"\n"
                                  "SAMPLE-DATE-OF-BIRTH, offset 30, length 5, PIC 9(8) COMP-3: "
                                  "01 99 60 10 1F → 19960101\n"
                                  "SAMPLE-YEARS-SERVICE, offset 35, length 2, PIC S9(4) COMP: "
                                  "FF FE → -2");
    }
    void tooltipListsTheFields() {
        QFETCH(QString, name);
        QFETCH(QString, years);
        QFETCH(QString, fields);
        Form1Fixture window(m_registry);
        auto *line = window.control("lblCommAreaContent");
        QCOMPARE(line->toolTip(), QString());
        window.click("cmdBuildComm");
        if (!name.isEmpty()) {
            // Filling txtYears takes the focus from txtName, and the click on the button takes it
            // from txtYears, so both entries are left as a user leaves them before the second
            // build.
            window.typeInto("txtName", name);
            window.typeInto("txtYears", years);
            window.click("cmdBuildComm");
        }
        QCOMPARE(line->toolTip(), fields);
        QCOMPARE(line->accessibleDescription(), fields);
        // The fields, not the whole caption, whether or not the caption fits.
        QHelpEvent hover(QEvent::ToolTip, line->rect().center(),
                         line->mapToGlobal(line->rect().center()));
        // Sent directly, so the test need not rest the pointer on the line for the tooltip delay.
        QApplication::sendEvent(line, &hover);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), fields);
        // A tip left showing would let the next row's isVisible() check pass before its own tip
        // appeared.
        QToolTip::hideText();
    }

    void copyPutsTheHexOnTheClipboard() {
        Form1Fixture window(m_registry);
        window.click("cmdBuildComm");
        // Puts a known other text there first, so that an expected text left on the clipboard from
        // before cannot pass for a copy.
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        chooseFromCommAreaMenu(window, kCopy);
        QCOMPARE(QGuiApplication::clipboard()->text(), kDefaultCommArea);
    }

    void saveWritesTheBufferBytes_data() {
        QTest::addColumn<QByteArray>("opened");
        QTest::addColumn<QByteArray>("saved");
        // A null array means that the CommArea is built rather than opened. The empty file's row
        // uses QByteArray(""), which is empty but not null, so isNull() below tells the two apart.
        QTest::newRow("the CommArea built") << QByteArray() << bytes(kDefaultCommArea);
        QTest::newRow("a short file opened")
            << bytes(kDefaultCommArea).left(10) << bytes(kDefaultCommArea).left(10);
        QTest::newRow("an empty file opened") << QByteArray("") << QByteArray("");
    }
    void saveWritesTheBufferBytes() {
        QFETCH(QByteArray, opened);
        QFETCH(QByteArray, saved);
        Form1Fixture window(m_registry);
        if (opened.isNull()) {
            window.click("cmdBuildComm");
        } else {
            QVERIFY(writeFile(pathOf(QStringLiteral("opened.bin")), opened));
            openCommAreaFile(window, pathOf(QStringLiteral("opened.bin")));
        }
        const QString path = pathOf(QStringLiteral("saved.bin"));
        // An earlier row has saved to this same path. Without the removal, a save that wrote
        // nothing could be judged by that row's file.
        QFile::remove(path);
        QString suggested;
        // Stands in for the file dialog and keeps the name it was offered. Only the file name part
        // is checked later, not the folder.
        actions(window)->chooseFileToSave = [&](QWidget *, const QString &,
                                                const QString &suggestion) {
            suggested = suggestion;
            return path;
        };
        MessageBoxWatcher boxes;
        chooseFromCommAreaMenu(window, kSave);
        QVERIFY(boxes.shown.isEmpty());
        QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("commarea.bin"));
        QCOMPARE(fileContents(path), saved);
        QCOMPARE(fileContents(path).size(), saved.size());
    }

    // The file is written whole beside its place and put there only when complete: a save
    // that fails says so and leaves whatever was at the path.
    void failedSaveLeavesTheFileAsItWas_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("existing");
        // 255 bytes is the usual limit for a file name on Linux, so the file itself can be created
        // below, but one beside it with anything added to the name cannot.
        QTest::newRow("a name too long for a file beside it") << QString(255, u'c') << true;
        QTest::newRow("in a folder that does not exist")
            << QStringLiteral("missing/commarea.bin") << false;
        QTest::newRow("onto a folder") << QStringLiteral("folder") << false;
    }
    void failedSaveLeavesTheFileAsItWas() {
        QFETCH(QString, name);
        QFETCH(bool, existing);
        const QString path = pathOf(name);
        const QByteArray before("the file as it was");
        if (existing)
            QVERIFY(writeFile(path, before));
        // mkpath also succeeds if the folder is already there.
        if (name == u"folder")
            QVERIFY(QDir(m_folder.path()).mkpath(name));
        Form1Fixture window(m_registry);
        window.click("cmdBuildComm");
        actions(window)->chooseFileToSave = [path](QWidget *, const QString &, const QString &) {
            return path;
        };
        MessageBoxWatcher boxes;
        chooseFromCommAreaMenu(window, kSave);
        // The watcher notices boxes from a timer that fires every 5 ms, so the count is waited for
        // rather than read once.
        QTRY_COMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().title, QStringLiteral("Save CommArea"));
        QVERIFY2(boxes.shown.first().text.contains(QDir::toNativeSeparators(path)),
                 qPrintable(boxes.shown.first().text));
        QCOMPARE(boxes.shown.first().icon, QMessageBox::NoIcon);
        // Where no file existed, isFile() is the test rather than exists(): in the "onto a folder"
        // row something does exist at the path, and it must still be a folder.
        if (existing)
            QCOMPARE(fileContents(path), before);
        else
            QVERIFY(!QFileInfo(path).isFile());
        QCOMPARE(window.caption("lblCommAreaContent"), kDefaultCommArea);
        QCOMPARE(bufferData(window), bytes(kDefaultCommArea));
        // Clears the long-named file. It does nothing for the other rows, as QFile::remove does
        // not delete a folder.
        QFile::remove(path);
    }

    // Shown as Build CommArea shows a CommArea, whatever the window was doing; an entry
    // being made is taken first, as a click on a button takes it.
    void openShowsTheRecord_data() {
        QTest::addColumn<bool>("builtFirst");
        QTest::addColumn<QString>("newName");
        // Object 1's line never shows "Pat Smith" from the file: opening replaces the CommArea,
        // not the object it might have been built from.
        QTest::addColumn<QString>("object1Line");
        QTest::newRow("ready for a CommArea")
            << false << QString() << QStringLiteral("Your Name | 01 Jan 1996 | 0");
        QTest::newRow("ready for object 2")
            << true << QString() << QStringLiteral("Your Name | 01 Jan 1996 | 0");
        QTest::newRow("a name being typed")
            << false << QStringLiteral("Lee") << QStringLiteral("Lee | 01 Jan 1996 | 0");
    }
    void openShowsTheRecord() {
        QFETCH(bool, builtFirst);
        QFETCH(QString, newName);
        QFETCH(QString, object1Line);
        const QString path = pathOf(QStringLiteral("golden.bin"));
        QVERIFY(writeFile(path, kGoldenRecord));
        Form1Fixture window(m_registry);
        if (builtFirst)
            window.click("cmdBuildComm");
        if (!newName.isEmpty())
            window.typeInto("txtName", newName);
        MessageBoxWatcher boxes;
        openCommAreaFile(window, path);
        QCOMPARE(window.caption("lblCommAreaContent"), hexText(kGoldenRecord));
        QCOMPARE(window.form.state().strCommArea, hexText(kGoldenRecord));
        // 30 bytes of name, 5 of date and 2 of years.
        QCOMPARE(window.form.state().intCommAreaLength, qint16(37));
        QCOMPARE(bufferData(window), kGoldenRecord);
        QCOMPARE(window.caption("lblBO1Content"), object1Line);
        expectReadyForObject2(window);

        // Decodes the opened bytes: 02 00 10 71 5F holds 0, 20010715 and the sign F, giving 15 Jul
        // 2001, and 00 0C is 12. The window then stays ready for object 2, so the same CommArea
        // could be read again.
        window.click("cmdBuildBO");
        QCOMPARE(window.caption("lblBO2Content"), QStringLiteral("Pat Smith | 15 Jul 2001 | 12"));
        QVERIFY(boxes.shown.isEmpty());
        expectReadyForObject2(window);
    }

    // Choosing Open takes the entry in txtDOB first. "abc" is refused, so the command ends there:
    // the file's bytes reach neither the line nor the buffer, and the focus goes back to the date.
    // Nothing was built before, hence the empty caption and buffer.
    void openStopsAtARefusedEntry() {
        const QString path = pathOf(QStringLiteral("golden.bin"));
        QVERIFY(writeFile(path, kGoldenRecord));
        Form1Fixture window(m_registry);
        window.typeInto("txtDOB", QStringLiteral("abc"));
        MessageBoxWatcher boxes;
        openCommAreaFile(window, path);
        QTRY_COMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().text, QStringLiteral("Invalid date"));
        QTRY_COMPARE_WITH_TIMEOUT(window.focusName(), QStringLiteral("txtDOB"), kFocusBackTimeout);
        QCOMPARE(window.caption("lblCommAreaContent"), QString());
        QVERIFY(window.enabled("cmdBuildComm"));
        QVERIFY(!window.enabled("cmdBuildBO"));
        QVERIFY(bufferData(window).isEmpty());
    }

    // Bytes from outside that do not make a record: the component's own message in a box,
    // and object 2, its line and the window stay as they were.
    void openedBytesThatDoNotDecode_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        // This record has the full 37 bytes and a good name, so only the date can fail: 01 99 60
        // 23 0F reads as 19960230.
        QTest::newRow("30 February")
            << kThirtiethOfFebruary
            << QStringLiteral(
                   "SAMPLE-DATE-OF-BIRTH at offset 30: not a valid date: 01 99 60 23 0F");
        // Ten bytes do not even fill the 30-byte name, so the message names the first field, at
        // offset 0, and quotes all the bytes there are.
        QTest::newRow("a short file")
            << bytes(kDefaultCommArea).left(10)
            << QStringLiteral("SAMPLE-NAME at offset 0: the CommArea has 10 of its 37 bytes: "
                              "E8 96 A4 99 40 D5 81 94 85 40");
    }
    void openedBytesThatDoNotDecode() {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        const QString path = pathOf(QStringLiteral("bad.bin"));
        QVERIFY(writeFile(path, file));
        Form1Fixture window(m_registry);
        window.click("cmdBuildComm");
        // Gives object 2 and its line values from a good record, so that there is something to
        // compare after the failed build.
        window.click("cmdBuildBO");
        QCOMPARE(window.caption("lblBO2Content"), kDefaultSummary);

        MessageBoxWatcher boxes;
        openCommAreaFile(window, path);
        // Opening accepts the bytes without decoding them. The single box counted further down
        // comes from Build Business Object, so opening must have shown none.
        QCOMPARE(window.caption("lblCommAreaContent"), hexText(file));
        expectReadyForObject2(window);
        window.click("cmdBuildBO");
        QTRY_COMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().title, QStringLiteral("Build Business Object"));
        QCOMPARE(boxes.shown.first().text, message);
        QCOMPARE(boxes.shown.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(window.form.isVisible());
        QCOMPARE(window.caption("lblBO2Content"), kDefaultSummary);
        // The properties are checked as well as the line, because a caption that was simply not
        // redrawn would hide a changed object.
        const automation::Object object2 = window.form.state().objBO2;
        QCOMPARE(object2.get(QStringLiteral("Name")).toString(), QStringLiteral("Your Name"));
        QCOMPARE(object2.get(QStringLiteral("DateOfBirth")).toDateTime().date(), QDate(1996, 1, 1));
        QCOMPARE(object2.get(QStringLiteral("YearsService")).value<qint16>(), qint16(0));
        QCOMPARE(window.caption("lblCommAreaContent"), hexText(file));
        QVERIFY(!window.enabled("cmdBuildComm"));
        QVERIFY(window.enabled("cmdBuildBO"));
        QCOMPARE(window.caption("lblMsg"), kPromptReadyForObject2);

        // The window goes on: a CommArea built from object 1 makes the trip again.
        window.click("lblBO1Content");
        // This button was disabled a moment ago, and a click on a disabled button does nothing;
        // the click on object 1's line has to come first to make it available again.
        window.click("cmdBuildComm");
        window.click("cmdBuildBO");
        QCOMPARE(window.caption("lblBO2Content"), kDefaultSummary);
        // Still the one box from the failed build: the new round trip added none.
        QCOMPARE(boxes.shown.size(), 1);
    }

    void openRefusesWhatIsNoCommArea_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        // 32,767 is the largest value of a qint16, the type of intCommAreaLength; 40,000 does not
        // fit.
        QTest::newRow("40,000 bytes")
            << QStringLiteral("large.bin")
            << QStringLiteral("is too large for a CommArea, which holds at most 32,767 bytes");
        // Reading /dev/zero never reaches an end, so the limit has to apply while reading; waiting
        // for the whole content would hang.
        QTest::newRow("a device with no end")
            << QStringLiteral("/dev/zero")
            << QStringLiteral("is too large for a CommArea, which holds at most 32,767 bytes");
        QTest::newRow("a file that is not there")
            << QStringLiteral("missing.bin") << QStringLiteral("cannot be read");
        QTest::newRow("a folder") << QStringLiteral(".") << QStringLiteral("cannot be read");
        // On Linux /proc/self/mem can be opened, but reading from its start fails because nothing
        // is mapped at address 0. This covers an error after a successful open, unlike the missing
        // file.
        QTest::newRow("a file whose reading fails")
            << QStringLiteral("/proc/self/mem") << QStringLiteral("cannot be read");
    }
    void openRefusesWhatIsNoCommArea() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QVERIFY(writeFile(pathOf(QStringLiteral("large.bin")), QByteArray(40000, '\x40')));
        // The device and /proc rows are absolute and used as they are, since pathOf takes relative
        // names only.
        const QString full = QDir::isAbsolutePath(path) ? path : pathOf(path);
        Form1Fixture window(m_registry);
        window.click("cmdBuildComm");
        MessageBoxWatcher boxes;
        openCommAreaFile(window, full);
        QTRY_COMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().title, QStringLiteral("Open CommArea"));
        QVERIFY2(boxes.shown.first().text.startsWith(QDir::toNativeSeparators(full)),
                 qPrintable(boxes.shown.first().text));
        QVERIFY2(boxes.shown.first().text.contains(reason), qPrintable(boxes.shown.first().text));
        // A refused file leaves the CommArea built earlier in place: the line, the buffer and the
        // length are all as before.
        QCOMPARE(window.caption("lblCommAreaContent"), kDefaultCommArea);
        QCOMPARE(bufferData(window), bytes(kDefaultCommArea));
        QCOMPARE(window.form.state().intCommAreaLength, qint16(37));
    }

    void cancelledDialogsChangeNothing() {
        Form1Fixture window(m_registry);
        window.click("cmdBuildComm");
        // An empty path is what Qt's file dialogs return when the user cancels. One function
        // serves for both opening and saving.
        const auto cancel = [](QWidget *, const QString &, const QString &) { return QString(); };
        actions(window)->chooseFileToOpen = cancel;
        actions(window)->chooseFileToSave = cancel;
        MessageBoxWatcher boxes;
        chooseFromCommAreaMenu(window, kOpen);
        chooseFromCommAreaMenu(window, kSave);
        QCOMPARE(window.caption("lblCommAreaContent"), kDefaultCommArea);
        QCOMPARE(bufferData(window), bytes(kDefaultCommArea));
        QVERIFY(boxes.shown.isEmpty());
        // commarea.bin is the name that Save suggests, and no other test leaves a file of that
        // name directly in this folder, so finding it would mean that the cancelled save had
        // written there.
        QVERIFY(QDir(m_folder.path()).entryList({QStringLiteral("commarea.bin")}).isEmpty());
    }
};

// The window, clipboard and tooltips need a QApplication, which this macro creates before the test
// object.
QTEST_MAIN(TestCommAreaActions)
#include "test_commarea_actions.moc"
