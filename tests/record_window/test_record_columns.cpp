// SPDX-License-Identifier: MIT
#include "record_window_fixture.h"

#include "record_window/record_columns.h"
#include "record_window/rows_height.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>

#include <functional>

namespace {

const QString kBranch = QStringLiteral("LEDGER-ENTRY.LEDGER-BRANCH");
const QString kHolder = QStringLiteral("LEDGER-ENTRY.LEDGER-HOLDER");
const QString kSecondDay = QStringLiteral("LEDGER-ENTRY.LEDGER-RECENT(2).LEDGER-DAY");

// What the user sees of the table's columns: their order, which are hidden, how many are
// frozen, and each one's width.
QString columnsSeen(const FieldWindow &window) {
    const QHeaderView *header = window.recordView()->horizontalHeader();
    QStringList seen;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        seen << QStringLiteral("%1%2:%3")
                    .arg(window.recordModel()->headerData(column, Qt::Horizontal).toString(),
                         header->isSectionHidden(column) ? QStringLiteral(" hidden") : QString())
                    .arg(header->sectionSize(column));
    }
    return QStringLiteral("frozen %1; ").arg(window.columns()->frozenCount()) +
           seen.join(QStringLiteral(", "));
}

// Triggers the action of that name in the header's menu for the column.
bool chooseFromMenu(FieldWindow &window, int column, const QString &action) {
    const std::unique_ptr<QMenu> menu(window.columns()->menuFor(column));
    auto *chosen = menu->findChild<QAction *>(action);
    if (!chosen || !chosen->isEnabled())
        return false;
    chosen->trigger();
    return true;
}

} // namespace

