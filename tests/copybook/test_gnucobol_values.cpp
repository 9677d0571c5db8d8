// SPDX-License-Identifier: MIT
#include "copybook/reader.h"
#include "copybook/record_codec.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace copybook;

// Values exchanged with GnuCOBOL over the corpus, both ways. For each copybook a generated
// program copies it; for each row of values it MOVEs them into every record and writes the
// record's bytes, which the library reads in GnuCOBOL's dialect; and it reads the records
// that the library wrote with the same values and compares each field with its literal.
namespace {

enum class Row { Zero, Largest, Negative, Fraction, Pattern };

// One elementary occurrence that both sides fill and check.
struct Case {
    QString name;      // as the library names it
    QString reference; // as COBOL writes it: qualified, subscripted
    QString literal;   // as COBOL writes the value
    std::string value; // as the library reads and writes it
};

struct RecordCases {
    int record;
    std::vector<Case> cases;
    QByteArray libraryBytes; // the record as the library wrote it
};

struct Program {
    QString path;
    QString error; // why there is none
    std::map<Row, std::vector<RecordCases>> rows;
};

// The value text of stored digits scaled by 10^-scale: no leading zeros, a fraction of the
// scale's digits, no sign on zero.
std::string decimal(std::string stored, int scale, bool negative) {
    std::string integers;
    std::string fraction;
    if (scale <= 0) {
        integers = stored + std::string(size_t(-scale), '0');
    } else {
        if (stored.size() <= size_t(scale))
            stored.insert(0, size_t(scale) + 1 - stored.size(), '0');
        integers = stored.substr(0, stored.size() - size_t(scale));
        fraction = stored.substr(stored.size() - size_t(scale));
    }
    const bool zero = stored.find_first_not_of('0') == std::string::npos;
    integers.erase(0, std::min(integers.find_first_not_of('0'), integers.size()));
    return (negative && !zero ? "-" : "") + (integers.empty() ? "0" : integers) +
           (fraction.empty() ? "" : "." + fraction);
}

std::string numberFor(const Item &item, Row row) {
    const int stored = item.digits - item.scalingPositions;
    const bool isSigned = item.sign != SignPosition::None;
    const std::string pattern = "12345678901234567890123456789012345678";
    switch (row) {
    case Row::Zero:
        return decimal("0", item.scale, false);
    case Row::Largest:
        return decimal(std::string(size_t(stored), '9'), item.scale, false);
    case Row::Negative:
        return decimal(std::string(size_t(stored), '9'), item.scale, isSigned);
    case Row::Fraction:
        return decimal("1", item.scale, isSigned);
    case Row::Pattern:
        return decimal(pattern.substr(0, size_t(stored)), item.scale, isSigned);
    }
    return {};
}

// Values that both binary formats hold exactly.
std::string floatFor(Row row) {
    switch (row) {
    case Row::Zero:
        return "0";
    case Row::Largest:
        return "16777216";
    case Row::Negative:
        return "-1.5";
    case Row::Fraction:
        return "0.25";
    case Row::Pattern:
        return "12345.5";
    }
    return {};
}

// Letters and spaces, so that an alphabetic item holds them too.
std::string textFor(const Item &item, Row row) {
    static const std::string kTexts[] = {"", "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG ",
                                         "lower case letters", "A", "Mixed Case Text Here"};
    std::string text = kTexts[int(row)];
    while (row == Row::Largest && text.size() < size_t(item.length))
        text += text;
    text.resize(std::min(text.size(), size_t(item.length)));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A DEPENDING ON counter holds a count its table takes: the fewest, the most, or between.
int countFor(const Item &table, Row row) {
    switch (row) {
    case Row::Zero:
        return table.occursMin;
    case Row::Largest:
        return table.occursMax;
    default:
        return std::max(1, (table.occursMin + table.occursMax) / 2);
    }
}

// An alphanumeric picture with B, 0 or / inserts characters of its own into what it holds.
bool insertsCharacters(const QString &picture) {
    int depth = 0;
    for (const QChar c : picture) {
        depth += c == u'(' ? 1 : c == u')' ? -1 : 0;
        if (depth == 0 && (c == u'B' || c == u'0' || c == u'/'))
            return true;
    }
    return false;
}

// BLANK WHEN ZERO makes an item edited for COBOL, compared as text. GnuCOBOL 3.1 loops
// forever on MOVE 0 to a binary item scaled by P, and drops digits moved into a packed one,
// so those are left to the hand-derived bytes of the value tests.
bool isChecked(const Item &item, const Occurrence &occurrence) {
    const bool scaledBinaryOrPacked = item.scalingPositions > 0 && item.usage != Usage::Display;
    return !item.isFiller() && !occurrence.redefining && !item.blankWhenZero &&
           !scaledBinaryOrPacked && item.category != Category::NumericEdited &&
           !insertsCharacters(item.picture);
}

// A text literal in pieces short enough for the fixed format's columns; for a JUSTIFIED
// RIGHT item as long as the item, so that COBOL compares it as the item holds it.
QString textLiteral(const Item &item, const std::string &value) {
    if (value.empty())
        return QStringLiteral("SPACES");
    QStringList pieces;
    QString text = QString::fromStdString(value);
    if (item.justifiedRight)
        text = text.rightJustified(item.length);
    for (qsizetype at = 0; at < text.size(); at += 40)
        pieces << u'"' + text.mid(at, 40) + u'"';
    return pieces.join(QStringLiteral("\n               & "));
}

QString reference(const Record &record, const Occurrence &occurrence) {
    QStringList chain;
    for (int at = occurrence.item; at != kNone; at = record.items[size_t(at)].parent)
        chain << record.items[size_t(at)].name;
    QString text = chain.join(QStringLiteral("\n               OF "));
    if (!occurrence.subscripts.empty()) {
        QStringList subscripts;
        for (const int subscript : occurrence.subscripts)
            subscripts << QString::number(subscript);
        text += QStringLiteral("\n               (%1)").arg(subscripts.join(u", "));
    }
    return text;
}

// The cases of one record for one row, with the bytes the library writes for them.
RecordCases casesFor(const Record &record, int index, Row row, const RecordCodec &codec) {
    std::vector<int> counted(record.items.size(), kNone); // the table a counter counts
    for (size_t i = 0; i < record.items.size(); ++i)
        if (record.items[i].dependingOn != kNone)
            counted[size_t(record.items[i].dependingOn)] = int(i);
    RecordCases result{index, {}, QByteArray(record.maxLength(), ' ')};
    std::string_view bytes(result.libraryBytes.constData(), size_t(result.libraryBytes.size()));
    char *out = result.libraryBytes.data();
    // Bytes that neither side checks still have to read: a redefinition's or a FILLER's.
    const int length = codec.forEachField(bytes, [&](const Occurrence &occurrence) {
        const Item &item = record.items[size_t(occurrence.item)];
        if (!isChecked(item, occurrence))
            return;
        std::string value;
        if (counted[size_t(occurrence.item)] != kNone)
            value = std::to_string(
                countFor(record.items[size_t(counted[size_t(occurrence.item)])], row));
        else if (item.category == Category::FloatingPoint)
            value = floatFor(row);
        else if (item.category == Category::Numeric)
            value = numberFor(item, row);
        else
            value = textFor(item, row);
        codec.encode(occurrence, value, out);
        const bool text =
            item.category != Category::Numeric && item.category != Category::FloatingPoint;
        const QString literal = text ? textLiteral(item, value) : QString::fromStdString(value);
        result.cases.push_back(
            Case{codec.location(occurrence).name(), reference(record, occurrence), literal, value});
    });
    result.libraryBytes.truncate(length);
    return result;
}

QString fileName(const char *side, Row row, int record) {
    return QStringLiteral("%1-%2-%3.bin").arg(QLatin1StringView(side)).arg(int(row)).arg(record);
}

// The paragraph of one row: MOVE every value, write each record; read each record the library
// wrote and compare every field with its value.
QString paragraph(const Copybook &copybook, Row row, const std::vector<RecordCases> &records) {
    QString text = QStringLiteral("       ROW-%1.\n").arg(int(row));
    for (const RecordCases &record : records) {
        const QString name = copybook.records[size_t(record.record)].name();
        for (const Case &field : record.cases)
            text += QStringLiteral("           MOVE %1\n             TO %2\n")
                        .arg(field.literal, field.reference);
        text += QStringLiteral("           MOVE \"%1\" TO FILE-NAME\n"
                               "           CALL \"CBL_CREATE_FILE\" USING FILE-NAME 2 0 0 FH\n"
                               "           MOVE %2 TO FLEN\n"
                               "           CALL \"CBL_WRITE_FILE\" USING FH FOFF FLEN FFLG %3\n"
                               "           CALL \"CBL_CLOSE_FILE\" USING FH\n"
                               "           INITIALIZE %3\n"
                               "           MOVE \"%4\" TO FILE-NAME\n"
                               "           CALL \"CBL_OPEN_FILE\" USING FILE-NAME 1 0 0 FH\n"
                               "           CALL \"CBL_READ_FILE\" USING FH FOFF FLEN FFLG %3\n"
                               "           CALL \"CBL_CLOSE_FILE\" USING FH\n")
                    .arg(fileName("cobol", row, record.record))
                    .arg(record.libraryBytes.size())
                    .arg(name, fileName("library", row, record.record));
        for (size_t index = 0; index < record.cases.size(); ++index)
            text += QStringLiteral("           IF %1\n               NOT = %2\n"
                                   "               DISPLAY \"MISMATCH %3 %4: \" %1\n"
                                   "           END-IF\n")
                        .arg(record.cases[index].reference, record.cases[index].literal)
                        .arg(record.record)
                        .arg(index);
    }
    return text + QStringLiteral("           DISPLAY \"CHECKED\".\n");
}

QString programText(const QString &copybookName, const Copybook &copybook,
                    const std::map<Row, std::vector<RecordCases>> &rows, bool hasLevel01) {
    QString text = QStringLiteral("       IDENTIFICATION DIVISION.\n"
                                  "       PROGRAM-ID. VALUECHECK.\n"
                                  "       DATA DIVISION.\n"
                                  "       WORKING-STORAGE SECTION.\n"
                                  "       01  FH PIC X(4) COMP-X.\n"
                                  "       01  FOFF PIC X(8) COMP-X VALUE 0.\n"
                                  "       01  FLEN PIC X(4) COMP-X.\n"
                                  "       01  FFLG PIC X COMP-X VALUE 0.\n"
                                  "       01  ROW-ARGUMENT PIC X(8).\n"
                                  "       01  FILE-NAME PIC X(64).\n");
    if (!hasLevel01)
        text += QStringLiteral("       01  %1.\n").arg(copybook.records.front().name());
    text += QStringLiteral("           COPY \"%1\".\n").arg(copybookName);
    if (copybook.text.contains(QLatin1StringView(">>SOURCE")))
        text += QStringLiteral("       >>SOURCE FORMAT IS FIXED\n");
    text += QStringLiteral("       PROCEDURE DIVISION.\n"
                           "           ACCEPT ROW-ARGUMENT FROM COMMAND-LINE\n"
                           "           EVALUATE ROW-ARGUMENT\n");
    for (const auto &[row, records] : rows)
        text += QStringLiteral("             WHEN \"%1\" PERFORM ROW-%1\n").arg(int(row));
    text += QStringLiteral("           END-EVALUATE\n           STOP RUN.\n");
    for (const auto &[row, records] : rows)
        text += paragraph(copybook, row, records);
    return text;
}

const Row kRows[] = {Row::Zero, Row::Largest, Row::Negative, Row::Fraction, Row::Pattern};

} // namespace

Q_DECLARE_METATYPE(Row)

class TestGnuCobolValues : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_work;
    std::map<QString, Copybook> m_copybooks;
    std::map<QString, Program> m_programs;
    const Dialect m_dialect = Dialect::gnucobol();

