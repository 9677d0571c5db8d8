// SPDX-License-Identifier: MIT
#include "record_window_fixture.h"

#include "record_window/compare_actions.h"
#include "record_window/compare_pane_model.h"
#include "record_window/compare_window.h"
#include "support/descriptor_words.h"

#include <QAction>
#include <QInputDialog>
#include <QLabel>
#include <QTableView>

#include <set>

namespace {

// Where the ledger's fields lie in its 74 bytes.
constexpr int kHolderAt = 10;
// Last byte of the packed balance, whose low half holds the sign; the postings start in the next
// byte.
constexpr int kBalanceSignAt = 34;
constexpr int kPostingsAt = 35;
// Four bytes remain from here to the end of the record, so a record cut to 66 bytes loses the
// whole filler.
constexpr int kFillerAt = 70;

const QString kAccount = QStringLiteral("LEDGER-ACCOUNT");
const QString kHolder = QStringLiteral("LEDGER-HOLDER");
const QString kBalance = QStringLiteral("LEDGER-BALANCE");
const QString kPostings = QStringLiteral("LEDGER-POSTINGS");
const QString kFiller = QStringLiteral("FILLER");
// walk() compares the window's search status with this exact text to know that it has reached the
// end.
const QString kNoneAfter = QStringLiteral("No difference after this one");
const QString kNoneBefore = QStringLiteral("No difference before this one");
// The subscript counts from 1, so this is the second entry of the table.
const QString kSecondAmount = QStringLiteral("LEDGER-RECENT(2).LEDGER-AMOUNT");

// A place Next Difference stops at: a record, from 1, and its field; none for a record that
// only one file holds.
struct Stop {
    // walk() puts -1 here when a search does not end, a number no real record has.
    int record;
    QString field;
    bool operator==(const Stop &) const = default;
};
using Stops = QList<Stop>;

// What is done to the ledger's records to make file B.
enum class Change {
    None,
    Holder,
    TwoRecords,
    SignNibble,
    RecordMore,
    RecordFewer,
    Shorter,
    Partial
};

// Works on its own copy, so the caller's records stay as file A needs them. Indexes here count
// from 0 while a Stop counts from 1: records[2] is record 3. The cases that index need that many
// records in the list; compareFiles checks for three first.
QList<QByteArray> changed(QList<QByteArray> records, Change change) {
    switch (change) {
    case Change::None:
        break;
    case Change::Holder:
        // Overwrites the first letter of the holder in the second record, so one field of one
        // record differs.
        records[1][kHolderAt] = 'P';
        break;
    case Change::TwoRecords:
        // Two fields of the first record and one of the third, with the second left alike, so a
        // walk has to step within a record and also pass over one that matches.
        records[0][0] = 'Z';
        records[0][kPostingsAt] = '9';
        records[2][kFillerAt] = 'X';
        break;
    case Change::SignNibble:
        // A positive packed sign C as F: the value reads alike, the bytes do not.
        records[2][kBalanceSignAt] = char((records[2][kBalanceSignAt] & 0xF0) | 0x0F);
        break;
    case Change::RecordMore:
        records << records.front();
        break;
    case Change::RecordFewer:
        records.removeLast();
        break;
    case Change::Shorter:
        // Cuts 8 of the 74 bytes: the filler's four and the four before them, which belong to the
        // second amount. Those two fields are the stops the test expects.
        records[1].truncate(66);
        break;
    case Change::Partial:
        // Ten bytes make less than one record of 74, so in fixed framing file B ends partway
        // through a fourth record.
        records << records.front().left(10);
        break;
    }
    return records;
}

// Joins the records into the bytes of one file. Fixed framing adds nothing between them, so there
// a record of another length would shift those after it; with any other framing, each record gets
// a descriptor word in front.
QByteArray framed(const QList<QByteArray> &records, RecordFile::Framing framing) {
    QByteArray bytes;
    for (const QByteArray &record : records)
        bytes += framing == RecordFile::Framing::Fixed ? record : descriptor_words::rdw(record);
    return bytes;
}

// Cuts a fixed-length file into its records. A tail shorter than a record is dropped, and a file
// that is empty or cannot be read gives an empty list, on which front() must not be called.
QList<QByteArray> ledgerRecords(const QString &path) {
    const QByteArray bytes = RecordWindowFixture::contents(path);
    QList<QByteArray> records;
    for (qsizetype at = 0; at + RecordWindowFixture::kLedgerLength <= bytes.size();
         at += RecordWindowFixture::kLedgerLength)
        records << bytes.mid(at, RecordWindowFixture::kLedgerLength);
    return records;
}

// Runs the event loop until the compare ends, for up to 20 seconds; false means that it was still
// running then.
bool settled(CompareWindow &compare) {
    return QTest::qWaitFor([&] { return !compare.isComparing(); }, 20000);
}

// Waits for the window to be exposed, then makes it active with the focus in pane A, because
// walk() sends its keys to that pane. False when either wait times out.
bool shown(CompareWindow &compare) {
    if (!QTest::qWaitForWindowExposed(&compare))
        return false;
    QApplication::setActiveWindow(&compare);
    compare.pane(RecordPair::Side::A)->setFocus(Qt::OtherFocusReason);
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == &compare; });
}