// The table's columns: as wide as their values, named briefly, and hidden, moved, frozen and
// widened by the user, as the user left them for each copybook.
class TestRecordColumns : public QObject {
    Q_OBJECT

private slots:
    // Each column shows its values whole, and is no wider for a header longer than they are;
    // the header names the field and its tooltip the whole path.
    void columnsFitTheirValues_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("narrowerThanHeader");
        QTest::newRow("four digits under a longer name")
            << kBranch << QStringLiteral("LEDGER-BRANCH") << true;
        QTest::newRow("a day in a table, with its subscript")
            << kSecondDay << QStringLiteral("LEDGER-DAY(2)") << true;
        QTest::newRow("a name") << kHolder << QStringLiteral("LEDGER-HOLDER") << false;
    }
    void columnsFitTheirValues() {
        QFETCH(QString, path);
        QFETCH(QString, header);
        QFETCH(bool, narrowerThanHeader);
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        const RecordTableModel *records = fixture.window->recordModel();
        const int column = records->columnOf(path);
        QVERIFY(column > 0);
        QCOMPARE(records->headerData(column, Qt::Horizontal).toString(), header);
        QCOMPARE(records->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(), path);
        const QTableView *table = fixture.window->recordView();
        const int width = table->horizontalHeader()->sectionSize(column);
        for (int row = 0; row < records->rowCount(); ++row) {
            const QString value = records->index(row, column).data().toString();
            QVERIFY2(table->fontMetrics().horizontalAdvance(value) < width, qPrintable(value));
        }
        if (narrowerThanHeader)
            QVERIFY2(width < table->horizontalHeader()->sectionSizeHint(column),
                     qPrintable(QString::number(width)));
    }

    // What the user does to the columns stays with the copybook: the same copybook opened
    // again, in this window or another, shows it; another copybook starts from its values.
    void userColumnsRememberedForTheCopybook_data() {
        using Change = std::function<bool(FieldWindow &)>;
        QTest::addColumn<Change>("change");
        QTest::newRow("hidden from the header's menu") << Change([](FieldWindow &window) {
            return chooseFromMenu(window, window.recordModel()->columnOf(kHolder),
                                  QStringLiteral("hideColumn"));
        });
        QTest::newRow("moved, as a drag of its header does") << Change([](FieldWindow &window) {
            QHeaderView *header = window.recordView()->horizontalHeader();
            header->moveSection(header->visualIndex(window.recordModel()->columnOf(kBranch)), 0);
            return true;
        });
        QTest::newRow("frozen from the header's menu") << Change([](FieldWindow &window) {
            return chooseFromMenu(window, window.recordModel()->columnOf(kHolder),
                                  QStringLiteral("freezeColumns"));
        });
        QTest::newRow("widened") << Change([](FieldWindow &window) {
            window.recordView()->horizontalHeader()->resizeSection(
                window.recordModel()->columnOf(kBranch), 333);
            return true;
        });
    }
    void userColumnsRememberedForTheCopybook() {
        QFETCH(std::function<bool(FieldWindow &)>, change);
        RecordWindowFixture fixture;
        const QString other = fixture.file(
            QStringLiteral("other.cpy"),
            RecordWindowFixture::contents(RecordWindowFixture::corpus("ledger_entry.cpy")));
        QVERIFY(!other.isEmpty());
        const auto openOther = [&](FieldWindow &window) {
            return window.openCopybook(other, RecordWindowFixture::gnucobol()) &&
                   window.openRecords(fixture.ledgerPath(), RecordFile::Framing::Fixed,
                                      RecordWindowFixture::kLedgerLength);
        };
        QVERIFY(fixture.openLedger());
        const QString fitted = columnsSeen(*fixture.window);
        QVERIFY(change(*fixture.window));
        const QString changed = columnsSeen(*fixture.window);
        QVERIFY(changed != fitted);

        QVERIFY(openOther(*fixture.window));
        QCOMPARE(columnsSeen(*fixture.window), fitted);
        QVERIFY(fixture.openLedger());
        QCOMPARE(columnsSeen(*fixture.window), changed);

        fixture.window = std::make_unique<FieldWindow>(FieldLayout::unavailable(QString()));
        QVERIFY(fixture.openLedger());
        QCOMPARE(columnsSeen(*fixture.window), changed);
        QVERIFY(chooseFromMenu(*fixture.window, 0, QStringLiteral("resetColumns")));
        QCOMPARE(columnsSeen(*fixture.window), fitted);
        QVERIFY(fixture.openLedger());
        QCOMPARE(columnsSeen(*fixture.window), fitted);
    }

    // The widths a file's values gave are not those of the next file: a file that did not
    // read, or whose records do not, leaves the next one's columns fitted to its own.
    void widthsFittedAgainAfterAFailedFile_data() {
        QTest::addColumn<QByteArray>("failed"); // the bytes of the file; none: no file
        QTest::newRow("records that do not read") << QByteArray(3 * 74, '\xFF');
        QTest::newRow("a file that is not there") << QByteArray();
    }
    void widthsFittedAgainAfterAFailedFile() {
        QFETCH(QByteArray, failed);
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        const QString fitted = columnsSeen(*fixture.window);
        fixture.window = std::make_unique<FieldWindow>(FieldLayout::unavailable(QString()));
        QVERIFY(fixture.window->openCopybook(RecordWindowFixture::corpus("ledger_entry.cpy"),
                                             RecordWindowFixture::gnucobol()));
        const QString bad = failed.isEmpty() ? fixture.path(QStringLiteral("nosuch.dat"))
                                             : fixture.file(QStringLiteral("bad.dat"), failed);
        {
            BoxAnswerer boxes;
            QCOMPARE(fixture.window->openRecords(bad, RecordFile::Framing::Fixed,
                                                 RecordWindowFixture::kLedgerLength),
                     !failed.isEmpty());
        }
        QVERIFY(fixture.window->openRecords(fixture.ledgerPath(), RecordFile::Framing::Fixed,
                                            RecordWindowFixture::kLedgerLength));
        QCOMPARE(columnsSeen(*fixture.window), fitted);
    }

    // Frozen columns stay at the table's left edge while the others scroll beneath them, and
    // the current cell of a column that scrolls is never hidden under them.
    void frozenColumnsStayWhileTheRestScroll() {
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        fixture.window->resize(500, 600);
        QVERIFY(fixture.showWindow());
        FieldWindow &window = *fixture.window;
        const RecordTableModel *records = window.recordModel();
        QVERIFY(
            chooseFromMenu(window, records->columnOf(kHolder), QStringLiteral("freezeColumns")));
        QCOMPARE(window.columns()->frozenCount(), 3);

        QTableView *table = window.recordView();
        const QTableView *frozen = window.columns()->frozenView();
        QTRY_VERIFY(frozen->isVisible());
        const QHeaderView *header = table->horizontalHeader();
        int frozenWidth = 0;
        for (const int column : {0, 1, records->columnOf(kHolder)}) {
            QVERIFY(!frozen->isColumnHidden(column));
            frozenWidth += header->sectionSize(column);
        }
        QVERIFY(frozen->isColumnHidden(records->columnOf(kBranch)));
        QCOMPARE(frozen->width(), frozenWidth);

        QScrollBar *across = table->horizontalScrollBar();
        QVERIFY2(across->maximum() > 0, "the columns fit the table; nothing scrolls");
        across->setValue(across->maximum());
        const int place = frozen->mapTo(&window, QPoint(0, 0)).x();
        QCOMPARE(frozen->visualRect(records->index(0, 0)).left(), 0);
        table->setCurrentIndex(records->index(1, records->columnOf(kBranch)));
        QVERIFY(table->visualRect(table->currentIndex()).left() >= frozenWidth);
        QCOMPARE(frozen->mapTo(&window, QPoint(0, 0)).x(), place);

        // A frozen cell chosen scrolls nothing across.
        const int scrolled = across->value();
        table->setCurrentIndex(records->index(2, records->columnOf(kHolder)));
        QCOMPARE(across->value(), scrolled);
        QCOMPARE(window.currentRecord(), 2);

        QVERIFY(chooseFromMenu(window, 0, QStringLiteral("unfreezeColumns")));
        QTRY_VERIFY(frozen->isHidden());
    }

    // The bytes pane shows every row of the record and no more height than that, however
    // tall the window: the rest goes to the records and the fields.
    void bytesPaneTakesTheHeightItNeeds_data() {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("at its first size") << false;
        QTest::newRow("maximised") << true;
    }
    void bytesPaneTakesTheHeightItNeeds() {
        QFETCH(bool, maximised);
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        if (maximised)
            fixture.window->setWindowState(Qt::WindowMaximized);
        QVERIFY(fixture.showWindow());
        const QTableView *hex = fixture.window->hexView();
        const QWidget *pane = hex->parentWidget();
        const auto *fit = pane->findChild<RowsHeight *>();
        QVERIFY(fit);
        QTRY_COMPARE(pane->height(), fit->needed());
        QCOMPARE(hex->verticalScrollBar()->maximum(), 0);
        QVERIFY2(hex->viewport()->height() - hex->verticalHeader()->length() <
                     hex->verticalHeader()->defaultSectionSize(),
                 "the bytes pane has a row's height or more to spare");
        QVERIFY(fixture.window->recordView()->height() > pane->height());
    }
};

QTEST_MAIN(TestRecordColumns)
#include "test_record_columns.moc"