    QStringList corpus() const {
        return QDir(QStringLiteral(COPYBOOK_CORPUS))
            .entryList({QStringLiteral("*.cpy")}, QDir::Files, QDir::Name);
    }

    // The program for a copybook, generated and compiled once for every row.
    const Program &program(const QString &file) {
        if (const auto found = m_programs.find(file); found != m_programs.end())
            return found->second;
        Program &program = m_programs[file];
        const QString path = QDir(QStringLiteral(COPYBOOK_CORPUS)).filePath(file);
        const Copybook &copybook = m_copybooks[file] = readFile(path);
        for (const Row row : kRows)
            for (size_t index = 0; index < copybook.records.size(); ++index) {
                const Record &record = copybook.records[index];
                program.rows[row].push_back(
                    casesFor(record, int(index), row, RecordCodec(record, m_dialect)));
            }
        const bool hasLevel01 = copybook.records.front().items.front().line != 0;
        const QString base = m_work.filePath(QFileInfo(file).baseName());
        QFile source(base + QStringLiteral(".cob"));
        if (!source.open(QIODevice::WriteOnly))
            program.error = source.errorString();
        // The copybook is found through its folder, so that a deep checkout keeps the program
        // within its columns.
        source.write(programText(file, copybook, program.rows, hasLevel01).toUtf8());
        source.close();
        QProcess cobc;
        cobc.setWorkingDirectory(m_work.path());
        cobc.start(QStringLiteral("cobc"),
                   {QStringLiteral("-x"), QStringLiteral("-fbinary-size=2-4-8"),
                    QStringLiteral("-I"), QStringLiteral(COPYBOOK_CORPUS), QStringLiteral("-o"),
                    base, source.fileName()});
        if (!cobc.waitForFinished(120000) || cobc.exitCode() != 0)
            program.error =
                QString::fromLocal8Bit(cobc.readAllStandardError() + cobc.readAllStandardOutput());
        else
            program.path = base;
        return program;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_work.isValid());
        QVERIFY2(corpus().size() >= 12, qPrintable(QStringLiteral(COPYBOOK_CORPUS)));
    }

    void valuesCrossBothWays_data() {
        QTest::addColumn<Row>("row");
        QTest::newRow("zero and spaces") << Row::Zero;
        QTest::newRow("the largest each picture holds") << Row::Largest;
        QTest::newRow("the largest negative") << Row::Negative;
        QTest::newRow("the smallest fraction") << Row::Fraction;
        QTest::newRow("every digit") << Row::Pattern;
    }
    void valuesCrossBothWays() {
        QFETCH(Row, row);
        QStringList mismatches;
        for (const QString &file : corpus()) {
            const Program &built = program(file);
            QVERIFY2(built.error.isEmpty(), qPrintable(file + u'\n' + built.error));
            const std::vector<RecordCases> &records = built.rows.at(row);
            for (const RecordCases &record : records) {
                QFile library(m_work.filePath(fileName("library", row, record.record)));
                QVERIFY(library.open(QIODevice::WriteOnly));
                library.write(record.libraryBytes);
            }
            QProcess cobol;
            cobol.setWorkingDirectory(m_work.path());
            cobol.start(built.path, {QString::number(int(row))});
            QVERIFY(cobol.waitForFinished(60000));
            const QStringList lines =
                QString::fromLatin1(cobol.readAllStandardOutput()).trimmed().split(u'\n');
            if (lines.last() != u"CHECKED")
                mismatches << file + QStringLiteral(": the program did not finish: ") +
                                  lines.join(u'\n');
            for (const QString &line : lines.first(lines.size() - 1)) {
                // "MISMATCH record case: what COBOL read"
                const QStringList words = line.split(u' ');
                const auto &cases = records.at(size_t(words.value(1).toInt())).cases;
                const Case &field = cases.at(size_t(words.value(2).chopped(1).toInt()));
                mismatches << QStringLiteral("%1 %2: the library wrote %3, COBOL read %4")
                                  .arg(file, field.name, QString::fromStdString(field.value),
                                       line.section(u' ', 3));
            }

            const Copybook &copybook = m_copybooks.at(file);
            for (const RecordCases &record : records) {
                QFile written(m_work.filePath(fileName("cobol", row, record.record)));
                QVERIFY(written.open(QIODevice::ReadOnly));
                const QByteArray bytes = written.readAll();
                const std::string_view view(bytes.constData(), size_t(bytes.size()));
                const Record &layout = copybook.records[size_t(record.record)];
                const RecordCodec codec(layout, m_dialect);
                size_t next = 0;
                std::string value;
                try {
                    codec.forEachField(view, [&](const Occurrence &occurrence) {
                        if (!isChecked(layout.items[size_t(occurrence.item)], occurrence))
                            return;
                        const Case &expected = record.cases.at(next++);
                        value.clear();
                        codec.decode(occurrence, view, value);
                        if (value != expected.value ||
                            codec.location(occurrence).name() != expected.name)
                            mismatches << QStringLiteral("%1 %2: COBOL wrote %3, read as %4 (%5)")
                                              .arg(file, expected.name,
                                                   QString::fromStdString(expected.value),
                                                   QString::fromStdString(value),
                                                   QString::fromLatin1(bytes.toHex(' ')));
                    });
                } catch (const FieldError &error) {
                    mismatches << file + QStringLiteral(": ") + error.message();
                }
                if (next != record.cases.size())
                    mismatches << file + QStringLiteral(": COBOL's record has other fields");
            }
        }
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestGnuCobolValues)
#include "test_gnucobol_values.moc"