// Where both panes stand: the record and the field of their current row.
Stop standing(const CompareWindow &compare) {
    // With no current row the field stays empty, which equals the Stop of a record that only one
    // file holds. currentRecord() counts from 0, hence the 1 added below.
    const int row = compare.currentRow();
    const QString field = row < 0 ? QString()
                                  : compare.pane(RecordPair::Side::A)
                                        ->model()
                                        ->index(row, ComparePaneModel::Field)
                                        .data()
                                        .toString();
    return {int(compare.currentRecord() + 1), field};
}

// The fields marked as differing in a pane, by what it shows and what a screen reader says.
std::set<QString> marked(const QTableView *pane) {
    std::set<QString> fields;
    const QAbstractItemModel *model = pane->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex mark = model->index(row, ComparePaneModel::Mark);
        const bool differs = mark.data(ComparePaneModel::DiffersRole).toBool();
        // DiffersRole, the sign shown, the accessible text and the background must agree. If one
        // of the last three departs from the role, a name that no field has goes into the set, so
        // the comparison with the expected fields fails.
        if (differs != (mark.data().toString() == QStringLiteral("≠")) ||
            differs !=
                (mark.data(Qt::AccessibleTextRole).toString() == QStringLiteral("differs")) ||
            differs != mark.data(Qt::BackgroundRole).isValid())
            fields.insert(QStringLiteral("(marked inconsistently)"));
        if (differs)
            fields.insert(model->index(row, ComparePaneModel::Field).data().toString());
    }
    return fields;
}

// A set, because marked() gathers its fields without order too. The empty field of a record held
// by one file is left out, as it names nothing to mark.
std::set<QString> fieldsOf(const Stops &stops, int record) {
    std::set<QString> fields;
    for (const Stop &stop : stops)
        if (stop.record == record && !stop.field.isEmpty())
            fields.insert(stop.field);
    return fields;
}

// What is wrong with where both panes stand, given every place Next Difference stops at:
// both on one row, the fields of the record that differ marked in both and no others; for a
// record that only one file holds, said so, and the other pane's values not there.
QString problemAt(const CompareWindow &compare, const Stops &stops) {
    const QTableView *a = compare.pane(RecordPair::Side::A);
    const QTableView *b = compare.pane(RecordPair::Side::B);
    const Stop stop = standing(compare);
    if (a->currentIndex().row() != b->currentIndex().row())
        return QStringLiteral("the panes stand on rows %1 and %2")
            .arg(a->currentIndex().row())
            .arg(b->currentIndex().row());
    // A field under the cursor means that both files hold the record, so both panes must mark
    // exactly the fields that the stops list for it. For record 1 of the two-record case that is
    // the account and the postings, whichever of them is current.
    if (!stop.field.isEmpty()) {
        const std::set<QString> expected = fieldsOf(stops, stop.record);
        return marked(a) == expected && marked(b) == expected
                   ? QString()
                   : QStringLiteral("record %1 marks other fields").arg(stop.record);
    }
    // No field is current, so one side must lack the record. If A holds it, B is the pane whose
    // first value has to be a dash.
    const bool inA = compare.pair().holds(RecordPair::Side::A);
    const QTableView *missing = inA ? b : a;
    if (!compare.pairStatus().contains(QStringLiteral(" is only in ")) ||
        missing->model()->index(0, ComparePaneModel::Value).data().toString() != u"—")
        return QStringLiteral("record %1 is not shown as only in one file").arg(stop.record);
    return {};
}

