// SPDX-License-Identifier: MIT
#include "record_window_fixture.h"

#include "record_window/open_dialogs.h"
#include "shell/command_line.h"

#include <QLineEdit>

#include <vector>

namespace {

// One 01 record of three types, told by its first byte.
const QByteArray kCopybook = "       01  BATCH-RECORD.\n"
                             "           05  REC-TYPE          PIC X.\n"
                             "           05  REC-BODY          PIC X(12).\n"
                             "           05  HEADER-VIEW REDEFINES REC-BODY.\n"
                             "               10  HDR-DATE      PIC 9(8).\n"
                             "               10  FILLER        PIC X(4).\n"
                             "           05  DETAIL-VIEW REDEFINES REC-BODY.\n"
                             "               10  DTL-ITEM      PIC X(4).\n"
                             "               10  DTL-AMOUNT    PIC 9(6)V99.\n"
                             "           05  TRAILER-VIEW REDEFINES REC-BODY.\n"
                             "               10  TRL-COUNT     PIC 9(4).\n"
                             "               10  FILLER        PIC X(8).\n";
// One byte of REC-TYPE and twelve of REC-BODY. Each view fills those twelve: 8 + 4, 4 + 8 and 4 +
// 8.
constexpr int kLength = 13;
// One record per line, with no separators. The second is item AB12 with 00012345, which is 123.45;
// the third has letters in its amount, so it does not read; the type X of the last is in no list
// below.
const QByteArray kRecords = "H20240131    "
                            "DAB1200012345"
                            "DCD34ABCDEFGH"
                            "T0003        "
                            "X            ";
// The order matters: the tests pick the views by position, with 0 for the header, 1 for the detail
// and 2 for the trailer.
const QStringList kViews = {QStringLiteral("HEADER-VIEW"), QStringLiteral("DETAIL-VIEW"),
                            QStringLiteral("TRAILER-VIEW")};
// Written in small letters while the copybook has capitals, so the tests also need names to match
// whatever their case.
const QStringList kTypes = {QStringLiteral("H=header-view"), QStringLiteral("D=detail-view"),
                            QStringLiteral("T=trailer-view")};

QString path(const QString &below) {
    return QStringLiteral("BATCH-RECORD.") + below;
}

// The record types as the demo's command line gives them.
LayoutChoice fromCommandLine(const QString &copybook, const QString &records) {
    // The first entry stands for the program's name, as in any argv. The field is given without
    // the record's name before it.
    QStringList arguments = {QStringLiteral("commarea-demo"), QStringLiteral("--dialect"),
                             QStringLiteral("gnucobol"), QStringLiteral("--segment-field"),
                             QStringLiteral("rec-type")};
    for (const QString &type : kTypes)
        arguments << QStringLiteral("--segment") << type;
    arguments << copybook << records;
    std::vector<QByteArray> bytes;
    for (const QString &argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    // Holds pointers into the byte arrays, so those are all filled first and must live until the
    // command line has been read.
    std::vector<char *> argv;
    for (QByteArray &each : bytes)
        argv.push_back(each.data());
    int argc = int(argv.size());
    const CommandLine line = readCommandLine(argc, argv.data());
    // A function that returns a value cannot use QVERIFY, so a refusal ends the whole test program
    // here.
    if (line.exitStatus)
        qFatal("the command line was refused");
    return LayoutChoice::fromOptions(line.codec, line.segments);
}

// The same typed into the Open Copybook dialog.
LayoutChoice fromDialog(const QString &copybook) {
    LayoutChoice gnucobol;
    gnucobol.dialect = QStringLiteral("gnucobol");
    CopybookDialog dialog(copybook, gnucobol);
    // The dialog is never shown; its fields are filled by name. The types go in as one text:
    // "H=header-view, D=detail-view, T=trailer-view".
    dialog.findChild<QLineEdit *>(QStringLiteral("segmentField"))
        ->setText(QStringLiteral("rec-type"));
    dialog.findChild<QLineEdit *>(QStringLiteral("segments"))
        ->setText(kTypes.join(QStringLiteral(", ")));
    return dialog.choice();
}

} // namespace

// A file of several record types: each record shown in the view its type names, from the
// command line or the dialog alike, and a record of a type none names marked.
class TestRecordTypes : public QObject {
    Q_OBJECT

private slots:
    void eachRecordInItsOwnView_data() {
        QTest::addColumn<bool>("fromTheDialog");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("view"); // empty: every view
        QTest::addColumn<QString>("problem");
        // The five records run once for each way of giving the types, which makes ten rows with
        // the way at the front of each name.
        for (const bool dialog : {false, true}) {
            const char *through = dialog ? "dialog: " : "command line: ";
            const auto row = [&](const char *name) {
                return &QTest::newRow(
                    qPrintable(QLatin1StringView(through) + QLatin1StringView(name)));
            };
            *row("a header") << dialog << 0 << kViews[0] << QString();
            *row("a detail") << dialog << 1 << kViews[1] << QString();
            *row("a detail whose amount does not read")
                << dialog << 2 << kViews[1] << QStringLiteral("DTL-AMOUNT");
            *row("a trailer") << dialog << 3 << kViews[2] << QString();
            *row("a type none names")
                << dialog << 4 << QString() << QStringLiteral("\"X\", which names no record type");
        }
    }
    void eachRecordInItsOwnView() {
        QFETCH(bool, fromTheDialog);
        QFETCH(int, record);
        QFETCH(QString, view);
        QFETCH(QString, problem);
        RecordWindowFixture fixture;
        const QString copybook = fixture.file(QStringLiteral("batch.cpy"), kCopybook);
        const QString records = fixture.file(QStringLiteral("batch.dat"), kRecords);
        const LayoutChoice choice =
            fromTheDialog ? fromDialog(copybook) : fromCommandLine(copybook, records);
        FieldWindow &window = *fixture.window;
        QVERIFY(window.openCopybook(copybook, choice));
        QVERIFY(window.openRecords(records, RecordFile::Framing::Fixed, kLength));
        // The rows count records from 0, the window from 1.
        window.goToRecord(record + 1);

        for (const QString &each : kViews) {
            // For a type that no entry names, all three views must be there; otherwise just the
            // one that belongs to the record.
            const bool shown = view.isEmpty() || each == view;
            QCOMPARE(window.fieldModel()->indexOfPath(path(each)).isValid(), shown);
        }
        const RecordTableModel *table = window.recordModel();
        const QString told =
            table->index(record, RecordTableModel::kProblemColumn).data().toString();
        // An empty expectation means that no problem may be told at all, and the mark checked next
        // must agree with the text.
        QVERIFY2(problem.isEmpty() ? told.isEmpty() : told.contains(problem), qPrintable(told));
        QCOMPARE(table->index(record, RecordTableModel::kProblemColumn)
                     .data(RecordTableModel::BadRole)
                     .toBool(),
                 !problem.isEmpty());
        // A view the record is not holds no value in its row.
        const QModelIndex date =
            table->index(record, table->columnOf(path("HEADER-VIEW.HDR-DATE")));
        // The date cell is empty for a detail or a trailer. It is filled for a header, and also
        // for the unknown type, whose record is shown in every view.
        QCOMPARE(date.data().toString().isEmpty(), !view.isEmpty() && view != kViews[0]);
    }

