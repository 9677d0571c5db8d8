// SPDX-License-Identifier: MIT
#include "commarea_menu.h"
#include "components/sample.h"
#include "form1_fixture.h"
#include "message_box_watcher.h"
#include "record_window/field_model.h"
#include "record_window/field_window.h"
#include "record_window/hex_model.h"
#include "support/context_menu.h"
#include "support/own_settings.h"
#include "workflow/commarea_actions.h"

#include <QAccessible>
#include <QColor>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// Runs Form1 with the real components, fills its CommArea by a click or from a file, and reads
// back what the field window shows. The two sequences of hex below are the expected record; the
// tests compare them with the tree's cells and the hex view's bytes. A test first makes a
// Form1Fixture, then opens the window through showFields, and then reads cells by row and column,
// or the marked run of bytes by offset. Selection is checked in both directions: a field chosen in
// the tree marks bytes, and bytes chosen in the hex view select a row. The offsets 0, 30, 35 and
// 37 recur because the name takes 30 bytes, the date 5 and the years 2.
const QString kNameBytes =
    QStringLiteral("E8 96 A4 99 40 D5 81 94 85") + QStringLiteral(" 40").repeated(21);
// The packed date holds the digits 0 1 9 9 6 0 1 0 1 and the sign F, so 19960101 with a leading
// zero to fill five bytes; 00 00 is a binary zero. 30 + 5 + 2 gives the 37 bytes of a whole
// record.
const QString kDefaultBytes = kNameBytes + QStringLiteral(" 01 99 60 10 1F 00 00");

// fromHex skips characters that are not hex digits, so the spaces between the pairs do no harm.
QByteArray bytes(const QString &hex) {
    return QByteArray::fromHex(hex.toLatin1());
}

// A business object that publishes a copybook of the test's choosing.
class SampleWithCopybook : public Sample {
    Q_OBJECT
    Q_PROPERTY(QString Copybook READ copybookText CONSTANT)

public:
    // Takes the text as an argument, so it is registered through a factory lambda and not by its
    // type alone.
    explicit SampleWithCopybook(QString text) : m_text(std::move(text)) {}
    QString copybookText() const { return m_text; }

private:
    QString m_text;
};

// The row of the record itself, and the rows of its three fields under it.
enum Row { Record = -1, Name = 0, DateOfBirth = 1, YearsService = 2 };

} // namespace

// The window of the CommArea's fields: its rows, its marks, and selection between the tree of
// the layout and the hex view of the bytes.
class TestCommAreaFields : public QObject {
    Q_OBJECT

private:
    // Shared by the tests that need no component of their own; const, so that one test cannot
    // change what the next one builds.
    const automation::Registry m_registry = realComponents();
    const OwnSettings m_settings;
    // Holds record.bin, which open() writes anew each time; the folder is removed along with this
    // object.
    QTemporaryDir m_folder;

    // Opens the window as a user does, from the context menu of the CommArea line, and returns it
    // once it is on the screen. A second call on the same fixture returns the same window.
    static FieldWindow *showFields(Form1Fixture &window) {
        // Made before the right click, so that it is already there when the menu opens.
        ContextMenuAnswerer menu(QStringLiteral("Show Fields…"));
        rightClickCommArea(window);
        FieldWindow *fields = window.form.findChild<CommAreaActions *>()->fieldWindow();
        // QVERIFY returns without a value and so cannot stand in a function that returns one;
        // qFatal ends the whole test program instead.
        if (!menu.answered() || !fields || !QTest::qWaitForWindowExposed(fields))
            qFatal("the field window did not open");
        return fields;
    }

    // Turns a Row into a model index: Record is the single top-level row, and 0 to 2 are its
    // children.
    static QModelIndex row(const FieldWindow *fields, int which, int column = 0) {
        const QModelIndex record = fields->fieldModel()->index(0, column);
        // Children hang under column 0 of their parent, so the parent index is moved there
        // whatever column was asked for; with column 6, say, index(0, 6) would be no parent for
        // them.
        return which == Record
                   ? record
                   : fields->fieldModel()->index(which, column, record.siblingAtColumn(0));
    }