// Presses the key until the status says it can go no further: where it stood each time, and
// what was wrong there.
Stops walk(CompareWindow &compare, Qt::KeyboardModifiers modifiers, const QString &end,
           const Stops &expected, QStringList &problems) {
    Stops stops;
    // Twenty presses bound the loop should the end text never come; the stops gathered by then
    // outnumber those a test expects, so its comparison fails.
    for (int press = 0; press < 20; ++press) {
        QTest::keyClick(compare.pane(RecordPair::Side::A), Qt::Key_F7, modifiers);
        // The search runs on after the key press, so status and position are read only once it has
        // ended. On a timeout the stops so far give way to a single impossible one.
        if (!settled(compare))
            return {{-1, QStringLiteral("(the search did not end)")}};
        // Checked before the position is recorded: the press that finds nothing more leaves the
        // panes where they were and would otherwise add the last stop twice.
        if (compare.searchStatus() == end)
            return stops;
        stops << standing(compare);
        if (const QString problem = problemAt(compare, expected); !problem.isEmpty())
            problems << problem;
    }
    return stops;
}

// Answers the prompt for a number that the next action asks.
class PromptAnswerer {
public:
    // The prompt runs its own event loop inside the action that opens it, so the test cannot go on
    // to answer it. The timer fires within that loop and does so. Create this before triggering
    // the action.
    explicit PromptAnswerer(int value) {
        QObject::connect(&m_timer, &QTimer::timeout, [this, value] {
            auto *prompt = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!prompt || !prompt->isVisible())
                return;
            asked = prompt->labelText();
            prompt->setIntValue(value);
            prompt->accept();
        });
        m_timer.start(5);
    }

    // Stays empty when no prompt came up, which is how a test tells that none was asked.
    QString asked;

private:
    QTimer m_timer;
};

} // namespace

// The macro specialises a template of Qt's, so it stands outside the unnamed namespace. The test
// data passes through QVariant, which needs these types known; Stops, a QList, builds on Stop.
Q_DECLARE_METATYPE(Stop)
Q_DECLARE_METATYPE(Change)

// Compare With File… and Compare Records: two records side by side, the fields that differ
// marked, and F7 and Shift+F7 from difference to difference.
class TestCompareWindow : public QObject {
    Q_OBJECT

private slots:
    // The ledger's three records against a file of them changed, fixed and led by RDWs.
    void compareFiles_data() {
        // The framing travels as an int, and compareFiles() casts it back to the enum.
        QTest::addColumn<int>("framing");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("status");
        QTest::addColumn<Stops>("stops");
        // Adds two rows for one change, fixed and RDW, with the same status and stops expected,
        // since the framing must not alter the result.
        const auto both = [](const char *name, Change change, const QString &status,
                             const Stops &stops) {
            for (const RecordFile::Framing framing :
                 {RecordFile::Framing::Fixed, RecordFile::Framing::Rdw})
                QTest::addRow("%s, %s", name,
                              framing == RecordFile::Framing::Fixed ? "fixed" : "RDW")
                    << int(framing) << change << status << stops;
        };
        both("same files", Change::None, QStringLiteral("The files are the same: 3 records"), {});
        both("one field changed", Change::Holder, QStringLiteral("1 record of 3 differs"),
             {{2, kHolder}});
        both("fields of two records", Change::TwoRecords, QStringLiteral("2 records of 3 differ"),
             {{1, kAccount}, {1, kPostings}, {3, kFiller}});
        both("bytes of a value read alike", Change::SignNibble,
             QStringLiteral("1 record of 3 differs"), {{3, kBalance}});
        // The added record counts both among the four compared and as one that only B has; its
        // stop has a number and no field.
        both("a record more in B", Change::RecordMore,
             QStringLiteral("1 record of 4 differs; 1 record only in b.dat"), {{4, QString()}});
        // The total is that of the longer file: A still has three records, and the third is the
        // one missing from B.
        both("a record fewer in B", Change::RecordFewer,
             QStringLiteral("1 record of 3 differs; 1 record only in ledger.dat"),
             {{3, QString()}});
        // Only with RDWs, which give each record its own length. In fixed framing the missing 8
        // bytes would be taken from the next record.
        QTest::newRow("a shorter record, RDW")
            << int(RecordFile::Framing::Rdw) << Change::Shorter
            << QStringLiteral("1 record of 3 differs") << Stops{{2, kSecondAmount}, {2, kFiller}};
        // Only in fixed framing, where ten bytes are an incomplete record; behind an RDW they
        // would be a whole, short one.
        QTest::newRow("a partial record more, fixed")
            << int(RecordFile::Framing::Fixed) << Change::Partial
            << QStringLiteral("1 record of 4 differs; 1 record only in b.dat")
            << Stops{{4, QString()}};
    }
    // Writes both files, opens A in the record window, compares it with B, then walks the
    // differences forward and back.
    void compareFiles() {
        QFETCH(int, framing);
        QFETCH(Change, change);
        QFETCH(QString, status);
        QFETCH(Stops, stops);
        RecordWindowFixture fixture;
        // Read first, because file A is written below under the same name, ledger.dat, and
        // replaces what the peer wrote.
        const QList<QByteArray> records = ledgerRecords(fixture.ledgerPath());
        QCOMPARE(records.size(), 3);
        const auto kind = RecordFile::Framing(framing);
        const QString a = fixture.file(QStringLiteral("ledger.dat"), framed(records, kind));
        const QString b =
            fixture.file(QStringLiteral("b.dat"), framed(changed(records, change), kind));
        QVERIFY(fixture.window->openCopybook(RecordWindowFixture::corpus("ledger_entry.cpy"),
                                             RecordWindowFixture::gnucobol()));
        QVERIFY(fixture.window->openRecords(a, kind, RecordWindowFixture::kLedgerLength));
        auto *actions = fixture.window->findChild<CompareActions *>();
        QVERIFY(actions);
        CompareWindow *compare = actions->compareWithFile(b);
        QVERIFY(compare);
        QVERIFY(shown(*compare));
        // The status holds the final count only after the compare has ended.
        QVERIFY(settled(*compare));
        QCOMPARE(compare->status(), status);

        QStringList problems;
        QCOMPARE(walk(*compare, Qt::NoModifier, kNoneAfter, stops, problems), stops);
        QCOMPARE(problems, QStringList());
        // At the last difference Next leaves both panes where they are.
        const Stop last = stops.isEmpty() ? Stop{1, QString()} : stops.back();
        // With no differences the panes are expected on record 1 with no field current.
        QCOMPARE(standing(*compare), last);
        // The way back is the stops reversed, less the one the panes already stand on. Stops of
        // account, postings and filler give postings, then account.
        Stops back(stops.rbegin(), stops.rend());
        if (!back.isEmpty())
            back.removeFirst();
        QCOMPARE(walk(*compare, Qt::ShiftModifier, kNoneBefore, stops, problems), back);
        QCOMPARE(problems, QStringList());
        // The last press found nothing before the first difference, so the panes must still be
        // there.
        QCOMPARE(standing(*compare), stops.isEmpty() ? last : stops.front());
    }

