// SPDX-License-Identifier: MIT
#include "../converter/run_commarea.h"
#include "framed.h"
#include "keyboard_steps.h"
#include "record_window/filter_bar.h"
#include "record_window/find_bar.h"
#include "record_window/record_actions.h"
#include "record_window/record_clipboard.h"
#include "record_window/record_finder.h"
#include "record_window_fixture.h"
#include "support/descriptor_words.h"
#include "xdotool.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTableView>
#include <QUndoStack>

namespace {

using keyboard_steps::keys;
using keyboard_steps::kTimeout;
using keyboard_steps::tabTo;
using keyboard_steps::typeText;
using Framing = RecordFile::Framing;

Framing framingOf(const QString &name) {
    return name == u"rdw" ? Framing::Rdw : name == u"vb" ? Framing::Vb : Framing::Fixed;
}

// The peer's three records as the framing has them: each led by its descriptor word, and in
// a VB file the first two in one block and the third in another.
QByteArray framedLedger(const QByteArray &fixed, Framing framing) {
    if (framing == Framing::Fixed)
        return fixed;
    QList<QByteArray> records;
    for (qsizetype at = 0; at < fixed.size(); at += RecordWindowFixture::kLedgerLength)
        records << descriptor_words::rdw(fixed.mid(at, RecordWindowFixture::kLedgerLength));
    if (framing == Framing::Rdw)
        return records.join();
    return descriptor_words::block(records[0] + records[1]) + descriptor_words::block(records[2]);
}

// How the peer reads a file of that framing.
QString peerMode(const QString &framing) {
    return framing == u"fixed" ? QStringLiteral("read") : framing;
}

// What the peer displays of the records named: a record's number from 0 in the file as
// written, N for a new one (blank and zero, the copybook having no VALUE clauses), O for
// the first with a byte of its account and one of its holder overtyped.
QStringList peerLines(const QStringList &written, const QString &records) {
    QStringList lines;
    for (const QString &token : records.split(u' ', Qt::SkipEmptyParts)) {
        if (token == u"N") {
            lines << QStringLiteral("ACCOUNT=          ") << QStringLiteral("HOLDER=")
                  << QStringLiteral("BALANCE=0.00") << QStringLiteral("POSTINGS=0")
                  << QStringLiteral("BRANCH=0") << QStringLiteral("SEQUENCE=0");
        } else if (token == u"O") {
            lines << QStringLiteral("ACCOUNT=BCC-1     ") << QStringLiteral("HOLDER=ZNNE ONEIL")
                  << written.mid(2, 4);
        } else {
            lines << written.mid(token.toInt() * 6, 6);
        }
    }
    return lines;
}

bool hasRecordsOnClipboard() {
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasFormat(QLatin1StringView(record_clipboard::kMimeType));
}

// An edit box open in the view: the focus in a widget on its viewport.
bool editing(const QAbstractItemView *view) {
    const QWidget *focus = QApplication::focusWidget();
    return focus && focus != view && view->viewport()->isAncestorOf(focus);
}

// The record numbers the table shows, from 1.
QList<int> shownRecords(const FieldWindow &window) {
    QList<int> numbers;
    const QAbstractItemModel *model = window.recordView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (!window.recordView()->isRowHidden(row))
            numbers << model->headerData(row, Qt::Vertical).toInt();
    return numbers;
}

QString statusText(const FieldWindow &window, const char *name) {
    auto *label = window.findChild<QLabel *>(QLatin1StringView(name));
    return label && label->isVisible() ? label->text() : QString();
}

} // namespace

