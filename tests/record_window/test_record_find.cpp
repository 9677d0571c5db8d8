// SPDX-License-Identifier: MIT
#include "record_window_fixture.h"

#include "record_window/filter_bar.h"
#include "record_window/find_bar.h"
#include "record_window/record_finder.h"
#include "support/descriptor_words.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

// Drives the record window through its find and filter bars, mostly by key events, and reads the
// results back from the status labels, the record table and the field tree. The helpers below hold
// the shared steps: open a bar by its shortcut, type, press Return, wait for the scan to end. The
// window tests build a new fixture on every run, so no query or filter carries over from one row
// to the next. The last test leaves the window out and checks the reading of records in order
// directly on a record file. Records count from 1 in the texts and table headers and from 0 in
// currentRecord() and the record file.
const QString kHolder = QStringLiteral("LEDGER-ENTRY.LEDGER-HOLDER");
const QString kAccount = QStringLiteral("LEDGER-ENTRY.LEDGER-ACCOUNT");
const QString kBalance = QStringLiteral("LEDGER-ENTRY.LEDGER-BALANCE");
const QString kPostings = QStringLiteral("LEDGER-ENTRY.LEDGER-POSTINGS");
const QString kBranch = QStringLiteral("LEDGER-ENTRY.LEDGER-BRANCH");

// A label that is missing or hidden gives an empty string, so comparing with QString() checks that
// nothing is said. Visibility needs the window shown, so tests call showWindow() before they read
// a status.
QString statusText(const FieldWindow &window, const char *name) {
    auto *label = window.findChild<QLabel *>(QLatin1StringView(name));
    return label && label->isVisible() ? label->text() : QString();
}

// Letters beyond ASCII come as a keyboard layout gives them: text with no key code.
void type(QWidget *widget, const QString &text) {
    for (const QChar letter : text) {
        // keyClick with a char works out the key code from an ASCII character. A letter such as ≠
        // (U+2260) has no such code and would be lost in toLatin1(), so it goes the other way.
        if (letter.unicode() < 0x80) {
            QTest::keyClick(widget, letter.toLatin1());
            continue;
        }
        // The line edit inserts the event's text, not its key code, so Key_unknown is enough. The
        // release follows to make a whole keystroke.
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(letter), {});
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(letter), {});
    }
}

// Waits by running the event loop, which lets results queued for the window arrive. With no scan
// running it returns true at once; after 20 seconds of scanning it returns false and the caller's
// check fails.
bool scanEnded(const FieldWindow &window) {
    return QTest::qWaitFor([&] { return !window.finder()->isScanning(); }, 20000);
}

// Ctrl+F, the query typed and chosen, and Enter, as a user does.
bool findByKeys(RecordWindowFixture &fixture, const QString &text, int kind, const QString &field) {
    FieldWindow &window = *fixture.window;
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    FindBar *bar = window.finder()->findBar();
    // The keys below are sent straight to the box, so they would arrive even if the shortcut had
    // not given it the focus. This check is what proves that a user's typing would land there.
    if (!bar->isVisible() || QApplication::focusWidget() != bar->box())
        return false;
    bar->kind()->setCurrentIndex(kind);
    // findData gives -1 for a field not in the list; raised to 0, it picks the first entry instead
    // of clearing the choice. Rows that search every field pass an empty field.
    bar->field()->setCurrentIndex(std::max(0, bar->field()->findData(field)));
    // The box is not cleared here, so call this helper while the find box is still empty.
    type(bar->box(), text);
    QTest::keyClick(bar->box(), Qt::Key_Return);
    return scanEnded(window);
}

// The filter's counterpart of findByKeys. True means only that the bar opened and no scan is left
// running; whether the conditions were accepted must be read from filterStatus.
bool filterByKeys(FieldWindow &window, const QString &conditions) {
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    FilterBar *bar = window.finder()->filterBar();
    if (!bar->isVisible() || QApplication::focusWidget() != bar->box())
        return false;
    // Typing replaces the selection, so conditions left from an earlier filter do not run into the
    // new ones.
    bar->box()->selectAll();
    type(bar->box(), conditions);
    QTest::keyClick(bar->box(), Qt::Key_Return);
    return scanEnded(window);
}