    // Two records of one file: the two selected in the table, or the one shown and one given.
    // The file holds the ledger's first record, then it with its holder changed, then it again.
    void compareRecords_data() {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("first");  // from 1
        QTest::addColumn<int>("second"); // from 1
        QTest::addColumn<QString>("status");
        // Field names alone: the two records form a single pair, which the test turns into stops
        // at record 1.
        QTest::addColumn<QStringList>("stops");
        QTest::newRow("two selected, one field changed")
            << true << 1 << 2 << QStringLiteral("1 field differs") << QStringList{kHolder};
        QTest::newRow("two selected, the same")
            << true << 1 << 3 << QStringLiteral("The records are the same") << QStringList();
        // Record 3 equals record 1, so against record 2 it differs in the holder alone.
        QTest::newRow("the one shown and one given")
            << false << 3 << 2 << QStringLiteral("1 field differs") << QStringList{kHolder};
    }
    void compareRecords() {
        QFETCH(bool, selected);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QString, status);
        QFETCH(QStringList, stops);
        RecordWindowFixture fixture;
        const QByteArray record = ledgerRecords(fixture.ledgerPath()).front();
        // The holder change is made to the second record of a list, so the record is passed three
        // times and the altered one picked out.
        const QByteArray changedRecord = changed({record, record, record}, Change::Holder)[1];
        const QString path =
            fixture.file(QStringLiteral("three.dat"), record + changedRecord + record);
        QVERIFY(fixture.window->openCopybook(RecordWindowFixture::corpus("ledger_entry.cpy"),
                                             RecordWindowFixture::gnucobol()));
        QVERIFY(fixture.window->openRecords(path, RecordFile::Framing::Fixed,
                                            RecordWindowFixture::kLedgerLength));
        // Makes the first record the one shown, which the prompt names when no two are selected.
        fixture.window->goToRecord(first);
        QTableView *table = fixture.window->recordView();
        if (selected) {
            // Rows count from 0 and records from 1. The first call clears whatever selection there
            // was; the second adds to it, leaving exactly two rows.
            table->selectionModel()->select(table->model()->index(first - 1, 1),
                                            QItemSelectionModel::ClearAndSelect);
            table->selectionModel()->select(table->model()->index(second - 1, 1),
                                            QItemSelectionModel::Select);
        }
        const PromptAnswerer answerer(second);
        fixture.window->findChild<QAction *>(QStringLiteral("compareRecords"))->trigger();
        auto *compare = fixture.window->findChild<CompareWindow *>();
        QVERIFY(compare);
        // The prompt must come up when nothing was selected, and must not when two records were.
        QCOMPARE(answerer.asked.isEmpty(), selected);
        if (!selected)
            QCOMPARE(answerer.asked,
                     QStringLiteral("Compare record %1 with record (1 to 3):").arg(first));
        QVERIFY(shown(*compare));
        QCOMPARE(compare->status(), status);
        QVERIFY(compare->findChild<QLabel *>(QStringLiteral("titleB"))
                    ->text()
                    .endsWith(QStringLiteral("Record %1").arg(second)));