// The record window on a real X server under each window manager, driven by the keyboard
// alone once it is up: find and filter, record operations and overtype, Save As and export,
// over a fixed, an RDW and a VB file of records a GnuCOBOL program wrote, each file saved
// read back by that program; and Esc, wherever it is pressed, closing no window.
class TestRecordKeysX11 : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordWindowFixture> m_fixture;
    QString m_path;
    QStringList m_written; // what the peer displays of the records it wrote

    FieldWindow &window() const { return *m_fixture->window; }

    // The ledger framed as named, open in the window, which has the keyboard.
    bool openFramed(const QString &framing) {
        m_fixture = std::make_unique<RecordWindowFixture>();
        m_written = RecordWindowFixture::readBack(m_fixture->ledgerPath());
        m_path =
            m_fixture->file(QStringLiteral("ledger.") + framing,
                            framedLedger(RecordWindowFixture::contents(m_fixture->ledgerPath()),
                                         framingOf(framing)));
        return m_written.size() == 18 && !m_path.isEmpty() &&
               window().openCopybook(RecordWindowFixture::corpus("ledger_entry.cpy"),
                                     RecordWindowFixture::gnucobol()) &&
               window().openRecords(m_path, framingOf(framing),
                                    RecordWindowFixture::kLedgerLength) &&
               shown(window());
    }

    static bool shown(FieldWindow &window) {
        window.show();
        return QTest::qWaitForWindowExposed(&window) && framed(window, kTimeout) &&
               keyboard_steps::activate(&window);
    }

    // The keys that move the table's current cell, and the record it lands on, from 0.
    bool moveInTable(const QStringList &names, qint64 record) const {
        return keys(names) &&
               QTest::qWaitFor([&] { return window().currentRecord() == record; }, kTimeout);
    }

    bool countBecomes(qint64 count) const {
        return QTest::qWaitFor([&] { return window().recordFile()->count() == count; }, kTimeout);
    }

    // Copies the third record of a fixed-length ledger in a window of its own, then closes
    // that window with Ctrl+W; the records stay on the clipboard.
    static bool copyFromAnotherWindow() {
        RecordWindowFixture other;
        FieldWindow &source = *other.window;
        QApplication::clipboard()->clear();
        return other.openLedger() && shown(source) && tabTo(source.recordView()) &&
               keys({QStringLiteral("ctrl+End"), QStringLiteral("End")}) &&
               QTest::qWaitFor([&] { return source.currentRecord() == 2; }, kTimeout) &&
               xdotool::key(QStringLiteral("ctrl+c")) &&
               QTest::qWaitFor(hasRecordsOnClipboard, kTimeout) &&
               xdotool::key(QStringLiteral("ctrl+w")) &&
               QTest::qWaitFor([&] { return !source.isVisible(); }, kTimeout);
    }

    // The first byte overtyped in the hex columns, "42", and the eleventh in the text
    // columns, "Z": the cursor goes there by keys from the first byte.
    bool overtypeByKeys() const {
        const QTableView *hex = window().hexView();
        const HexModel *bytes = window().hexModel();
        const auto currentIs = [&](const QModelIndex &cell) {
            return QTest::qWaitFor([&] { return hex->currentIndex() == cell; }, kTimeout);
        };
        return tabTo(hex) && xdotool::key(QStringLiteral("ctrl+Home")) &&
               currentIs(bytes->indexOf(0)) && typeText(QStringLiteral("42")) &&
               QTest::qWaitFor([&] { return window().recordBytes().startsWith("BCC-1"); },
                               kTimeout) &&
               keys({QStringLiteral("ctrl+Home"), QStringLiteral("End"), QStringLiteral("Left"),
                     QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("Left"),
                     QStringLiteral("Left")}) &&
               currentIs(bytes->textIndexOf(10)) && typeText(QStringLiteral("Z")) &&
               QTest::qWaitFor([&] { return window().recordBytes().mid(10, 4) == "ZNNE"; },
                               kTimeout);
    }

    bool operate(const QString &operation) const {
        const QStringList first = {QStringLiteral("ctrl+Home"), QStringLiteral("Home")};
        if (operation == u"overtype")
            return overtypeByKeys();
        if (operation == u"paste") {
            if (!copyFromAnotherWindow() || !keyboard_steps::activate(&window()))
                return false;
        }
        if (!tabTo(window().recordView()) || !moveInTable(first, 0))
            return false;
        if (operation == u"insert")
            return xdotool::key(QStringLiteral("ctrl+Insert")) && countBecomes(4);
        if (operation == u"duplicate")
            return xdotool::key(QStringLiteral("ctrl+d")) && countBecomes(4);
        if (operation == u"paste")
            return xdotool::key(QStringLiteral("ctrl+v")) && countBecomes(4);
        // The first and the third chosen, the cursor moving with Ctrl held between them.
        const auto *actions = window().findChild<RecordActions *>();
        return keys({QStringLiteral("ctrl+Down"), QStringLiteral("ctrl+Down"),
                     QStringLiteral("ctrl+space")}) &&
               QTest::qWaitFor(
                   [&] {
                       return actions->selectedRecords() == QList<qint64>{0, 2};
                   },
                   kTimeout) &&
               xdotool::key(QStringLiteral("ctrl+Delete")) && countBecomes(1);
    }

    // Saves with Ctrl+S, or with Save As to a new file whose path is typed in its dialog;
    // the path of the file written, or empty when nothing was.
    QString saveByKeys(bool saveAs) const {
        if (!saveAs) {
            const bool saved =
                xdotool::key(QStringLiteral("ctrl+s")) &&
                QTest::qWaitFor([&] { return window().undoStack()->isClean(); }, kTimeout);
            return saved ? m_path : QString();
        }
        // No blank in the path: the peer takes its path up to the first.
        const QString copy = m_fixture->path(QStringLiteral("saved-as.dat"));
        const bool saved =
            keyboard_steps::answerDialog(QStringLiteral("ctrl+shift+s"),
                                         {QStringLiteral("=") + copy, QStringLiteral("Return")}) &&
            QTest::qWaitFor([&] { return window().recordFile()->path() == copy; }, kTimeout);
        return saved ? copy : QString();
    }

    // Opens the File menu with Alt+F and, once it shows, chooses by its letter.
    static bool fileMenuChoice(const QString &letter) {
        return xdotool::key(QStringLiteral("alt+f")) &&
               QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; },
                               kTimeout) &&
               xdotool::key(letter);
    }

    bool filterByKeys(const QString &conditions) const {
        FilterBar *bar = window().finder()->filterBar();
        return xdotool::key(QStringLiteral("ctrl+shift+f")) &&
               QTest::qWaitFor([&] { return QApplication::focusWidget() == bar->box(); },
                               kTimeout) &&
               typeText(conditions) && xdotool::key(QStringLiteral("Return")) &&
               QTest::qWaitFor([&] { return !window().finder()->isScanning(); }, kTimeout);
    }