    // Types the window cannot show are refused with why, and the window keeps what it had.
    void typesRefused_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("told");
        QTest::newRow("a field the record does not hold")
            << QStringLiteral("NO-SUCH") << kTypes << QStringLiteral("NO-SUCH is not a field");
        // HDR-DATE does exist in the copybook, but as a field inside a view, so being a known name
        // is not enough.
        QTest::newRow("a name that is no view")
            << QStringLiteral("REC-TYPE") << QStringList{QStringLiteral("H=HDR-DATE")}
            << QStringLiteral("HDR-DATE is not a view of REDEFINES");
        QTest::newRow("a value given twice")
            << QStringLiteral("REC-TYPE")
            << QStringList{QStringLiteral("H=HEADER-VIEW"), QStringLiteral("H=DETAIL-VIEW")}
            << QStringLiteral("H is given twice");
        // The field that tells the type may not itself lie in one of the views it chooses between.
        QTest::newRow("a field after the views")
            << QStringLiteral("TRAILER-VIEW.TRL-COUNT") << kTypes
            << QStringLiteral("comes after the views");
    }
    void typesRefused() {
        QFETCH(QString, field);
        QFETCH(QStringList, types);
        QFETCH(QString, told);
        RecordWindowFixture fixture;
        const QString copybook = fixture.file(QStringLiteral("batch.cpy"), kCopybook);
        LayoutChoice choice;
        choice.segmentField = field;
        // Splits at the first equals sign: "H=HDR-DATE" gives the value H and the view HDR-DATE.
        // The choice is filled directly here, with neither the dialog nor the command line
        // between.
        for (const QString &type : types)
            choice.segments.emplace_back(type.section(u'=', 0, 0), type.section(u'=', 1));
        // The ledger is opened first so that the window has something to keep when the batch
        // copybook is refused.
        QVERIFY(fixture.openLedger());
        // Must be in place before the refusal, since the message box would otherwise wait for an
        // answer. Its list of texts then shows that exactly one box came up.
        BoxAnswerer boxes;
        QVERIFY(!fixture.window->openCopybook(copybook, choice));
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains(told), qPrintable(boxes.texts.first()));
        // The layout is still that of the ledger, so the refused copybook replaced nothing.
        QCOMPARE(fixture.window->layout()->record()->name(), QStringLiteral("LEDGER-ENTRY"));
    }
};

QTEST_MAIN(TestRecordTypes)
#include "test_record_types.moc"