        Stops expected;
        for (const QString &field : stops)
            expected << Stop{1, field};
        QStringList problems;
        QCOMPARE(walk(*compare, Qt::NoModifier, kNoneAfter, expected, problems), expected);
        // At most one field differs here and the panes already stand on it, so going back finds no
        // stop.
        QCOMPARE(walk(*compare, Qt::ShiftModifier, kNoneBefore, expected, problems), Stops());
        QCOMPARE(problems, QStringList());
        // Esc stops what runs; it closes nothing.
        QTest::keyClick(compare->pane(RecordPair::Side::A), Qt::Key_Escape);
        QVERIFY(compare->isVisible());
    }

    // A compare of two large files let go while it runs: the count, or a look for the next
    // difference, stopped with the window, with the record window, or by Stop.
    void stopWhileComparing_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("searching");
        // Three ways to stop, each tried during the count and during a search: six rows.
        for (const bool searching : {false, true})
            for (const char *how : {"close", "record window closed", "stop"})
                QTest::addRow("%s, %s", how, searching ? "searching" : "counting")
                    << QString::fromLatin1(how) << searching;
    }
    void stopWhileComparing() {
        QFETCH(QString, how);
        QFETCH(bool, searching);
        RecordWindowFixture fixture;
        const QByteArray record = ledgerRecords(fixture.ledgerPath()).front();
        // 200,000 records of 74 bytes, 14.8 MB, so that the compare is still running when the test
        // stops it. File B has one record more, the only difference, so a search has to pass all
        // the others to reach it.
        const QByteArray many = record.repeated(200000);
        const QString a = fixture.file(QStringLiteral("many.dat"), many);
        const QString b = fixture.file(QStringLiteral("many-b.dat"), many + record);
        QVERIFY(fixture.window->openCopybook(RecordWindowFixture::corpus("ledger_entry.cpy"),
                                             RecordWindowFixture::gnucobol()));
        QVERIFY(fixture.window->openRecords(a, RecordFile::Framing::Fixed,
                                            RecordWindowFixture::kLedgerLength));
        // Goes null when the window is destroyed, which the two closing cases check.
        QPointer<CompareWindow> compare =
            fixture.window->findChild<CompareActions *>()->compareWithFile(b);
        QVERIFY(compare);
        if (searching) {
            // The count that starts with the window is stopped first, so that what runs from here
            // on is the search.
            compare->stop();
            compare->nextDifference();
        }
        // Without this check a compare that had already ended would let the cases below pass with
        // nothing stopped.
        QVERIFY(compare->isComparing());
        if (how == u"close") {
            compare->close();
            // The window is deleted from the event loop after close(), hence the wait. The record
            // window must keep its file open.
            QTRY_VERIFY(compare.isNull());
            QVERIFY(fixture.window->recordFile());
        } else if (how == u"record window closed") {
            fixture.window.reset();
            // No wait here: the compare window must be gone as soon as the record window's
            // destruction returns.
            QVERIFY(compare.isNull());
        } else {
            compare->stop();
            // stop() has to take effect before it returns, so no events are run in between.
            QVERIFY(!compare->isComparing());
            QCOMPARE(searching ? compare->searchStatus() : compare->status(),
                     searching ? QStringLiteral("Stopped")
                               : QStringLiteral("Stopped before every record was compared"));
            // What was stopped says nothing when it would have ended.
            const QString said = compare->status();
            // Delivers whatever the stopped work had already posted. A late result would change
            // the status or move the panes off the first record, which currentRecord() counts as
            // 0.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QCOMPARE(compare->status(), said);
            QCOMPARE(compare->currentRecord(), 0);
        }
    }
};

QTEST_MAIN(TestCompareWindow)
#include "test_compare_window.moc"