private slots:
    void cleanup() { m_fixture.reset(); }

    void recordOperationSavedAndReadByCobol_data() {
        QTest::addColumn<QString>("framing");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<QString>("records"); // as peerLines names them
        for (const char *framing : {"fixed", "rdw", "vb"}) {
            const auto row = [&](const char *operation, bool saveAs, const char *records) {
                QTest::addRow("%s, %s", operation, framing)
                    << QString::fromLatin1(framing) << QString::fromLatin1(operation) << saveAs
                    << QString::fromLatin1(records);
            };
            row("insert", true, "0 N 1 2");
            row("duplicate", false, "0 0 1 2");
            row("delete", true, "1");
            row("paste", false, "0 2 1 2");
            row("overtype", true, "O 1 2");
        }
    }
    void recordOperationSavedAndReadByCobol() {
        QFETCH(QString, framing);
        QFETCH(QString, operation);
        QFETCH(bool, saveAs);
        QFETCH(QString, records);
        QVERIFY(openFramed(framing));
        const QByteArray original = RecordWindowFixture::contents(m_path);
        QVERIFY(operate(operation));
        QTRY_VERIFY_WITH_TIMEOUT(window().windowTitle().endsWith(u'*'), kTimeout);
        // Esc in the pane that has the focus closes nothing, edits unsaved or not.
        QVERIFY(xdotool::key(QStringLiteral("Escape")));

        const QString saved = saveByKeys(saveAs);
        QVERIFY(!saved.isEmpty());
        QVERIFY(window().isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!window().windowTitle().endsWith(u'*'), kTimeout);
        if (saveAs)
            QCOMPARE(RecordWindowFixture::contents(m_path), original);
        QCOMPARE(RecordWindowFixture::readBack(saved, peerMode(framing)),
                 peerLines(m_written, records));
    }

    // Ctrl+F, the text typed and Enter go to the first hit; F3 and Shift+F3 to the next and
    // the previous, round the ends, with the box open and closed. "E" is in the holders of
    // the first two records, ANNE ONEIL and BO CHEN, and nowhere else.
    void findByKeys_data() {
        QTest::addColumn<QString>("framing");
        for (const char *framing : {"fixed", "rdw", "vb"})
            QTest::newRow(framing) << framing;
    }
    void findByKeys() {
        QFETCH(QString, framing);
        QVERIFY(openFramed(framing));
        QVERIFY(tabTo(window().recordView()));
        QVERIFY(moveInTable({QStringLiteral("ctrl+End")}, 2));
        FindBar *bar = window().finder()->findBar();
        QVERIFY(xdotool::key(QStringLiteral("ctrl+f")));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), bar->box(), kTimeout);
        QVERIFY(typeText(QStringLiteral("E")));
        QVERIFY(xdotool::key(QStringLiteral("Return")));
        QTRY_COMPARE_WITH_TIMEOUT(window().currentRecord(), 0, kTimeout);
        // The key, and the record it goes to, from 1.
        const QList<std::pair<QString, int>> steps = {
            {QStringLiteral("F3"), 2},       {QStringLiteral("F3"), 1},
            {QStringLiteral("shift+F3"), 2}, {QStringLiteral("Escape"), 2},
            {QStringLiteral("F3"), 1},       {QStringLiteral("shift+F3"), 2}};
        for (const auto &[key, record] : steps) {
            QVERIFY(xdotool::key(key));
            if (key == u"Escape")
                QTRY_VERIFY_WITH_TIMEOUT(!bar->isVisible(), kTimeout);
            QTRY_COMPARE_WITH_TIMEOUT(window().currentRecord(), record - 1, kTimeout);
            QTRY_COMPARE_WITH_TIMEOUT(statusText(window(), "recordStatus"),
                                      QStringLiteral("Record %1 of 3").arg(record), kTimeout);
        }
        QVERIFY(window().isVisible());
        QVERIFY(statusText(window(), "findStatus").contains(QStringLiteral("wrapped")));
    }

    // Ctrl+Shift+F, conditions typed and Enter show only the records that meet them; Esc
    // closes the bar and keeps the filter, and the window.
    void filterByKeys_data() {
        QTest::addColumn<QString>("framing");
        QTest::addColumn<QString>("conditions");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("fixed") << "fixed"
                               << "LEDGER-HOLDER contains A" << QList<int>{1, 3};
        QTest::newRow("rdw") << "rdw"
                             << "LEDGER-BALANCE > -500" << QList<int>{2, 3};
        QTest::newRow("vb") << "vb"
                            << "LEDGER-POSTINGS > 7 and LEDGER-BRANCH <> 103" << QList<int>{2};
    }
    void filterByKeys() {
        QFETCH(QString, framing);
        QFETCH(QString, conditions);
        QFETCH(QList<int>, shown);
        QVERIFY(openFramed(framing));
        QVERIFY(filterByKeys(conditions));
        QTRY_COMPARE_WITH_TIMEOUT(shownRecords(window()), shown, kTimeout);
        QCOMPARE(statusText(window(), "filterStatus"),
                 QStringLiteral("%1 of 3 records").arg(shown.size()));
        QVERIFY(xdotool::key(QStringLiteral("Escape")));
        QTRY_VERIFY_WITH_TIMEOUT(!window().finder()->filterBar()->isVisible(), kTimeout);
        QVERIFY(window().isVisible());
        QCOMPARE(shownRecords(window()), shown);
    }

    // File ▸ Export… by its letters, the path typed in its dialog: the records the filter
    // shows, as the converter decodes them from the file.
    void exportByKeys_data() {
        QTest::addColumn<QString>("framing");
        QTest::addColumn<QString>("format");
        QTest::newRow("fixed, CSV") << "fixed"
                                    << "csv";
        QTest::newRow("rdw, JSON lines") << "rdw"
                                         << "json";
        QTest::newRow("vb, JSON lines") << "vb"
                                        << "json";
    }
    void exportByKeys() {
        QFETCH(QString, framing);
        QFETCH(QString, format);
        QVERIFY(openFramed(framing));
        QVERIFY(filterByKeys(QStringLiteral("LEDGER-HOLDER contains A")));
        QTRY_COMPARE_WITH_TIMEOUT(shownRecords(window()), (QList<int>{1, 3}), kTimeout);
        QVERIFY(xdotool::key(QStringLiteral("Escape")));
        QTRY_VERIFY_WITH_TIMEOUT(!window().finder()->filterBar()->isVisible(), kTimeout);

        const QString exported =
            m_fixture->path(QStringLiteral("records.") + (format == u"csv" ? "csv" : "jsonl"));
        QVERIFY(keyboard_steps::answerDialog(
            [] { return fileMenuChoice(QStringLiteral("e")); },
            {QStringLiteral("=") + exported, QStringLiteral("Return")}));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(exported), kTimeout);

        const CommareaRun decoded = runCommarea(
            {QStringLiteral("decode"), QStringLiteral("--format"), format,
             QStringLiteral("--dialect"), QStringLiteral("gnucobol"), QStringLiteral("--codepage"),
             QStringLiteral("latin1"), QStringLiteral("--records"), framing,
             RecordWindowFixture::corpus("ledger_entry.cpy"), m_path});
        QVERIFY2(decoded.status == 0, decoded.err.constData());
        const QList<QByteArray> lines = decoded.out.split('\n');
        const int first = format == u"csv" ? 1 : 0;
        QByteArray expected = format == u"csv" ? lines[0] + '\n' : QByteArray();
        expected += lines[first] + '\n' + lines[first + 2] + '\n';
        QCOMPARE(RecordWindowFixture::contents(exported), expected);
        QVERIFY(window().isVisible());
    }

    // Esc cancels an edit or closes a bar, and closes no window, pressed twice wherever the
    // focus is. Ctrl+F after it shows that it was taken: the find box has the focus.
    void escapeClosesNothing_data() {
        QTest::addColumn<QString>("where");
        for (const char *where : {"table", "tree", "hex view", "edit in the table",
                                  "edit in the tree", "unsaved edit", "find box", "filter box"})
            QTest::newRow(where) << where;
    }
    void escapeClosesNothing() {
        QFETCH(QString, where);
        QVERIFY(openFramed(QStringLiteral("fixed")));
        QAbstractItemView *view = window().tree();
        if (where.contains(u"table"))
            view = window().recordView();
        else if (where == u"hex view")
            view = window().hexView();
        const QByteArray before = window().recordBytes();
        if (where.startsWith(u"find")) {
            QVERIFY(xdotool::key(QStringLiteral("ctrl+f")));
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(),
                                      window().finder()->findBar()->box(), kTimeout);
        } else if (where.startsWith(u"filter")) {
            QVERIFY(xdotool::key(QStringLiteral("ctrl+shift+f")));
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(),
                                      window().finder()->filterBar()->box(), kTimeout);
        } else {
            QVERIFY(tabTo(view));
        }
        if (where.startsWith(u"edit") || where == u"unsaved edit") {
            // The holder: the tree's third row, the table's third column.
            QVERIFY(keys(view == window().tree()
                             ? QStringList{QStringLiteral("Home"), QStringLiteral("Down"),
                                           QStringLiteral("Down")}
                             : QStringList{QStringLiteral("ctrl+Home"), QStringLiteral("Right"),
                                           QStringLiteral("Right")}));
            QVERIFY(xdotool::key(QStringLiteral("F2")));
            QTRY_VERIFY_WITH_TIMEOUT(editing(view), kTimeout);
            QVERIFY(keys({QStringLiteral("ctrl+a"), QStringLiteral("x")}));
        }
        if (where == u"unsaved edit") {
            QVERIFY(xdotool::key(QStringLiteral("Return")));
            QTRY_VERIFY_WITH_TIMEOUT(window().windowTitle().endsWith(u'*'), kTimeout);
        }
        QVERIFY(keys({QStringLiteral("Escape"), QStringLiteral("Escape")}));
        QVERIFY(xdotool::key(QStringLiteral("ctrl+f")));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), window().finder()->findBar()->box(),
                                  kTimeout);
        QVERIFY(window().isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(window().recordBytes() == before, where != u"unsaved edit");
        QCOMPARE(window().finder()->filterBar()->isVisible(), false);
    }
};

QTEST_MAIN(TestRecordKeysX11)
#include "test_record_keys_x11.moc"