// The record numbers the table shows, from 1.
QList<int> shownRecords(const FieldWindow &window) {
    // Taken from the vertical headers because under a filter the row is no longer the record: with
    // records 1 and 3 shown, row 1 carries the number 3.
    QList<int> numbers;
    const QAbstractItemModel *model = window.recordView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        numbers << model->headerData(row, Qt::Vertical).toInt();
    return numbers;
}

// selectedRows() gives only rows selected across all their columns. With none, the path is empty;
// with several, the first one given counts.
QString selectedPath(const FieldWindow &window) {
    const QModelIndexList rows = window.tree()->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : window.fieldModel()->reading(rows.front()).path;
}

} // namespace

// Find and filter over the records of a file: what each finds, the keys that go from hit to
// hit, and what the status bar says.
class TestRecordFind : public QObject {
    Q_OBJECT

private slots:
    // The ledger's three records: ANNE ONEIL, BO CHEN and CARLA DIAZ, balances -1499.75,
    // -499.50 and 500.75, postings 7, 14 and 21, branches 101 to 103.
    void find_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind"); // as the bar lists them: text, number, hex bytes
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("record"); // from 1; 0 for none
        QTest::addColumn<QString>("hitField");
        // A fragment that the status must contain, not the whole text.
        QTest::addColumn<QString>("said");
        QTest::newRow("text in every field")
            << QStringLiteral("CHEN") << 0 << QString() << 2 << kHolder
            << QStringLiteral("Found text \"CHEN\" in record 2, LEDGER-HOLDER");
        QTest::newRow("text in its field") << QStringLiteral("DIAZ") << 0 << kHolder << 3 << kHolder
                                           << QStringLiteral("in record 3");
        QTest::newRow("text in another field")
            << QStringLiteral("DIAZ") << 0 << kAccount << 0 << QString()
            << QStringLiteral("Not found: text \"DIAZ\"");
        // Finding is case-sensitive: the same letters in capitals hit record 2 in the first row.
        QTest::newRow("text in the case given")
            << QStringLiteral("chen") << 0 << QString() << 0 << QString()
            << QStringLiteral("Not found: text \"chen\"");
        QTest::newRow("number in every field") << QStringLiteral("21") << 1 << QString() << 3
                                               << kPostings << QStringLiteral("number 21");
        // Compared as a value, not as digits: -499.500 finds the balance -499.50 in spite of the
        // extra zero.
        QTest::newRow("packed number by value") << QStringLiteral("-499.500") << 1 << kBalance << 2
                                                << kBalance << QStringLiteral("record 2");
        QTest::newRow("binary number")
            << QStringLiteral("103") << 1 << kBranch << 3 << kBranch << QStringLiteral("record 3");
        QTest::newRow("number in no record") << QStringLiteral("22") << 1 << QString() << 0
                                             << QString() << QStringLiteral("Not found");
        QTest::newRow("not a number") << QStringLiteral("12x") << 1 << kBalance << 0 << QString()
                                      << QStringLiteral("Cannot find: LEDGER-BALANCE is a number");
        // 43 41 52 are the ASCII codes of CAR, which begins the holder of record 3. A later row
        // gives the same bytes without blanks, so both spellings are taken.
        QTest::newRow("hex bytes anywhere")
            << QStringLiteral("43 41 52") << 2 << QString() << 3 << kHolder
            << QStringLiteral("Found bytes 43 41 52 in record 3, LEDGER-HOLDER");
        // Hex 0066 is 102, the branch of record 2, stored with its high byte first.
        QTest::newRow("hex bytes of a binary field")
            << QStringLiteral("0066") << 2 << kBranch << 2 << kBranch << QStringLiteral("record 2");
        QTest::newRow("hex bytes not in the field")
            << QStringLiteral("434152") << 2 << kAccount << 0 << QString()
            << QStringLiteral("Not found");
        // Three digits make no whole number of bytes, so the query is refused before any search;
        // the status begins "Cannot find", not "Not found".
        QTest::newRow("odd hex digits") << QStringLiteral("C1C") << 2 << QString() << 0 << QString()
                                        << QStringLiteral("Cannot find: 'C1C'");
    }
    void find() {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(int, record);
        QFETCH(QString, hitField);
        QFETCH(QString, said);
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        QVERIFY(fixture.showWindow());
        QVERIFY(findByKeys(fixture, text, kind, field));
        QVERIFY2(statusText(*fixture.window, "findStatus").contains(said),
                 qPrintable(statusText(*fixture.window, "findStatus")));
        // A find without a hit must leave the window on the record it opened with, record 1.
        const int shown = record == 0 ? 1 : record;
        QCOMPARE(fixture.window->currentRecord(), shown - 1);
        QCOMPARE(statusText(*fixture.window, "recordStatus"),
                 QStringLiteral("Record %1 of 3").arg(shown));
        if (record != 0)
            QCOMPARE(selectedPath(*fixture.window), hitField);
    }

    // "A" in the holder: records 1 and 3. F3 and Shift+F3 go on from the record shown, with
    // the box open or closed, wrapping at either end and saying so.
    void nextAndPrevious_data() {
        QTest::addColumn<bool>("boxOpen");
        QTest::addColumn<QString>("start");     // the record shown first
        QTest::addColumn<QStringList>("steps"); // key, record, and what is said of wrapping
        // Hits are records 1 and 3. From 1, F3 goes to 3, and again wraps to the start and 1;
        // Shift+F3 then wraps to the end and 3, and again goes back to 1. A dash means that no
        // wrapping may be reported.
        const QStringList steps = {QStringLiteral("F3 3 -"), QStringLiteral("F3 1 start"),
                                   QStringLiteral("S-F3 3 end"), QStringLiteral("S-F3 1 -")};
        QTest::newRow("box open") << true << QStringLiteral("1") << steps;
        QTest::newRow("box closed") << false << QStringLiteral("1") << steps;
        // Record 2 lies between the hits. Shift+F3 reaches 1 without wrapping, which shows that
        // the search goes on from the record shown and not from the last hit; that was record 1,
        // and from there it would wrap.
        QTest::newRow("from a record with no hit")
            << false << QStringLiteral("2")
            << QStringList{QStringLiteral("S-F3 1 -"), QStringLiteral("S-F3 3 end")};
    }
    void nextAndPrevious() {
        QFETCH(bool, boxOpen);
        QFETCH(QString, start);
        QFETCH(QStringList, steps);
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        QVERIFY(fixture.showWindow());
        FieldWindow &window = *fixture.window;
        QVERIFY(findByKeys(fixture, QStringLiteral("A"), 0, kHolder));
        QCOMPARE(window.currentRecord(), 0);
        if (!boxOpen) {
            QTest::keyClick(window.finder()->findBar()->box(), Qt::Key_Escape);
            QVERIFY(!window.finder()->findBar()->isVisible());
        }
        // goToRecord() takes the number from 1, unlike currentRecord(), which gives 0 for the
        // first record.
        window.goToRecord(start.toInt());
        for (const QString &step : steps) {
            const QStringList parts = step.split(u' ');
            // The focus is looked up anew for each step, since closing the box or moving to a hit
            // can shift it. The window itself takes the key when no widget has the focus.
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
            QTest::keyClick(target, Qt::Key_F3,
                            parts[0] == u"S-F3" ? Qt::ShiftModifier : Qt::NoModifier);
            QVERIFY(scanEnded(window));
            QCOMPARE(window.currentRecord(), parts[1].toInt() - 1);
            const QString said = statusText(window, "findStatus");
            // Checked both ways: wrapping must be reported when it happens and must not be when it
            // does not.
            QCOMPARE(said.contains(QStringLiteral("wrapped")), parts[2] != u"-");
            if (parts[2] != u"-")
                QVERIFY2(said.contains(QStringLiteral("wrapped to the %1").arg(parts[2])),
                         qPrintable(said));
            QCOMPARE(statusText(window, "recordStatus"),
                     QStringLiteral("Record %1 of 3").arg(parts[1]));
            // F3 must neither open a closed box nor close an open one.
            QCOMPARE(window.finder()->findBar()->isVisible(), boxOpen);
        }
    }

    // Esc in the find box closes the box, and only the box.
    void escapeClosesTheBoxOnly() {
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        QVERIFY(fixture.showWindow());
        QTest::keyClick(fixture.window.get(), Qt::Key_F, Qt::ControlModifier);
        FindBar *bar = fixture.window->finder()->findBar();
        QVERIFY(bar->isVisible());
        QTest::keyClick(bar->box(), Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
        QVERIFY(fixture.window->isVisible());
    }

    void filter_data() {
        QTest::addColumn<QString>("conditions");
        QTest::addColumn<QList<int>>("records");
        QTest::addColumn<QString>("said");
        // The expected status follows from the list, so the two cannot disagree: {1, 3} gives "2
        // of 3 records" and an empty list "0 of 3 records".
        const auto row = [](const char *name, const QString &conditions, QList<int> records) {
            QTest::newRow(name) << conditions << records
                                << QStringLiteral("%1 of 3 records").arg(records.size());
        };
        row("text equal", QStringLiteral("LEDGER-HOLDER = \"BO CHEN\""), {2});
        // Blanks at the end of the value do not count in the comparison.
        row("text equal, blanks given", QStringLiteral("LEDGER-HOLDER = \"BO CHEN  \""), {2});
        row("text not equal", QStringLiteral("LEDGER-HOLDER ≠ \"BO CHEN\""), {1, 3});
        // The value needs no quotes when it is one word. BO CHEN is longer than BO and so sorts
        // after it, which leaves record 1 alone.
        row("text less", QStringLiteral("LEDGER-HOLDER < BO"), {1});
        row("text contains", QStringLiteral("LEDGER-HOLDER contains A"), {1, 3});
        // Strictly less: -1499.75 qualifies, while record 2 holds -499.50, equal to the limit, and
        // stays out.
        row("packed less", QStringLiteral("LEDGER-BALANCE < -499.5"), {1});
        row("packed greater", QStringLiteral("LEDGER-BALANCE > -500"), {2, 3});
        row("binary equal", QStringLiteral("LEDGER-BRANCH = 102"), {2});
        row("binary not equal", QStringLiteral("LEDGER-BRANCH != 102"), {1, 3});
        // No blanks are needed around the operator. Record 2 holds exactly 14 and is not greater.
        row("zoned greater", QStringLiteral("LEDGER-POSTINGS>14"), {3});
        // The subscript picks one entry of the table, and the qualified name tells this LEDGER-DAY
        // from the other field so called; the bare name is refused further down.
        row("in a table", QStringLiteral("LEDGER-RECENT(2).LEDGER-DAY = 20240122"), {2});
        // Postings above 7 leave records 2 and 3, an A in the holder leaves 3, and its branch 103
        // passes the last condition.
        row("joined by and",
            QStringLiteral("LEDGER-POSTINGS > 7 and LEDGER-HOLDER contains A and "
                           "LEDGER-BRANCH <> 101"),
            {3});
        row("none met", QStringLiteral("LEDGER-BALANCE > 1000"), {});
        // Refused conditions filter nothing: all three records stay and the status gives the
        // reason.
        const auto refused = [](const char *name, const QString &conditions, const char *why) {
            QTest::newRow(name) << conditions << QList<int>{1, 2, 3}
                                << QStringLiteral("Not filtered: ") + QLatin1StringView(why);
        };
        refused("no such field", QStringLiteral("NOSUCH = 1"), "there is no field NOSUCH");
        refused("a name of two fields", QStringLiteral("LEDGER-DAY = 1"),
                "LEDGER-DAY names 2 fields");
        refused("not a number", QStringLiteral("LEDGER-BALANCE = abc"),
                "LEDGER-BALANCE is a number");
        refused("no operator", QStringLiteral("LEDGER-HOLDER like x"),
                "after LEDGER-HOLDER comes one of");
        refused("no value", QStringLiteral("LEDGER-HOLDER ="), "after LEDGER-HOLDER = comes");
        refused("joined by or", QStringLiteral("LEDGER-HOLDER = A or LEDGER-BRANCH = 1"),
                "conditions are joined by and, not by or");
        refused("a quote left open", QStringLiteral("LEDGER-HOLDER = \"BO"),
                "a quote is not closed");
    }
    void filter() {
        QFETCH(QString, conditions);
        QFETCH(QList<int>, records);
        QFETCH(QString, said);
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        QVERIFY(fixture.showWindow());
        FieldWindow &window = *fixture.window;
        QVERIFY(filterByKeys(window, conditions));
        // Only the beginning is compared, as a refusal may go on after the part given in the row.
        QVERIFY2(statusText(window, "filterStatus").startsWith(said),
                 qPrintable(statusText(window, "filterStatus")));
        QCOMPARE(shownRecords(window), records);
        // Filtering moves the window to the first record that passes. With none left there is no
        // such record, so the check is skipped.
        if (!records.isEmpty())
            QCOMPARE(window.currentRecord(), records.front() - 1);
        // A find keeps to the records shown.
        QVERIFY(findByKeys(fixture, QStringLiteral("ACC"), 0, kAccount));
        if (!records.isEmpty())
            QCOMPARE(window.currentRecord(), records.front() - 1);
        // Cleared, every record shows again, and the status says no filter.
        QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        // Return on an empty box removes the filter. No wait follows, so the full table must be
        // back as soon as the key has been handled.
        QTest::keyClick(window.finder()->filterBar()->box(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window.finder()->filterBar()->box(), Qt::Key_Delete);
        QTest::keyClick(window.finder()->filterBar()->box(), Qt::Key_Return);
        QCOMPARE(shownRecords(window), (QList<int>{1, 2, 3}));
        QCOMPARE(statusText(window, "filterStatus"), QString());
        // Only the seven characters of "Record " are compared, because the number that follows
        // depends on the row.
        QCOMPARE(statusText(window, "recordStatus").left(7), QStringLiteral("Record "));
    }

    // A record whose field does not read, or whose framing is broken, meets no condition, not
    // even ≠, and the scan goes on past it; in every framing.
    void filterPassesOverBadRecords_data() {
        QTest::addColumn<int>("framing");
        QTest::newRow("fixed") << int(RecordFile::Framing::Fixed);
        QTest::newRow("RDW") << int(RecordFile::Framing::Rdw);
        QTest::newRow("VB") << int(RecordFile::Framing::Vb);
    }
    void filterPassesOverBadRecords() {
        QFETCH(int, framing);
        RecordWindowFixture fixture;
        const QByteArray ledger = RecordWindowFixture::contents(fixture.ledgerPath());
        const int length = RecordWindowFixture::kLedgerLength;
        QList<QByteArray> records;
        for (int at = 0; at < 3; ++at)
            records << ledger.mid(at * length, length);
        QByteArray bad = records[1];
        // Packed decimal keeps a digit in each half byte, and neither A nor B is a digit, so the
        // field cannot be read while the record keeps its length and framing.
        bad.replace(30, 5, QByteArray(5, '\xAB')); // the balance: no packed number
        // The file then holds sound record 1, the bad one, sound 2 and 3, and a copy of sound 2 at
        // the end, since index 2 now means the former second record.
        records.insert(1, bad);
        records << records[2]; // a fourth sound one after the bad
        QByteArray bytes;
        for (const QByteArray &record : records)
            bytes +=
                framing == int(RecordFile::Framing::Fixed) ? record : descriptor_words::rdw(record);
        // All the records go into a single block, each still with its own descriptor word.
        if (framing == int(RecordFile::Framing::Vb))
            bytes = descriptor_words::block(bytes);
        // Framing broken at the end: a few bytes that are no record.
        bytes += QByteArray(framing == int(RecordFile::Framing::Fixed) ? 9 : 3, '\x01');
        const QString path = fixture.file(QStringLiteral("bad.dat"), bytes);
        QVERIFY(fixture.window->openCopybook(RecordWindowFixture::corpus("ledger_entry.cpy"),
                                             RecordWindowFixture::gnucobol()));
        QVERIFY(fixture.window->openRecords(path, RecordFile::Framing(framing), length));
        QVERIFY(fixture.showWindow());
        // Five whole records and the broken tail, which counts as a record of its own.
        QCOMPARE(fixture.window->recordFile()->count(), 6);
        QVERIFY(filterByKeys(*fixture.window, QStringLiteral("LEDGER-BALANCE ≠ 1")));
        // Record 2 has the unreadable balance and record 6 the broken framing. The sound ones
        // after record 2 prove that the scan did not stop there.
        QCOMPARE(shownRecords(*fixture.window), (QList<int>{1, 3, 4, 5}));
        QVERIFY(statusText(*fixture.window, "filterStatus").startsWith(u"4 of 6 records"));
    }

    // A scan still running when its file goes stops, and nothing it found reaches the next.
    void scanStopsWithItsFile_data() {
        QTest::addColumn<QString>("then");
        QTest::newRow("another file opened") << QStringLiteral("open");
        QTest::newRow("another copybook opened") << QStringLiteral("copybook");
        QTest::newRow("the window closed") << QStringLiteral("close");
    }
    void scanStopsWithItsFile() {
        QFETCH(QString, then);
        RecordWindowFixture fixture;
        const QByteArray ledger = RecordWindowFixture::contents(fixture.ledgerPath());
        // Many records, the hit in the last only.
        QByteArray many = ledger.left(RecordWindowFixture::kLedgerLength).repeated(200000);
        // Adds the ledger's third record, the only one to match either query below. With 200000
        // copies of the first before it, the scans have a long way to go before a hit.
        many += ledger.mid(2 * RecordWindowFixture::kLedgerLength);
        const QString big = fixture.file(QStringLiteral("many.dat"), many);
        QVERIFY(fixture.window->openCopybook(RecordWindowFixture::corpus("ledger_entry.cpy"),
                                             RecordWindowFixture::gnucobol()));
        QVERIFY(fixture.window->openRecords(big, RecordFile::Framing::Fixed,
                                            RecordWindowFixture::kLedgerLength));
        QVERIFY(fixture.showWindow());
        FieldWindow &window = *fixture.window;
        // Called directly and not through the key helpers, because those wait until the scan has
        // ended.
        window.finder()->openFind();
        window.finder()->findBar()->box()->setText(QStringLiteral("CARLA"));
        window.finder()->findNext();
        window.finder()->filterBar()->box()->setText(QStringLiteral("LEDGER-BRANCH = 103"));
        window.finder()->applyFilter();
        // Guards the test itself: had the scans already ended, the checks below would prove
        // nothing.
        QVERIFY(window.finder()->isScanning());
        if (then == u"open") {
            QVERIFY(fixture.window->openRecords(fixture.ledgerPath(), RecordFile::Framing::Fixed,
                                                RecordWindowFixture::kLedgerLength));
        } else if (then == u"copybook") {
            QVERIFY(window.openCopybook(RecordWindowFixture::corpus("ledger_entry.cpy"),
                                        RecordWindowFixture::gnucobol()));
        } else {
            // Destroys the window in mid-scan; the test passes if that goes through without a
            // crash. The reference above is dangling from here on, hence the return.
            fixture.window.reset();
            return;
        }
        // No waiting here: the scan must have stopped by the time the open call returns.
        QVERIFY(!window.finder()->isScanning());
        // Gives any result still queued from the old scan its chance to arrive, so that it would
        // show in the checks that follow.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(window.currentRecord(), 0);
        QCOMPARE(statusText(window, "findStatus"), QString());
        QCOMPARE(statusText(window, "filterStatus"), QString());
        // As many rows as records, so no filter was carried over.
        QCOMPARE(window.recordView()->model()->rowCount(), int(window.recordFile()->count()));
    }

    // Read in order from any record on, each record is the one record() gives, broken ones
    // passed over; in every framing, across the marks the index keeps; and in the order the
    // user gave, records moved and added.
    void recordsReadInOrder_data() {
        QTest::addColumn<int>("framing");
        QTest::addColumn<int>("first");
        QTest::addColumn<bool>("arranged");
        // Two orders, six starting points and three framings make 36 rows.
        for (const bool arranged : {false, true})
            for (const int first : {0, 1, 63, 64, 65, 190}) {
                const char *order = arranged ? ", arranged" : "";
                QTest::addRow("fixed from %d%s", first, order)
                    << int(RecordFile::Framing::Fixed) << first << arranged;
                QTest::addRow("RDW from %d%s", first, order)
                    << int(RecordFile::Framing::Rdw) << first << arranged;
                QTest::addRow("VB from %d%s", first, order)
                    << int(RecordFile::Framing::Vb) << first << arranged;
            }
    }
    void recordsReadInOrder() {
        QFETCH(int, framing);
        QFETCH(int, first);
        QFETCH(bool, arranged);
        const auto kind = RecordFile::Framing(framing);
        QTemporaryDir folder;
        QByteArray bytes;
        QByteArray block;
        for (int at = 0; at < 200; ++at) {
            if (kind == RecordFile::Framing::Fixed) {
                // Padded with dots to the eight bytes given to RecordFile::open below as the
                // record length: 12 becomes "12......".
                bytes += QByteArray::number(at).leftJustified(8, '.', true);
                continue;
            }
            // Lengths vary, so a position cannot be had by multiplying: 12 % 7 + 1 is 6, and
            // record 12 is "12" six times, twelve bytes.
            const QByteArray record = QByteArray::number(at).repeated(at % 7 + 1);
            if (kind == RecordFile::Framing::Rdw) {
                bytes += descriptor_words::rdw(record);
                continue;
            }
            // In a VB file a broken record spoils the rest of its block only.
            block += at == 100 ? descriptor_words::word(2) : descriptor_words::rdw(record);
            // The second condition writes out the last block, which holds only records 198 and
            // 199.
            if (at % 9 == 8 || at == 199) {
                bytes += descriptor_words::block(block);
                block.clear();
            }
        }
        bytes += "xyz"; // no record: broken framing at the end
        QFile out(folder.filePath(QStringLiteral("records.dat")));
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        // Closing flushes the buffered bytes, which must be on disk before the file is opened
        // again by name.
        out.close();
        QString error;
        const auto file = RecordFile::open(out.fileName(), kind, 8, &error);
        QVERIFY2(file, qPrintable(error));
        // An edit is read as edited.
        QByteArray edited = file->record(first);
        // The length stays the same, so the edit suits fixed records too.
        edited[0] = '!';
        QVERIFY(file->replace(first, edited));
        if (arranged) {
            // Moves three records ahead of the edited one, then puts a new one among them. With
            // first at 0, the order 0 1 2 3 4 5 becomes 2 3 4 0 1 5 and then 2 new 3 4 0 1 5. The
            // new record has eight bytes, to fit the fixed length.
            const RecordFile::Runs moved = file->take(first + 2, 3);
            file->insert(first, moved);
            file->insert(first + 1, file->add({QByteArray("ADDED...")}));
        }
        QList<qint64> expected;
        for (qint64 at = first; at < file->count(); ++at)
            if (file->framingError(at).isEmpty())
                expected << at;
        // Makes sure that at least one broken record lies in the range; the tail provides it from
        // every starting point.
        QVERIFY(expected.size() < file->count() - first);
        // Taken after the edit and the moves, so it has to reflect them although nothing was
        // saved.
        const auto reader = file->snapshot();
        QCOMPARE(reader->count(), file->count());
        QList<qint64> visited;
        // A record whose bytes differ is logged and left out of the list, so the comparison below
        // fails with its index in the log. Returning true asks for the next record.
        QVERIFY(reader->forEachRecord(first, file->count(), [&](qint64 index, QByteArrayView b) {
            if (b != file->record(index))
                qWarning("record %lld differs", static_cast<long long>(index));
            else
                visited << index;
            return true;
        }));
        // One comparison covers order, gaps, repeats and broken records let through.
        QCOMPARE(visited, expected);
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRecordFind)
#include "test_record_find.moc"
