// SPDX-License-Identifier: MIT
// The record that VALUE clauses make, byte for byte against the one that a program compiled
// by GnuCOBOL holds in WORKING-STORAGE before its first statement.
#include "copybook/field_codec.h"
#include "copybook/initial_record.h"
#include "copybook/reader.h"

#include <QProcess>
#include <QTest>

using namespace copybook;

namespace {

// The GnuCOBOL tests use this one dialect both to read the copybook and to lay in the values, so
// the two steps cannot disagree on sizes or byte order.
Dialect gnucobolDialect() {
    return *Dialect::chosen(Compiler::GnuCobol, QString(), true);
}

Copybook readPath(const QString &path) {
    ReadOptions options;
    options.dialect = gnucobolDialect();
    return readFile(path, options);
}

Copybook readText(const QString &text) {
    ReadOptions options;
    options.dialect = gnucobolDialect();
    return copybook::read(text, QStringLiteral("inline.cpy"), options);
}

} // namespace

// Qt Test runs initTestCase once before the other slots, and what it stores serves each row of
// matchesGnuCobol. The remaining tests parse their own inline copybooks and need neither member.
class TestInitialRecord : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void matchesGnuCobol_data();
    void matchesGnuCobol();
    void refusesValuesTheItemCannotHold_data();
    void refusesValuesTheItemCannotHold();
    void ebcdicFillsWithItsOwnCharacters();
    void wideTextStartsAsItsBlanks();

private:
    Copybook m_book;
    // Raw standard output, the records laid end to end with nothing between them, so a record is
    // found by summing the lengths before it.
    QByteArray m_programOutput;
};

void TestInitialRecord::initTestCase() {
    m_book = readPath(QStringLiteral(INITIAL_VALUES_COPYBOOK));
    QProcess program;
    program.start(QStringLiteral(INITIAL_VALUES_PROGRAM), {});
    // The wait also returns false when the program could not be started, so a wrong path fails
    // here rather than as a mismatch of bytes.
    QVERIFY2(program.waitForFinished(60000), "the COBOL program did not finish");
    QCOMPARE(program.exitCode(), 0);
    m_programOutput = program.readAllStandardOutput();
}

// Each row names a record of the copybook. A record without a row must still be in the program's
// output, because its length counts towards the offsets of those after it.
void TestInitialRecord::matchesGnuCobol_data() {
    QTest::addColumn<QString>("record");
    QTest::newRow("text literals, joined, hexadecimal, justified") << "TEXT-VALUES";
    QTest::newRow("zoned numbers, signed, scaled, separate signs") << "ZONED-VALUES";
    QTest::newRow("binary and native binary, scaled") << "BINARY-VALUES";
    QTest::newRow("packed decimal") << "PACKED-VALUES";
    QTest::newRow("floating point") << "FLOAT-VALUES";
    QTest::newRow("figurative constants and ALL") << "FIGURATIVE-VALUES";
    QTest::newRow("groups with a value") << "GROUP-VALUES";
    QTest::newRow("values in every occurrence of a table") << "TABLE-VALUES";
    QTest::newRow("spaces and zeros, edited zeros") << "DEFAULT-VALUES";
    QTest::newRow("a view takes nothing of its own") << "REDEFINED-VALUES";
    QTest::newRow("GnuCOBOL's own usages and PIC N") << "USAGE-VALUES";
}

void TestInitialRecord::matchesGnuCobol() {
    QFETCH(QString, record);
    // The program writes every record, one after another, in the copybook's order.
    int offset = 0;
    const Record *found = nullptr;
    for (const Record &each : m_book.records) {
        if (each.name() == record) {
            found = &each;
            break;
        }
        // Records before the wanted one are skipped at their greatest length: after records of 10
        // and 20 bytes, the third starts at offset 30.
        offset += each.maxLength();
    }
    QVERIFY(found);
    // mid() would quietly return fewer bytes from a short output, so the length is checked first.
    QVERIFY(offset + found->maxLength() <= m_programOutput.size());
    const QByteArray expected = m_programOutput.mid(offset, found->maxLength());
    const std::string made = initialRecord(*found, gnucobolDialect());
    QCOMPARE(QByteArray::fromStdString(made).toHex(' '), expected.toHex(' '));
}

void TestInitialRecord::refusesValuesTheItemCannotHold_data() {
    QTest::addColumn<QString>("copybook");
    QTest::addColumn<QString>("field");
    QTest::newRow("more digits than the picture") << "01 R. 05 N PIC 9(2) VALUE 123."
                                                  << "N";
    QTest::newRow("more decimals than the picture") << "01 R. 05 N PIC 9V9 VALUE 1.25."
                                                    << "N";
    QTest::newRow("a negative value for an unsigned number") << "01 R. 05 N PIC 9(3) VALUE -1."
                                                             << "N";
    // A stands before N, so this row also shows that the error names the item at fault and not
    // merely the first one.
    QTest::newRow("text for a number") << "01 R. 05 A PIC X. 05 N PIC 9(3) VALUE \"12\"."
                                       << "N";
}

void TestInitialRecord::refusesValuesTheItemCannotHold() {
    QFETCH(QString, copybook);
    QFETCH(QString, field);
    // Seven blanks put the text in column 8, past the sequence and indicator columns of
    // fixed-format source.
    const Copybook book = readText(QStringLiteral("       ") + copybook);
    try {
        initialRecord(book.records.front(), gnucobolDialect());
        QFAIL("the value was laid in");
    } catch (const FieldError &error) {
        // The message must begin with the field's name; the wording after it is left open.
        QVERIFY2(error.message().startsWith(field), qPrintable(error.message()));
    }
}

void TestInitialRecord::ebcdicFillsWithItsOwnCharacters() {
    ReadOptions options;
    const Copybook book = copybook::read(
        QStringLiteral("       01 R. 05 A PIC X(2) VALUE \"A\".\n"
                       "       05 Z PIC X(2) VALUE ZEROS. 05 Q PIC X VALUE QUOTE.\n"
                       "       05 N PIC S9(2) VALUE -1. 05 H PIC X VALUE HIGH-VALUE.\n"),
        QStringLiteral("inline.cpy"), options);
    const std::string made = initialRecord(book.records.front(), Dialect::ibm());
    // By item: "A" and a blank are c1 40, the zeros f0 f0, the quote 7f, and HIGH-VALUE ff. The -1
    // in S9(2) is f0 d1, its sign held in the zone of the last digit.
    QCOMPARE(QByteArray::fromStdString(made).toHex(' '), QByteArray("c1 40 f0 f0 7f f0 d1 ff"));
}

// National text starts as blanks of UTF-16, double bytes as the double-byte blank.
void TestInitialRecord::wideTextStartsAsItsBlanks() {
    ReadOptions options;
    const Copybook book =
        copybook::read(QStringLiteral("       01 R. 05 N PIC N(2). 05 G PIC G(1). 05 X PIC X.\n"),
                       QStringLiteral("inline.cpy"), options);
    const std::string made = initialRecord(book.records.front(), Dialect::ibm());
    // Two UTF-16 blanks of 00 20, one double-byte blank of 40 40, then the single-byte blank 40
    // for X.
    QCOMPARE(QByteArray::fromStdString(made).toHex(' '), QByteArray("00 20 00 20 40 40 40"));
}

// No application object is created; QProcess can still be waited for, as waitForFinished needs no
// event loop.
QTEST_APPLESS_MAIN(TestInitialRecord)
#include "test_initial_record.moc"
