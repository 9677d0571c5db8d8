// SPDX-License-Identifier: MIT
#include "copybook/reader.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <vector>

// Every copybook of the corpus, and the shipped one, laid out by GnuCOBOL too: a program that
// copies it prints each named item's offset from its record and its length, and GnuCOBOL's
// symbol listing gives the size of every item, FILLER included. The library must agree on
// every item: in the ibm dialect with IBM's binary sizes (2, 4 or 8 bytes), and in the
// gnucobol dialect with GnuCOBOL's default options.
namespace {

using copybook::Copybook;
using copybook::Item;
using copybook::Record;

// Program text that reads the same in fixed and free format: code from column 8, none past
// column 72, nothing in column 7, so that a copybook switching to free format leaves it valid.
class ProgramText {
public:
    // Seven blanks and at most 65 characters of code end exactly at column 72. A longer line would
    // be cut in fixed format, so it fails the test here and is left out of the program text.
    void line(const QString &code) {
        QVERIFY2(code.size() <= 65, qPrintable(code));
        m_text += QStringLiteral("       ") + code + QLatin1Char('\n');
    }
    // A reference qualified by every named group above the item, one qualifier a line, with
    // a subscript of 1 for each table that holds it.
    void reference(const Record &record, int index, const QString &before, const QString &after) {
        const Item &item = record.items[static_cast<size_t>(index)];
        line(before + item.name);
        // Climbs from the item's parent to the record itself, which has no parent. FILLER groups
        // are passed over, since COBOL has no way to name them in a qualifier.
        for (int at = item.parent; at != copybook::kNone;
             at = record.items[static_cast<size_t>(at)].parent)
            if (!record.items[static_cast<size_t>(at)].isFiller())
                line(QStringLiteral("    OF ") + record.items[static_cast<size_t>(at)].name);
        // An item inside two tables gets "(1, 1)", so the address taken is that of its first
        // occurrence, which is what `Item::offset` holds.
        const int dimensions = record.dimensions(index);
        if (dimensions > 0) {
            QStringList ones;
            for (int i = 0; i < dimensions; ++i)
                ones << QStringLiteral("1");
            line(QStringLiteral("    (") + ones.join(QStringLiteral(", ")) + QLatin1Char(')'));
        }
        line(after);
    }
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// Builds the measuring program in three parts: working fields, the copybook through COPY, then
// statements that print one line for each named item. The line carries the record's number and the
// item's number in `book`, so the caller can find the item again without matching names.
QString program(const Copybook &book, const QString &copybookName, bool wrap) {
    ProgramText p;
    p.line(QStringLiteral("IDENTIFICATION DIVISION."));
    p.line(QStringLiteral("PROGRAM-ID. LAYOUT."));
    p.line(QStringLiteral("DATA DIVISION."));
    p.line(QStringLiteral("WORKING-STORAGE SECTION."));
    // COBOL does not subtract pointers, so each one is redefined as a native binary number over
    // the same 8 bytes, and the numbers are subtracted. The fields of this program all begin with
    // LAYOUT-, which is how the listing check tells them from the copybook's items; a copybook in
    // the corpus must not use that prefix.
    p.line(QStringLiteral("01 LAYOUT-BASE USAGE POINTER."));
    p.line(QStringLiteral("01 LAYOUT-BASE-N REDEFINES LAYOUT-BASE PIC S9(18) COMP-5."));
    p.line(QStringLiteral("01 LAYOUT-ITEM USAGE POINTER."));
    p.line(QStringLiteral("01 LAYOUT-ITEM-N REDEFINES LAYOUT-ITEM PIC S9(18) COMP-5."));
    p.line(QStringLiteral("01 LAYOUT-OFFSET PIC -(18)9."));
    p.line(QStringLiteral("01 LAYOUT-LENGTH PIC -(18)9."));
    // A copybook with no 01 is copied under a level-01 item of the record's name, as the
    // library names it.
    if (wrap)
        p.line(QStringLiteral("01 ") + book.records.front().name() + QLatin1Char('.'));
    p.line(QStringLiteral("COPY \"") + copybookName + QStringLiteral("\"."));
    p.line(QStringLiteral("PROCEDURE DIVISION."));
    // Each record takes its own base address, so offsets start again at 0 for every record. The
    // counters have to be set before the items are measured, because the length of a group that
    // holds such a table follows the counter's value at run time.
    for (size_t r = 0; r < book.records.size(); ++r) {
        const Record &record = book.records[r];
        // Tables that depend on a counter are measured at their largest.
        for (const Item &item : record.items)
            if (item.dependingOn != copybook::kNone)
                p.reference(record, item.dependingOn,
                            QStringLiteral("MOVE %1 TO ").arg(item.occursMax), QString());
        p.line(QStringLiteral("SET LAYOUT-BASE TO ADDRESS OF ") + record.name());
        for (size_t i = 0; i < record.items.size(); ++i) {
            if (record.items[i].isFiller())
                continue;
            const int index = static_cast<int>(i);
            p.reference(record, index, QStringLiteral("SET LAYOUT-ITEM TO ADDRESS OF "), QString());
            p.line(QStringLiteral("COMPUTE LAYOUT-OFFSET = LAYOUT-ITEM-N - LAYOUT-BASE-N"));
            p.reference(record, index, QStringLiteral("MOVE FUNCTION BYTE-LENGTH("),
                        QStringLiteral(") TO LAYOUT-LENGTH"));
            // Prints four fields: record number, item number, offset and length. The two numbers
            // are edited with leading blanks, which the reader of this output squeezes out before
            // splitting.
            p.line(QStringLiteral("DISPLAY \"%1 %2 \" LAYOUT-OFFSET \" \" LAYOUT-LENGTH")
                       .arg(r)
                       .arg(i));
        }
    }
    p.line(QStringLiteral("STOP RUN."));
    return p.text();
}

} // namespace

// Compares the library's layout with the one GnuCOBOL makes of the same copybook. Each row reads
// one copybook in one dialect, writes a COBOL program from the result, compiles it with a symbol
// listing and runs it. The program's output checks the offset and length of the named items; the
// listing then checks the size and order of all items. Both comparisons end by counting, so that
// an item missing from either output is a failure too. It needs the compiler at COBC and a
// writable WORK_DIR.
class TestCopybookLayoutCobol : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(QDir().mkpath(QStringLiteral(WORK_DIR))); }

    void agreesWithGnuCobol_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("gnucobol"); // else ibm
        const QDir corpus(QStringLiteral(COPYBOOK_CORPUS));
        QStringList paths;
        for (const QString &file :
             corpus.entryList({QStringLiteral("*.cpy")}, QDir::Files, QDir::Name))
            paths << corpus.filePath(file);
        // Checked before the sample copybook is added: afterwards the list could not be empty, and
        // a wrong corpus path would pass with that one copybook alone.
        QVERIFY(!paths.isEmpty());
        paths << QStringLiteral(SAMPLE_COPYBOOK);
        for (const bool gnucobol : {false, true})
            for (const QString &path : paths)
                QTest::newRow(
                    qPrintable(QFileInfo(path).fileName() +
                               (gnucobol ? QStringLiteral(", gnucobol") : QStringLiteral(", ibm"))))
                    << path << gnucobol;
    }

    void agreesWithGnuCobol() {
        QFETCH(QString, path);
        QFETCH(bool, gnucobol);
        copybook::ReadOptions options;
        if (gnucobol)
            options.dialect = copybook::Dialect::gnucobol();
        const QStringList cobcOptions =
            gnucobol ? QStringList() : QStringList{QStringLiteral("-fbinary-size=2-4-8")};
        const Copybook book = copybook::readFile(path, options);
        // The dialect is part of the name because both rows of a copybook write a source, a
        // program and a listing into the same directory.
        const QString name = QFileInfo(path).completeBaseName() +
                             (gnucobol ? QStringLiteral("_gnucobol") : QStringLiteral("_ibm"));
        const QDir work(QStringLiteral(WORK_DIR));
        const bool wrap = book.records.front().items.front().line == 0;
        QFile source(work.filePath(name + QStringLiteral(".cob")));
        QVERIFY(source.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QFileInfo copybookFile(path);
        source.write(program(book, copybookFile.fileName(), wrap).toUtf8());
        // Closing writes out what is still buffered; the compiler opens the file next and must
        // find it complete.
        source.close();

        const QString executable = work.filePath(name);
        const QString listing = work.filePath(name + QStringLiteral(".lst"));
        QProcess cobc;
        cobc.setWorkingDirectory(work.path());
        cobc.start(QStringLiteral(COBC),
                   cobcOptions + QStringList{QStringLiteral("-x"), QStringLiteral("-I"),
                                             copybookFile.absolutePath(), QStringLiteral("-t"),
                                             listing, QStringLiteral("-ftsymbols"),
                                             QStringLiteral("-o"), executable, source.fileName()});
        QVERIFY(cobc.waitForFinished(120000));
        QVERIFY2(cobc.exitCode() == 0, cobc.readAllStandardError().constData());

        QProcess run;
        run.start(executable, {});
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), 0);
        int compared = 0;
        for (const QByteArray &line : run.readAllStandardOutput().split('\n')) {
            // Squeezing the blanks turns "0 3", a padded offset and a padded length into exactly
            // four fields. The empty piece after the last line break has another count and is
            // skipped.
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() != 4)
                continue;
            const Record &record = book.records.at(fields[0].toUInt());
            const Item &item = record.items.at(fields[1].toUInt());
            const QString what = item.path;
            QVERIFY2(item.offset == fields[2].toInt(),
                     qPrintable(QStringLiteral("%1: offset %2, GnuCOBOL %3")
                                    .arg(what)
                                    .arg(item.offset)
                                    .arg(fields[2])));
            QVERIFY2(item.length == fields[3].toInt(),
                     qPrintable(QStringLiteral("%1: length %2, GnuCOBOL %3")
                                    .arg(what)
                                    .arg(item.length)
                                    .arg(fields[3])));
            ++compared;
        }
        // Without this count, a program that printed nothing, or lines of another shape, would
        // pass, since the loop above skips what it does not recognise.
        int named = 0;
        for (const Record &record : book.records)
            for (const Item &item : record.items)
                named += item.isFiller() ? 0 : 1;
        QCOMPARE(compared, named);

        // The listing's sizes, in the copybook's order: one occurrence of an elementary table,
        // every occurrence of a group table.
        QFile symbols(listing);
        QVERIFY(symbols.open(QIODevice::ReadOnly));
        static const QRegularExpression entry(
            QStringLiteral("^(\\d+) +[A-Z-]+ +(\\d\\d) +([A-Z0-9_-]+)"),
            QRegularExpression::MultilineOption);
        // Flattens the records into one list, FILLER included, in the order the listing is
        // expected to have. The pointers refer into `book`, which is not changed while they are in
        // use.
        std::vector<const Item *> items;
        for (const Record &record : book.records)
            for (const Item &item : record.items)
                items.push_back(&item);
        size_t at = 0;
        const QString text = QString::fromUtf8(symbols.readAll());
        // The search for entries starts at the heading of the symbol table, so that no text above
        // it in the listing can be taken for an entry.
        const qsizetype table = text.indexOf(QLatin1StringView("\nSIZE "));
        QVERIFY(table >= 0);
        auto matches = entry.globalMatch(text.sliced(table));
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            if (match.captured(3).startsWith(QLatin1StringView("LAYOUT-")))
                continue;
            // Entries and items advance together. The bound is checked before indexing, and
            // comparing the names keeps one missing or extra entry from shifting every later
            // comparison unnoticed.
            QVERIFY2(at < items.size(), qPrintable(match.captured(0)));
            const Item &item = *items[at++];
            QCOMPARE(match.captured(3), item.name);
            // A group of 9 bytes that occurs 3 times is compared as 27, while an elementary PIC X
            // that occurs 80 times is compared as 1. The product is taken in 64 bits.
            const qint64 size = item.isGroup() ? qint64(item.length) * item.occursMax : item.length;
            QVERIFY2(size == match.captured(1).toLongLong(),
                     qPrintable(QStringLiteral("%1: %2 bytes, GnuCOBOL %3")
                                    .arg(item.path)
                                    .arg(size)
                                    .arg(match.captured(1))));
        }
        QCOMPARE(at, items.size());
    }
};

QTEST_GUILESS_MAIN(TestCopybookLayoutCobol)
#include "test_copybook_layout_cobol.moc"