    // An empty cell and an invalid index both read as an empty string here.
    static QString cell(const FieldWindow *fields, int which, int column) {
        return row(fields, which, column).data().toString();
    }

    // A QVERIFY that fails in here marks the test as failed but returns from this helper alone;
    // the caller goes on.
    void open(Form1Fixture &window, const QByteArray &data) {
        const QString path = m_folder.filePath(QStringLiteral("record.bin"));
        QFile file(path);
        // WriteOnly truncates, so a record of 10 bytes keeps no tail of a 37-byte one written
        // before it.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
        // Closing flushes the bytes to the file before Form1 reads it.
        file.close();
        openCommAreaFile(window, path);
    }

    // Which of the record's bytes the hex view marks, as first and one past the last.
    static std::pair<int, int> markedBytes(const FieldWindow *fields) {
        const HexModel *hex = fields->hexModel();
        // Both stay -1 if no byte is marked, which is the answer the tests expect before a field
        // is selected.
        int first = -1;
        int end = -1;
        for (int offset = 0; offset < hex->bytes().size(); ++offset) {
            // Asks the model for its own role and not for a colour, so the result does not depend
            // on how the mark is painted.
            if (!hex->indexOf(offset).data(HexModel::MarkedRole).toBool())
                continue;
            // With bytes 35 and 36 marked, the first sets first to 35 and end to 36; the second
            // finds end equal to its offset and moves it to 37. A marked byte after a gap finds
            // end behind it and gives the -2 pair.
            if (first < 0)
                first = offset;
            else if (end != offset)
                return {-2, -2}; // not one run
            end = offset + 1;
        }
        return {first, end};
    }

    // A click on the first byte and a click with Shift on the last, as a user selects a run.
    static void selectBytes(const FieldWindow *fields, int first, int last) {
        QTableView *view = fields->hexView();
        const HexModel *hex = fields->hexModel();
        // The first click sets the anchor and the second extends from it, so first may be greater
        // than last. visualRect is in viewport coordinates, hence the clicks go to the viewport
        // and not to the view.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(hex->indexOf(first)).center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          view->visualRect(hex->indexOf(last)).center());
    }

    // selectedRows counts rows selected across all their columns. With none or several the answer
    // is a text such as "0 rows", so a failed comparison shows how many there were.
    static QString selectedField(const FieldWindow *fields) {
        const QModelIndexList rows = fields->tree()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().siblingAtColumn(FieldModel::Name).data().toString()
                                : QStringLiteral("%1 rows").arg(rows.size());
    }

private slots:
    // Qt Test runs this once before the tests, and runs none of them if it fails.
    void initTestCase() { QVERIFY(m_folder.isValid()); }
    // Runs before each data row, and before the row's window is made, so the texts compared do not
    // depend on the machine's locale.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // The texts stand in the order of the model's columns: level, name, value, picture, offset,
    // length, bytes. The record itself has neither value nor picture, but it does have a length
    // and bytes.
    void rowsOfTheDefaultRecord_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("columns");
        // What a field reads comes before the bytes it reads from.
        QTest::newRow("the record")
            << int(Record)
            << QStringList{"01", "SAMPLE-COMMAREA", "", "", "0", "37", kDefaultBytes};
        QTest::newRow("name") << int(Name)
                              << QStringList{"05", "SAMPLE-NAME", "\"Your Name\"", "X(30)",
                                             "0",  "30",          kNameBytes};
        // Eight digits and a sign are nine half-bytes, which packed decimal rounds up to five
        // bytes. The field starts at 30, right after the name.
        QTest::newRow("date of birth")
            << int(DateOfBirth)
            << QStringList{"05", "SAMPLE-DATE-OF-BIRTH", "19960101", "9(8) COMP-3", "30",
                           "5",  "01 99 60 10 1F"};
        // A binary number of four digits takes a halfword: offset 35 and 2 bytes end the record at
        // 37.
        QTest::newRow("years of service")
            << int(YearsService)
            << QStringList{"05", "SAMPLE-YEARS-SERVICE", "0", "S9(4) COMP", "35", "2", "00 00"};
    }
    void rowsOfTheDefaultRecord() {
        QFETCH(int, which);
        QFETCH(QStringList, columns);
        Form1Fixture window(m_registry);
        window.click("cmdBuildComm");
        FieldWindow *fields = showFields(window);
        QCOMPARE(fields->fieldModel()->rowCount(), 1);
        QCOMPARE(fields->fieldModel()->rowCount(row(fields, Record)), 3);
        // Ties the data to the model: a column added to FieldModel needs a text in each data row
        // above.
        QCOMPARE(fields->fieldModel()->columnCount(), int(columns.size()));
        for (int column = 0; column < columns.size(); ++column)
            QCOMPARE(cell(fields, which, column), columns[column]);
        QVERIFY(!row(fields, which).data(FieldModel::BadRole).toBool());
        // The window is a child of Form1 in the object tree, yet it must be a window of its own
        // that does not block Form1.
        QVERIFY(fields->isWindow());
        QCOMPARE(fields->windowModality(), Qt::NonModal);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // A field that does not read shows why in place of its value, marked; the others read.
    void badFieldIsMarkedWithItsMessage_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QList<bool>>("bad");
        // The low half of the third byte is A, which is no decimal digit. The halfword after it
        // still reads as 7, so one bad field does not stop those that follow.
        QTest::newRow("a packed digit above 9")
            << bytes(kNameBytes + QStringLiteral(" 01 99 6A 10 1F 00 07"))
            << QStringList{"\"Your Name\"",
                           "SAMPLE-DATE-OF-BIRTH at offset 30: not a packed decimal digit: "
                           "01 99 6A 10 1F",
                           "7"}
            << QList<bool>{false, true, false};
        // The digits are good, but the last half-byte is D, the minus sign, where the picture 9(8)
        // has no sign. FF FF is -1 in two's complement.
        QTest::newRow("a minus sign on an unsigned number")
            << bytes(kNameBytes + QStringLiteral(" 01 99 60 10 1D FF FF"))
            << QStringList{"\"Your Name\"",
                           "SAMPLE-DATE-OF-BIRTH at offset 30: not an unsigned packed number: "
                           "01 99 60 10 1D",
                           "-1"}
            << QList<bool>{false, true, false};
        // The Sample writes the whole halfword, and publishes that it does.
        QTest::newRow("years of service beyond the picture")
            << bytes(kNameBytes + QStringLiteral(" 01 99 60 10 1F 30 39"))
            << QStringList{"\"Your Name\"", "19960101", "12345"}
            << QList<bool>{false, false, false};
        // Ten bytes cut the name short, so its message lists the bytes that are there. The other
        // two fields would start at 30 and 35, beyond the end, and have no bytes to list.
        QTest::newRow("a record that ends in the name")
            << bytes(kNameBytes).left(10)
            << QStringList{"SAMPLE-NAME at offset 0: the record has 10 of its 37 bytes: "
                           "E8 96 A4 99 40 D5 81 94 85 40",
                           "past the end of the CommArea, which has 10 bytes",
                           "past the end of the CommArea, which has 10 bytes"}
            << QList<bool>{true, true, true};
    }
    void badFieldIsMarkedWithItsMessage() {
        QFETCH(QByteArray, record);
        QFETCH(QStringList, values);
        QFETCH(QList<bool>, bad);
        Form1Fixture window(m_registry);
        // In place before the file is opened, so it sees a box raised by the opening as well as by
        // the field window.
        MessageBoxWatcher boxes;
        open(window, record);
        FieldWindow *fields = showFields(window);
        // Name to YearsService are 0 to 2, so a field is also the index of its expected value and
        // mark.
        for (int field = Name; field <= YearsService; ++field) {
            const QModelIndex value = row(fields, field, FieldModel::Value);
            QCOMPARE(value.data().toString(), values[field]);
            QCOMPARE(value.data(FieldModel::BadRole).toBool(), bad[field]);
            // Compares two truths: a bad value must be red, and a good one must not be.
            QCOMPARE(value.data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red), bad[field]);
            // The reason must reach a screen reader too, while a good value is not repeated in its
            // description.
            QCOMPARE(value.data(Qt::AccessibleDescriptionRole).toString().contains(values[field]),
                     bad[field]);
        }
        // Bad data is reported in the cells alone; opening such a file raises no box.
        QVERIFY(boxes.shown.isEmpty());
    }

    // The window stays open beside Form1 and shows each CommArea as it comes, keeping the
    // field selected.
    void followsTheCommArea() {
        Form1Fixture window(m_registry);
        // Opened before there is a CommArea: the layout's rows are there already, with empty
        // values and bytes, and are not marked as bad.
        FieldWindow *fields = showFields(window);
        QCOMPARE(cell(fields, Name, FieldModel::Value), QString());
        QCOMPARE(cell(fields, Name, FieldModel::Bytes), QString());
        QVERIFY(!row(fields, Name).data(FieldModel::BadRole).toBool());
        // Selected while there are no bytes to mark; the marks must appear when the CommArea
        // arrives. ClearAndSelect with Rows selects the whole row, as selectedRows requires.
        fields->tree()->selectionModel()->setCurrentIndex(row(fields, YearsService),
                                                          QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);

        // The field window has taken the activation, and Form1 needs it back for its clicks and
        // typing. setActiveWindow makes it active for Qt without waiting for the window system.
        window.form.activateWindow();
        QApplication::setActiveWindow(&window.form);
        window.click("cmdBuildComm");
        QCOMPARE(cell(fields, Name, FieldModel::Value), QStringLiteral("\"Your Name\""));
        QCOMPARE(cell(fields, YearsService, FieldModel::Bytes), QStringLiteral("00 00"));
        QCOMPARE(markedBytes(fields), std::pair(35, 37));

        // A second CommArea replaces the first while the selection stays put.
        window.typeInto("txtName", QStringLiteral("Pat"));
        window.typeInto("txtYears", QStringLiteral("300"));
        window.click("cmdBuildComm");
        QCOMPARE(cell(fields, Name, FieldModel::Value), QStringLiteral("\"Pat\""));
        QCOMPARE(cell(fields, YearsService, FieldModel::Value), QStringLiteral("300"));
        // 300 is 1 × 256 + 44, so the halfword is 01 2C, high byte first.
        QCOMPARE(cell(fields, YearsService, FieldModel::Bytes), QStringLiteral("01 2C"));
        QCOMPARE(selectedField(fields), QStringLiteral("SAMPLE-YEARS-SERVICE"));
        QCOMPARE(markedBytes(fields), std::pair(35, 37));
        QVERIFY(fields->isVisible());
        // Asking again while the window is open brings back the same one and makes no second.
        QCOMPARE(showFields(window), fields);
    }

    // end is one past the last byte, as markedBytes returns it: the date's 30 and 5 bytes give 35,
    // where the years begin.
    void selectingAFieldMarksItsBytes_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("end");
        QTest::newRow("the record") << int(Record) << 0 << 37;
        QTest::newRow("name") << int(Name) << 0 << 30;
        QTest::newRow("date of birth") << int(DateOfBirth) << 30 << 35;
        QTest::newRow("years of service") << int(YearsService) << 35 << 37;
    }
    void selectingAFieldMarksItsBytes() {
        QFETCH(int, which);
        QFETCH(int, first);
        QFETCH(int, end);
        Form1Fixture window(m_registry);
        window.click("cmdBuildComm");
        FieldWindow *fields = showFields(window);
        // Opening the window selects no field, so nothing is marked yet.
        QCOMPARE(markedBytes(fields), std::pair(-1, -1));
        fields->tree()->selectionModel()->setCurrentIndex(
            row(fields, which), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(markedBytes(fields), std::pair(first, end));
        // The mark is also told in words, for those who cannot see it.
        QCOMPARE(fields->hexModel()->indexOf(first).data(Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("in the selected field"));
    }

    // The expected field is the smallest row that holds the whole run. Bytes 29 and 30 lie on
    // either side of the border between name and date, so each single byte has its field but the
    // two together have just the record.
    void selectingBytesSelectsTheirField_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("field");
        QTest::newRow("the first byte") << 0 << 0 << QStringLiteral("SAMPLE-NAME");
        QTest::newRow("the name's last byte") << 29 << 29 << QStringLiteral("SAMPLE-NAME");
        QTest::newRow("inside the date, across a row")
            << 31 << 33 << QStringLiteral("SAMPLE-DATE-OF-BIRTH");
        // Anchored at the higher offset, this run must select the same field as the one above.
        QTest::newRow("inside the date, backwards")
            << 33 << 31 << QStringLiteral("SAMPLE-DATE-OF-BIRTH");
        QTest::newRow("the last byte") << 36 << 36 << QStringLiteral("SAMPLE-YEARS-SERVICE");
        QTest::newRow("across two fields") << 29 << 30 << QStringLiteral("SAMPLE-COMMAREA");
        QTest::newRow("every byte") << 0 << 36 << QStringLiteral("SAMPLE-COMMAREA");
    }
    void selectingBytesSelectsTheirField() {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, field);
        Form1Fixture window(m_registry);
        window.click("cmdBuildComm");
        FieldWindow *fields = showFields(window);
        selectBytes(fields, first, last);
        QCOMPARE(selectedField(fields), field);
        // The run of bytes stays selected as it was, and no byte outside it; the field's own
        // bytes are marked.
        for (int offset = 0; offset < 37; ++offset)
            QCOMPARE(fields->hexView()->selectionModel()->isSelected(
                         fields->hexModel()->indexOf(offset)),
                     offset >= std::min(first, last) && offset <= std::max(first, last));
        const FieldReading &reading =
            fields->fieldModel()->reading(fields->tree()->selectionModel()->selectedRows().first());
        // The marks follow the field and not the run: with 29 and 30 selected, the record is the
        // field and bytes 0 to 37 are marked, while the selection still holds two bytes.
        QCOMPARE(markedBytes(fields), std::pair(reading.offset, reading.offset + reading.length));
    }

    void keyboardMovesThroughFieldsAndBytes() {
        Form1Fixture window(m_registry);
        window.click("cmdBuildComm");
        FieldWindow *fields = showFields(window);
        // Focus takes effect in the active window, so the field window is activated before
        // setFocus.
        QApplication::setActiveWindow(fields);
        // Taking the focus, each view makes its first item current without selecting it: the
        // tree its first row's value, which F2 edits.
        fields->tree()->setFocus(Qt::TabFocusReason);
        QCOMPARE(fields->tree()->currentIndex(), row(fields, Record, FieldModel::Value));
        // Down reaches the name because the record's row is already expanded.
        QTest::keyClick(fields->tree(), Qt::Key_Down);
        QCOMPARE(selectedField(fields), QStringLiteral("SAMPLE-NAME"));
        QTest::keyClick(fields->tree(), Qt::Key_Down);
        QCOMPARE(selectedField(fields), QStringLiteral("SAMPLE-DATE-OF-BIRTH"));
        QCOMPARE(markedBytes(fields), std::pair(30, 35));

        // Tab leaves the tree for the hex view and does not step through the tree's cells.
        QTest::keyClick(fields->tree(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), fields->hexView());
        // From byte 0, made current by the focus, to byte 1. That byte is in the name, so the tree
        // goes back from the date to the name.
        QTest::keyClick(fields->hexView(), Qt::Key_Right);
        QCOMPARE(selectedField(fields), QStringLiteral("SAMPLE-NAME"));
        QTest::keyClick(fields->hexView(), Qt::Key_Down);
        QTest::keyClick(fields->hexView(), Qt::Key_Down);
        // Two rows of 16 bytes below byte 1 is 1 + 32 = 33, inside the date's 30 to 34.
        QCOMPARE(fields->hexModel()->offsetOf(fields->hexView()->currentIndex()), 33);
        QCOMPARE(selectedField(fields), QStringLiteral("SAMPLE-DATE-OF-BIRTH"));
        // Shift and the arrows make a run of bytes, here into the next field.
        QTest::keyClick(fields->hexView(), Qt::Key_Right, Qt::ShiftModifier);
        // The run is now 33 to 34, and 34 is the date's last byte, so the field is unchanged.
        QCOMPARE(selectedField(fields), QStringLiteral("SAMPLE-DATE-OF-BIRTH"));
        // Two more steps make the run 33 to 36, which takes in the years, so the record is
        // selected.
        QTest::keyClick(fields->hexView(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(fields->hexView(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(selectedField(fields), QStringLiteral("SAMPLE-COMMAREA"));
        // Four bytes, each selected in the hexadecimal and in the text column.
        QCOMPARE(fields->hexView()->selectionModel()->selectedIndexes().size(), 8);
    }

    // The field window is Form1's own: Quit still ends the program, and Ctrl+W closes it alone.
    void closesWithFormAndByItself() {
        Form1Fixture window(m_registry);
        FieldWindow *fields = showFields(window);
        QApplication::setActiveWindow(fields);
        fields->tree()->setFocus(Qt::OtherFocusReason);
        // Sent to the tree, which has the focus, so the shortcut must work from inside a pane.
        QTest::keyClick(fields->tree(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!fields->isVisible());
        QVERIFY(window.form.isVisible());

        // Closing hid the window and did not destroy it, since the same pointer comes back. It is
        // open again here so that Quit has a second window to deal with.
        QCOMPARE(showFields(window), fields);
        window.form.activateWindow();
        QApplication::setActiveWindow(&window.form);
        window.click("cmdQuit");
        // No window is left open to keep the program running.
        QVERIFY(!window.form.isVisible());
        QVERIFY(!fields->isVisible());
        // topLevelWindows lists hidden windows too, hence the check on each; the title names the
        // one that stayed open.
        for (const QWindow *open : QGuiApplication::topLevelWindows())
            QVERIFY2(!open->isVisible(), qPrintable(open->title()));
    }

    // A layout that cannot be had leaves the CommArea line without fields and says why in
    // the field window; the round trip goes on.
    void copybookThatCannotBeRead_data() {
        QTest::addColumn<QString>("copybook");
        QTest::addColumn<QString>("problem");
        // The picture stands on the second line, and the message starts with the copybook's name
        // and that line number.
        QTest::newRow("a picture with two signs")
            << QStringLiteral("       01  REC.\n           05  A PIC SS9.\n")
            << QStringLiteral("Copybook:2:");
        // An asterisk in column 7 makes the line a comment, so no record is left. No line is at
        // fault, and the expected start has no number.
        QTest::newRow("no record")
            << QStringLiteral("      * nothing but a comment\n") << QStringLiteral("Copybook:");
    }
    void copybookThatCannotBeRead() {
        QFETCH(QString, copybook);
        QFETCH(QString, problem);
        automation::Registry registry = realComponents();
        // The lambda keeps its own copy of the text, so each object that the registry makes gets
        // it. A registry local to this test leaves m_registry as it is for the others.
        registry.add(QStringLiteral("MoxBOS.Sample"),
                     [copybook] { return std::make_unique<SampleWithCopybook>(copybook); });
        Form1Fixture window(registry);
        window.click("cmdBuildComm");
        // What the CommArea line would say of its fields is empty, and not an error text.
        QCOMPARE(window.control("lblCommAreaContent")->toolTip(), QString());
        FieldWindow *fields = showFields(window);
        const auto *shown = fields->findChild<QLabel *>(QStringLiteral("layoutProblem"));
        QVERIFY(shown && shown->isVisible());
        QVERIFY2(shown->text().startsWith(problem), qPrintable(shown->text()));
        // Without a layout there are no rows, but the hex view needs none and still shows the
        // whole record.
        QCOMPARE(fields->fieldModel()->rowCount(), 0);
        QCOMPARE(fields->hexModel()->bytes(), bytes(kDefaultBytes));
        window.form.activateWindow();
        QApplication::setActiveWindow(&window.form);
        // The object reads the CommArea by its own code, so the copybook's failure does not reach
        // it.
        window.click("cmdBuildBO");
        QCOMPARE(window.caption("lblBO2Content"), QStringLiteral("Your Name | 01 Jan 1996 | 0"));
    }

    // What a screen reader reads out for each cell: its column and what it shows.
    void everyCellHasAnAccessibleName() {
        Form1Fixture window(m_registry);
        window.click("cmdBuildComm");
        FieldWindow *fields = showFields(window);
        // A cell's text is its column's heading, a colon and the content, so that it makes sense
        // when read out alone.
        QCOMPARE(row(fields, DateOfBirth, FieldModel::Offset).data(Qt::AccessibleTextRole),
                 QStringLiteral("Offset: 30"));
        // The record's row has no value; it says "none" rather than end after the colon.
        QCOMPARE(row(fields, Record, FieldModel::Value).data(Qt::AccessibleTextRole),
                 QStringLiteral("Value: none"));
        QCOMPARE(fields->hexModel()->indexOf(30).data(Qt::AccessibleTextRole),
                 QStringLiteral("Byte 30: 01"));

        QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(fields->tree());
        QVERIFY(tree && tree->tableInterface());
        // Collapsed children are not counted as rows, so the tree is expanded first: the record
        // and its three fields make four.
        fields->tree()->expandAll();
        const int rows = tree->tableInterface()->rowCount();
        QCOMPARE(rows, 4);
        for (int at = 0; at < rows; ++at) {
            for (int column = 0; column < FieldModel::ColumnCount; ++column) {
                // Goes through the accessibility interface and not the model, and so covers what
                // the view hands on to a screen reader.
                QAccessibleInterface *item = tree->tableInterface()->cellAt(at, column);
                QVERIFY(item);
                const QString name = item->text(QAccessible::Name);
                QVERIFY2(
                    name.startsWith(
                        fields->fieldModel()->headerData(column, Qt::Horizontal).toString() + u':'),
                    qPrintable(name));
            }
        }
        QAccessibleInterface *hex = QAccessible::queryAccessibleInterface(fields->hexView());
        QVERIFY(hex && hex->tableInterface());
        for (int offset = 0; offset < 37; ++offset) {
            // The table is addressed by row and column: with 16 bytes to a row, offset 30 is row
            // 1, column 14.
            QAccessibleInterface *byte = hex->tableInterface()->cellAt(
                offset / HexModel::kBytesPerRow, offset % HexModel::kBytesPerRow);
            QVERIFY(byte);
            QVERIFY2(
                byte->text(QAccessible::Name).startsWith(QStringLiteral("Byte %1: ").arg(offset)),
                qPrintable(byte->text(QAccessible::Name)));
        }
    }
};

// Makes the application object and runs the private slots as tests. The moc output is included
// after it because the classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(TestCommAreaFields)
#include "test_commarea_fields.moc"
