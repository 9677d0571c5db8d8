// SPDX-License-Identifier: MIT
// Decode then encode gives back every byte: random records of copybooks of every usage,
// view and table go through the converter and come back the same, or the run says why.
#include "run_commarea.h"

#include <copybook/field_codec.h>
#include <copybook/reader.h>
#include <copybook/record_codec.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

using namespace copybook;

namespace {

// Fixed format: the entries start in area A, column 8.
QByteArray fixedFormat(const char *entries) {
    // Each line is trimmed before the seven spaces go on, so 05 and 10 entries start in column 8
    // just as 01 does. The level numbers alone carry the nesting, and the indentation of the raw
    // strings below is for the reader.
    QByteArray text;
    for (const QByteArray &line : QByteArray(entries).split('\n'))
        if (!line.trimmed().isEmpty())
            text += "       " + line.trimmed() + '\n';
    return text;
}

// One field for each way a number or text is stored, 93 bytes in all. The P pictures matter to
// Generator::number: 9(3)PP stores three digits that stand for hundreds, and PP99 stores two
// digits that stand for ten-thousandths.
const char *const kEveryUsage = R"(
01 EVERY-USAGE.
   05 U-TEXT PIC X(6).
   05 U-ALPHA PIC A(4).
   05 U-RIGHT PIC X(5) JUSTIFIED RIGHT.
   05 U-EDITED PIC ZZ9.99-.
   05 U-ZONED PIC S9(5).
   05 U-UNSIGNED PIC 9(3)V99.
   05 U-LEADING PIC S9(3) SIGN LEADING.
   05 U-TRAIL-SEP PIC S9(3)V9 SIGN TRAILING SEPARATE.
   05 U-LEAD-SEP PIC S99 SIGN LEADING SEPARATE.
   05 U-BLANK PIC 9(4) BLANK WHEN ZERO.
   05 U-SCALED PIC 9(3)PP.
   05 U-FRACTION PIC PP99.
   05 U-PACKED PIC S9(5)V99 COMP-3.
   05 U-PACKED-EVEN PIC 9(6) COMP-3.
   05 U-HALF PIC S9(4) COMP.
   05 U-FULL PIC 9(9) BINARY.
   05 U-DOUBLE-WORD PIC S9(15)V99 COMP-4.
   05 U-NATIVE PIC S9(9) COMP-5.
   05 U-FLOAT COMP-1.
   05 U-DOUBLE COMP-2.
   05 FILLER PIC X(3).
)";

// Pairs of definitions over the same bytes. V-SAME takes 3 packed bytes as V-SAME-TEXT does,
// V-WIDE-PART covers 2 bytes of 6, and V-LONG needs 7 where V-SHORT has 2, so five bytes belong to
// the view alone. The last FILLER likewise reaches two bytes past V-NAMED.
const char *const kViews = R"(
01 VIEWS.
   05 V-SAME PIC S9(5) COMP-3.
   05 V-SAME-TEXT REDEFINES V-SAME PIC X(3).
   05 V-WIDE PIC X(6).
   05 V-WIDE-PART REDEFINES V-WIDE PIC X(2).
   05 V-SHORT PIC S9(3) COMP-3.
   05 V-LONG REDEFINES V-SHORT PIC X(7).
   05 V-AFTER PIC X(2).
   05 V-GROUP.
      10 V-G-CODE PIC X(2).
      10 V-G-NUMBER PIC 9(4).
      10 FILLER PIC X(2).
   05 V-GROUP-VIEW REDEFINES V-GROUP.
      10 V-GV-FIRST PIC X(3).
      10 V-GV-REST PIC X(5).
   05 V-VALUES.
      10 FILLER PIC X(2) VALUE 'E1'.
      10 FILLER PIC X(2) VALUE 'E2'.
   05 V-VALUE-TABLE REDEFINES V-VALUES OCCURS 2.
      10 V-VALUE PIC X(2).
   05 V-NAMED PIC X(4).
   05 FILLER REDEFINES V-NAMED PIC X(6).
)";

// The part ahead of T-LINES takes 6 bytes and a line takes 9 (3 of text, 4 packed, 2 of FILLER),
// so a record is 15 to 42 bytes long as T-COUNT goes from 1 to 4.
const char *const kTables = R"(
01 TABLES.
   05 T-COUNT PIC 9(2).
   05 T-FIXED OCCURS 2.
      10 T-F-CODE PIC X.
      10 FILLER PIC X.
   05 T-LINES OCCURS 1 TO 4 DEPENDING ON T-COUNT.
      10 T-SKU PIC X(3).
      10 T-PRICE PIC S9(5)V99 COMP-3.
      10 FILLER PIC X(2).
)";

// F-X occurs in two FILLER groups of the same record, so its name alone does not tell which is
// meant. The last group has no named field at all, and one of its FILLERs is packed, though it is
// filled with arbitrary bytes like the rest.
const char *const kFillerGroups = R"(
01 FILLER-GROUPS.
   05 F-ID PIC X(3).
   05 FILLER.
      10 F-X PIC X.
      10 FILLER PIC X(2).
      10 FILLER.
         15 F-DEEP PIC 9(2).
         15 FILLER PIC X.
   05 FILLER.
      10 F-X PIC X.
   05 FILLER OCCURS 2.
      10 F-FLAG PIC X.
      10 FILLER PIC X.
   05 FILLER PIC X(2).
   05 FILLER.
      10 FILLER PIC X(2).
      10 FILLER PIC S9(3) COMP-3.
)";

// The three bodies differ in length: 13, 3 and 16 bytes after the one byte of S-KIND. A record
// therefore ends after 14, 4 or 17 bytes, by the view it holds.
const char *const kSegments = R"(
01 SEGMENTED.
   05 S-KIND PIC X.
   05 S-BODY-A.
      10 S-A-NAME PIC X(8).
      10 S-A-AMOUNT PIC S9(7)V99 COMP-3.
   05 S-BODY-B REDEFINES S-BODY-A.
      10 S-B-CODE PIC X(2).
      10 FILLER PIC X.
   05 S-BODY-C REDEFINES S-BODY-A.
      10 S-C-COUNT PIC S9(4) COMP.
      10 S-C-TEXT PIC X(14).
)";

// Makes random records for one layout. It keeps references to the layout, codec, code page and
// random source, which must all outlive it. For segmented records the caller sets segmentField
// once, and chosenView and segmentValue before each fill.
struct Generator {
    const Record &record;
    const RecordCodec &codec;
    const CodePage &codePage;
    QRandomGenerator &random;
    std::vector<int> viewRoot;  // the item whose REDEFINES or views hold the item, or kNone
    std::vector<int> countedBy; // for a DEPENDING ON counter, its table
    int chosenView = kNone;     // segments: the view this record holds
    std::string segmentValue;   // and the segment field's value for it
    int segmentField = kNone;

    Generator(const Record &layout, const RecordCodec &recordCodec, const CodePage &page,
              QRandomGenerator &generator)
        : record(layout), codec(recordCodec), codePage(page), random(generator),
          viewRoot(layout.items.size(), kNone), countedBy(layout.items.size(), kNone) {
        // First pass: mark both ends of a REDEFINES as roots of their own. In kSegments, S-BODY-A,
        // S-BODY-B and S-BODY-C each become their own root, which is what lets writes() tell one
        // view from another.
        for (size_t i = 0; i < layout.items.size(); ++i) {
            const Item &item = layout.items[i];
            // Turns the reference round: the table names its counter, but fill meets the counter
            // as a field and needs the table's bounds. In kTables the entry of T-COUNT holds the
            // index of T-LINES.
            if (item.dependingOn != kNone)
                countedBy[size_t(item.dependingOn)] = int(i);
            if (item.redefines != kNone) {
                viewRoot[i] = int(i);
                viewRoot[size_t(item.redefines)] = item.redefines;
            }
        }
        // Second pass: hand the root down to the items below it, so S-A-NAME gets S-BODY-A. A
        // single pass is enough because a parent's index is lower than its children's. An item
        // marked in the first pass keeps its own root, even inside another view.
        for (size_t i = 0; i < layout.items.size(); ++i) {
            const Item &item = layout.items[i];
            if (viewRoot[i] == kNone && item.parent != kNone)
                viewRoot[i] = viewRoot[size_t(item.parent)];
        }
    }

    // The bound is exclusive, so below(6) gives 0 to 5. All random choices in Generator go through
    // here, and the same seed gives the same file only while the order of the calls stays the
    // same.
    int below(int bound) { return bound <= 0 ? 0 : int(random.bounded(bound)); }

    std::string text(int length, const char *alphabet) {
        std::string value;
        // The length runs from 0 to the whole field, so empty and short values come up as well as
        // full ones, and the padding is left to the codec.
        const int count = below(length + 1);
        const int letters = int(std::strlen(alphabet));
        for (int i = 0; i < count; ++i)
            value += alphabet[below(letters)];
        return value;
    }

    // Stored digits scaled by 10^-scale as decimal text, a fraction of the scale's digits.
    std::string number(const Item &item) {
        // Positions written as P count as digits but take no storage. 9(3)PP has five digits and
        // two scaling positions, so three digits are drawn.
        const int stored = item.digits - item.scalingPositions;
        std::string digits;
        // Draw how many digits may differ from zero, so that small numbers come up as often as
        // large ones. With five stored digits and a count of 2 the result looks like 00047.
        const int count = below(stored + 1);
        for (int i = 0; i < stored; ++i)
            digits += i < stored - count ? '0' : char('0' + below(10));
        // A sign is drawn just for signed items, since an unsigned picture cannot hold a minus.
        const bool negative = item.sign != SignPosition::None && below(2) == 1;
        // A negative scale puts zeros behind the stored digits: 047 of PIC 9(3)PP becomes 04700,
        // and 4700 once the leading zeros are gone.
        std::string integers = digits + std::string(size_t(std::max(0, -item.scale)), '0');
        std::string fraction;
        if (item.scale > 0) {
            // Pad until at least one digit is left ahead of the point, or the substr calls below
            // would start before the string. For PIC PP99 the scale is 4 and 12 is stored: it
            // becomes 00012, which splits into 0 and .0012.
            if (int(digits.size()) <= item.scale)
                digits.insert(0, size_t(item.scale + 1) - digits.size(), '0');
            integers = digits.substr(0, digits.size() - size_t(item.scale));
            fraction = "." + digits.substr(digits.size() - size_t(item.scale));
        }
        // With nothing but zeros the search gives npos, and min turns that into erasing the whole
        // string. The empty result is then written as 0, so that a fraction always has a digit
        // ahead of its point.
        integers.erase(0, std::min(integers.find_first_not_of('0'), integers.size()));
        const std::string value = (integers.empty() ? "0" : integers) + fraction;
        // Zero is recognised in the finished text, so 0.00 counts as well as 0, and a drawn minus
        // is dropped for it: the generator does not ask for a negative zero.
        const bool zero = value.find_first_not_of("0.") == std::string::npos;
        return (negative && !zero ? "-" : "") + value;
    }

    std::string valueOf(const Item &item) {
        // These values are sums of a few powers of two, so the floating-point fields hold them
        // exactly and no rounding can disturb the comparison of bytes.
        static const char *const kFloats[] = {"0", "1.5", "-118.625", "0.25", "1024", "-3"};
        if (item.category == Category::FloatingPoint)
            return kFloats[below(6)];
        if (item.category == Category::Numeric)
            return number(item);
        if (item.category == Category::Alphabetic)
            return text(item.length, "ABCXYZ abcxyz");
        // Any remaining category gets free text, with no regard to the shape of its picture. The
        // alphabet includes a space and punctuation, so values may begin or end with blanks.
        return text(item.length, "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789abcxyz-./,*$");
    }

    // Decides which of several definitions of the same bytes is written, so that two views do not
    // overwrite each other. With S-BODY-B chosen, S-B-CODE is written and S-A-NAME is not. S-KIND
    // has no root and falls to the second rule, as do all fields when no view is chosen: the
    // original definition is written, the redefining ones are not.
    bool writes(const Occurrence &field) const {
        const int root = viewRoot[size_t(field.item)];
        if (chosenView != kNone && root != kNone)
            return root == chosenView;
        return !field.redefining;
    }

    // A record with every field at a random value of its picture, FILLERs of any bytes and
    // the bytes of views alone of text; returns its length.
    int fill(std::string &bytes) {
        // The buffer has the longest length the record can take and must keep its size during the
        // walk, since fields are written at offsets into it.
        bytes.assign(size_t(record.maxLength()), codePage.space());
        // Printable text goes under everything first, 21 characters to choose from. Bytes that no
        // written field covers, such as the last five of V-LONG, keep it and so can be read as
        // text in the view that reaches them.
        const char *const printable = "ABCDEFGHIJ 0123456789";
        for (char &byte : bytes)
            byte = char(codePage.fromUnicode(char32_t(printable[below(21)])));
        return codec.forEachField(bytes, [&](const Occurrence &field) {
            const Item &item = record.items[size_t(field.item)];
            if (!writes(field))
                return;
            char *at = bytes.data() + field.offset;
            // Checked ahead of the other cases, because the segment field must name the view being
            // written. A random value would contradict the body that follows it.
            if (field.item == segmentField) {
                codec.encode(field, segmentValue, bytes.data());
            } else if (item.isFiller()) {
                // Written as raw bytes and not through the codec: any value from 0 to 255 may
                // stand in a FILLER, whatever its picture says, and the round trip has to keep it.
                for (int i = 0; i < item.length; ++i)
                    at[i] = char(below(256));
            } else if (countedBy[size_t(field.item)] != kNone) {
                // The count must lie within the table's bounds. For T-LINES it is 1 + below(4), so
                // 1 to 4; an ordinary random value of PIC 9(2) could be 57, which the table does
                // not allow.
                const Item &table = record.items[size_t(countedBy[size_t(field.item)])];
                codec.field(field.item)
                    .encodeInteger(table.occursMin + below(table.occursMax - table.occursMin + 1),
                                   at, codec.location(field));
            } else {
                codec.encode(field, valueOf(item), bytes.data());
            }
        });
    }
};

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds. The
// converter itself runs as a separate program, while the copybook library is also used in this
// process to build the input.
class TestConverterRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void randomRecordsComeBackByteForByte_data();
    void randomRecordsComeBackByteForByte();
    void faults_data();
    void faults();
    void aClosedPipeEndsTheRunQuietly_data();
    void aClosedPipeEndsTheRunQuietly();

private:
    QString copybookFile(const QByteArray &entries);
    // Holds the copybooks written by the tests and removes them together with itself at the end of
    // the run.
    QTemporaryDir m_work;
    int m_files = 0;
};

// Writes the entries to a new file in fixed format and returns its path. The counter gives each
// call its own name, book1.cpy, book2.cpy and so on, so no row reads the copybook of another. The
// file is closed when the function returns, before a converter is started on it.
QString TestConverterRoundTrip::copybookFile(const QByteArray &entries) {
    const QString path = m_work.filePath(QStringLiteral("book%1.cpy").arg(++m_files));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(fixedFormat(entries.constData()));
    return path;
}

void TestConverterRoundTrip::randomRecordsComeBackByteForByte_data() {
    QTest::addColumn<QByteArray>("copybook");
    QTest::addColumn<QString>("dialect");
    QTest::addColumn<QString>("records");      // fixed, rdw or vb
    QTest::addColumn<QStringList>("segments"); // the field, then VALUE=VIEW for each
    const auto row = [](const char *name, const char *copybook, const char *dialect,
                        const char *records, const QStringList &segments = {}) {
        // The values are streamed in the order of the columns above, and their types must match
        // them exactly, hence the conversion of the plain strings.
        QTest::newRow(name) << QByteArray(copybook) << QString::fromLatin1(dialect)
                            << QString::fromLatin1(records) << segments;
    };
    row("every usage, ibm", kEveryUsage, "ibm", "fixed");
    row("every usage, gnucobol", kEveryUsage, "gnucobol", "fixed");
    row("every usage, led by descriptor words", kEveryUsage, "ibm", "rdw");
    row("every usage, in blocks", kEveryUsage, "ibm", "vb");
    row("views shorter, longer, over groups and FILLER", kViews, "ibm", "fixed");
    row("views, gnucobol", kViews, "gnucobol", "fixed");
    row("a table of variable length, fixed records", kTables, "ibm", "fixed");
    row("a table of variable length, led by descriptor words", kTables, "ibm", "rdw");
    row("a table of variable length, in blocks", kTables, "gnucobol", "vb");
    row("FILLER groups with named fields", kFillerGroups, "ibm", "fixed");
    // The value ahead of the equals sign goes into S-KIND, and the name behind it is the view that
    // such a record holds. The same texts are passed to the converter as its --segment options.
    row("segments", kSegments, "ibm", "rdw", {"S-KIND", "A=S-BODY-A", "B=S-BODY-B", "C=S-BODY-C"});
}

namespace {

// The bytes' length as a descriptor word gives it, the word itself included.
QByteArray descriptorWord(qsizetype length) {
    // The length goes high byte first, followed by two zero bytes. A record of 14 bytes gets 00 12
    // 00 00, as 14 + 4 is 18.
    const char word[] = {char((length + 4) >> 8), char((length + 4) & 0xFF), '\0', '\0'};
    return QByteArray(word, sizeof word);
}

// Records led by descriptor words into blocks, each as full as encode makes it.
QByteArray blocksOf(const QByteArray &records) {
    // Must agree with the limit that encode uses, as the test compares the blocks byte for byte.
    // The limit counts the block's own descriptor word.
    constexpr qsizetype kMostBlockBytes = 32760;
    QByteArray blocks;
    qsizetype start = 0;
    qsizetype at = 0;
    const auto close = [&] {
        // The records from start up to at become one block, each still led by its own word. The
        // next block begins where this one ended.
        blocks += descriptorWord(at - start) + records.mid(start, at - start);
        start = at;
    };
    while (at < records.size()) {
        // The length includes the record's own word, so adding it to at lands on the next word.
        const int length = (uchar(records[at]) << 8) | uchar(records[at + 1]);
        // The 4 is the block's own word. With records of 97 bytes, words included, 337 make a
        // block of 32693 bytes and one more would make 32790, so the block is closed first. A
        // record too long for any block still gets one to itself, because an empty block is never
        // closed.
        if (at + length - start + 4 > kMostBlockBytes && at != start)
            close();
        at += length;
    }
    // The last block is seldom full, so nothing in the loop closes it. With no records at all
    // there is no block either.
    if (start < at)
        close();
    return blocks;
}

// A file of random records as the framing lays them out.
QByteArray randomFile(Generator &generator, const QString &records, const QStringList &segments,
                      char space) {
    const Record &record = generator.record;
    QByteArray file;
    std::string bytes;
    for (int i = 0; i < 300; ++i) {
        int length = 0;
        if (segments.isEmpty()) {
            length = generator.fill(bytes);
        } else {
            // Entry 0 is the name of the segment field, so the choice starts at 1. Taking
            // A=S-BODY-A apart gives the value A and the view S-BODY-A.
            const QStringList chosen =
                segments.at(1 + generator.below(int(segments.size()) - 1)).split(u'=');
            generator.segmentValue = chosen.front().toStdString();
            // The view is looked up by its path from the record, such as SEGMENTED.S-BODY-A. This
            // has to happen before fill, which asks writes() about the chosen view.
            generator.chosenView = record.find(record.name() + u'.' + chosen.back());
            generator.fill(bytes);
            const Item &view = record.items[size_t(generator.chosenView)];
            // The length that fill returns is not used here: a segmented record ends where its own
            // view ends. With S-BODY-B that is 1 + 3, so 4 bytes.
            length = view.offset + view.length;
        }
        if (records == u"fixed") {
            // Past a table's count, a record of fixed length holds blanks.
            std::fill(bytes.begin() + length, bytes.end(), space);
            // A fixed record goes out at its full length. With a T-COUNT of 2, bytes 0 to 23 hold
            // data and bytes 24 to 41 were blanked above, since the random text there belongs to
            // no field and decode could not carry it over.
            length = int(bytes.size());
        } else {
            // The word gives the actual length, and just that many bytes follow it; the rest of
            // the buffer is dropped.
            file += descriptorWord(length);
        }
        file += QByteArray(bytes.data(), length);
    }
    return records == u"vb" ? blocksOf(file) : file;
}

} // namespace

void TestConverterRoundTrip::randomRecordsComeBackByteForByte() {
    QFETCH(QByteArray, copybook);
    QFETCH(QString, dialect);
    QFETCH(QString, records);
    QFETCH(QStringList, segments);
    const QString book = copybookFile(copybook);
    // The copybook is read here with the same dialect that is passed to the converter below.
    // Otherwise the generator and the program could disagree about offsets and code page.
    ReadOptions read;
    read.dialect = dialect == u"ibm" ? Dialect::ibm() : Dialect::gnucobol();
    Copybook parsed;
    try {
        parsed = readFile(book, read);
    } catch (const CopybookError &error) {
        QFAIL(qPrintable(error.text()));
    }
    const Record &record = parsed.records.front();
    const RecordCodec codec(record, read.dialect);

    // Without the variable each row draws a seed of its own; with it all rows use the same one.
    // The seed is part of the failure messages, as the input is not stored anywhere.
    const quint32 seed = qEnvironmentVariableIsSet("ROUNDTRIP_SEED")
                             ? quint32(qEnvironmentVariableIntValue("ROUNDTRIP_SEED"))
                             : QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    Generator generator(record, codec, *read.dialect.codePage, random);
    // Options that decode and encode share. Both must get the same ones, or encode would frame the
    // records differently from the file that decode has read.
    QStringList options{"--dialect", dialect, "--records", records};
    if (!segments.isEmpty()) {
        options << "--segment-field" << segments.front();
        generator.segmentField = record.find(record.name() + u'.' + segments.front());
    }
    // Skips the field name in front. With no segments the list is empty and no option is added.
    for (const QString &segment : segments.mid(1))
        options << "--segment" << segment;
    const QByteArray file =
        randomFile(generator, records, segments, read.dialect.codePage->space());

    const QString context = QStringLiteral("seed %1 (ROUNDTRIP_SEED=%1 repeats it)").arg(seed);
    // --keep-filler is needed because the FILLERs hold random bytes. Without it decode leaves them
    // out and encode writes spaces in their place. Encode takes no such option, as it finds the
    // FILLER keys in its input.
    const CommareaRun decoded =
        runCommarea(QStringList{"decode", "--keep-filler"} + options + QStringList{book}, file);
    QVERIFY2(decoded.status == 0, qPrintable(context + u'\n' + QString::fromUtf8(decoded.err)));
    const CommareaRun encoded =
        runCommarea(QStringList{"encode"} + options + QStringList{book}, decoded.out);
    QVERIFY2(encoded.status == 0, qPrintable(context + u'\n' + QString::fromUtf8(encoded.err)));
    // When one result is merely longer than the other, the search stops at the end of the shorter
    // one, and one of the two dumps ends early or is empty. Up to 40 bytes from the first
    // difference are shown for each, the original file first.
    if (encoded.out != file) {
        qsizetype at = 0;
        while (at < file.size() && at < encoded.out.size() && file[at] == encoded.out[at])
            ++at;
        QFAIL(qPrintable(context +
                         QStringLiteral(": the bytes differ from byte %1:\n%2\n%3")
                             .arg(at)
                             .arg(QString::fromLatin1(file.mid(at, 40).toHex(' ')),
                                  QString::fromLatin1(encoded.out.mid(at, 40).toHex(' ')))));
    }
}

namespace {

// Both views cover the same five bytes, so the digits 12345 are the same in either, while text
// such as A fits the first alone.
const char *const kCode = R"(
01 CODES.
   05 R-CODE PIC X(5).
   05 R-CODE-N REDEFINES R-CODE PIC 9(5).
)";

// The amount takes 3 bytes and the text 7, so the last four bytes can be reached through the text
// alone.
const char *const kLongView = R"(
01 LONG-VIEW.
   05 L-AMOUNT PIC S9(5) COMP-3.
   05 L-TEXT REDEFINES L-AMOUNT PIC X(7).
)";

// Two bytes after V-ID are read either as a packed number or as two zoned digits. 12 3C is good as
// the first and bad as the second.
const char *const kAmounts = R"(
01 AMOUNTS.
   05 V-ID PIC X(2).
   05 V-AMT PIC S9(3) COMP-3.
   05 V-AMT-Z REDEFINES V-AMT PIC 9(2).
)";

// Seven bytes: the name at 0, a FILLER at 2, then two FILLER groups at 4 and 6 that both have a
// D-X. The rows below count on these offsets.
const char *const kFillers = R"(
01 FILLERS.
   05 F-NAME PIC X(2).
   05 FILLER PIC X(2).
   05 FILLER.
      10 D-X PIC X.
      10 FILLER PIC X.
   05 FILLER.
      10 D-X PIC X.
)";

const char *const kFillerTables = R"(
01 FILLER-TABLES.
   05 FILLER OCCURS 2.
      10 T-A PIC X.
   05 FILLER OCCURS 2.
      10 T-B PIC X.
)";

// A group with nothing but FILLER in it is kept as one string, here 100 bytes in 200 hexadecimal
// digits.
const char *const kBigFiller = R"(
01 BIG-FILLER.
   05 B-ID PIC X.
   05 FILLER.
      10 FILLER PIC X(100).
)";

const char *const kScaled = R"(
01 SCALED.
   05 S-PACKED PIC S9(5)V99 COMP-3.
   05 S-ZONED PIC 9(3)V99.
)";

// The table that varies has no name, so its length must follow from C-COUNT even when no value is
// given for it.
const char *const kFillerCount = R"(
01 FILLER-COUNT.
   05 C-COUNT PIC 9.
   05 FILLER PIC X OCCURS 1 TO 3 DEPENDING ON C-COUNT.
)";

const char *const kRecordViews = R"(
01 SIGN-ON-IN.
   05 SIGN-ON-USER PIC X(4).
01 SIGN-ON-OUT REDEFINES SIGN-ON-IN.
   05 SIGN-ON-REPLY PIC X(4).
)";

QByteArray hex(const char *digits) {
    return QByteArray::fromHex(digits);
}

} // namespace

namespace {

// Rows of the faults table: views given to encode and read by decode.
void addViewFaults() {
    // The values of each row follow the columns set in faults_data: copybook, arguments, input,
    // exit status, standard output and standard error. Here the two views give the digits 12345
    // and 99999, so no single set of bytes satisfies both, and nothing is written.
    QTest::newRow("two views that disagree are a bad line naming both")
        << QByteArray(kCode) << QStringList{"encode"}
        << QByteArray(R"({"R-CODE":"12345","R-CODE-N":99999})") << 1 << QByteArray()
        << QByteArray("standard input: line 1: R-CODE-N (PIC 9(5)): its bytes differ from those "
                      "of R-CODE, a view of the same bytes given in the line\n");
    QTest::newRow("two views that agree are one record")
        << QByteArray(kCode) << QStringList{"encode"}
        << QByteArray(R"({"R-CODE":"12345","R-CODE-N":12345})") << 0 << hex("F1F2F3F4F5")
        << QByteArray();
    // A view given as null says nothing about the bytes, so the other one decides them and there
    // is no disagreement.
    QTest::newRow("the view given second is written too")
        << QByteArray(kCode) << QStringList{"encode"}
        << QByteArray(R"({"R-CODE":null,"R-CODE-N":99999})") << 0 << hex("F9F9F9F9F9")
        << QByteArray();
    // In JSON the text is the character 12 hex, the digit 4 (34 hex), a backslash (5C hex) and
    // ABCD. Its first three bytes are 12 34 5C, which is 12345 packed with a plus sign, so both
    // views agree and the tail 41 to 44 comes from the text.
    QTest::newRow("a longer view's tail comes back")
        << QByteArray(kLongView) << QStringList{"encode", "--codepage", "latin1"}
        << QByteArray(R"({"L-AMOUNT":12345,"L-TEXT":"\u00124\\ABCD"})") << 0
        << hex("12345C41424344")
        << QByteArray("commarea: BOOK: warning: L-TEXT takes 7 bytes, more than the 3 of L-AMOUNT, "
                      "which it "
                      "redefines; LONG-VIEW grows to hold it\n");
    // The first record fails in both views, so it is skipped and the status is 1. The second reads
    // as packed 123, so it is kept, with null for the view that does not read.
    QTest::newRow("a field none of whose views reads is a bad record, skipped")
        << QByteArray(kAmounts) << QStringList{"decode", "--on-error", "skip"}
        << hex("C1C2C1C2") + hex("C1C2123C") << 1
        << QByteArray(R"({"V-ID":"AB","V-AMT":123,"V-AMT-Z":null})"
                      "\n")
        << QByteArray("standard input: record 1 at byte 0: no view of V-AMT at offset 2 reads: "
                      "V-AMT at offset 2: not a packed decimal digit: C1 C2\n"
                      "standard input: record 2 at byte 4: V-AMT-Z is null: V-AMT-Z at offset 2: "
                      "not a zoned decimal digit: 12 3C\n");
}

// Rows of the faults table: FILLER kept, lost and told apart.
void addFillerFaults() {
    // The number counts the FILLERs within one parent, whether field or group. The first is the
    // field at offset 2, the groups are 2 and 3, and inside a group the count starts again at 1.
    QTest::newRow("FILLER kept, in hexadecimal under keys of their own")
        << QByteArray(kFillers) << QStringList{"decode", "--keep-filler"} << hex("C1C2F1F2C3C4C5")
        << 0
        << QByteArray(R"({"F-NAME":"AB","FILLER#1":"F1F2","FILLER#2.D-X":"C",)"
                      R"("FILLER#2.FILLER#1":"C4","FILLER#3.D-X":"E"})"
                      "\n")
        << QByteArray();
    // The digits F1F2 are given in lower case here, and encode takes them as well.
    QTest::newRow("FILLER given back by encode")
        << QByteArray(kFillers) << QStringList{"encode"}
        << QByteArray(R"({"F-NAME":"AB","FILLER#1":"f1f2","FILLER#2.D-X":"C",)"
                      R"("FILLER#2.FILLER#1":"C4","FILLER#3.D-X":"E"})")
        << 0 << hex("C1C2F1F2C3C4C5") << QByteArray();
    // Three digits do not make two bytes. The message names the field by its picture, and no
    // record is written.
    QTest::newRow("FILLER not in hexadecimal")
        << QByteArray(kFillers) << QStringList{"encode"}
        << QByteArray(R"({"F-NAME":"AB","FILLER#1":"F1F","FILLER#2.D-X":"C","FILLER#3.D-X":"E"})")
        << 1 << QByteArray()
        << QByteArray("standard input: line 1: FILLER (PIC X(2)): expected a string of 2 bytes "
                      "in hexadecimal\n");
    // Both records lose the same two FILLERs, but each FILLER is reported for record 1 and not
    // again for record 2. The losses are warnings: the records are written and the status stays 0.
    QTest::newRow("FILLER lost is told once for each FILLER")
        << QByteArray(kFillers) << QStringList{"decode"}
        << hex("C1C2F1F2C3C4C5") + hex("C1C2F1F2C3C4C5") << 0
        << QByteArray(R"({"F-NAME":"AB","FILLER#2.D-X":"C","FILLER#3.D-X":"E"})"
                      "\n"
                      R"({"F-NAME":"AB","FILLER#2.D-X":"C","FILLER#3.D-X":"E"})"
                      "\n")
        << QByteArray("standard input: record 1 at byte 0: FILLER at offset 2 holds bytes other "
                      "than spaces (F1 F2), which encode writes back as spaces; --keep-filler "
                      "keeps them\n"
                      "standard input: record 1 at byte 0: FILLER.FILLER at offset 5 holds bytes "
                      "other than spaces (C4), which encode writes back as spaces; --keep-filler "
                      "keeps them\n");
    QTest::newRow("FILLER tables in one object are told apart")
        << QByteArray(kFillerTables) << QStringList{"decode"} << hex("C1C2C3C4") << 0
        << QByteArray(
               R"({"FILLER#1":[{"T-A":"A"},{"T-A":"B"}],"FILLER#2":[{"T-B":"C"},{"T-B":"D"}]})"
               "\n")
        << QByteArray();
    QTest::newRow("FILLER tables told apart read back")
        << QByteArray(kFillerTables) << QStringList{"encode"}
        << QByteArray(
               R"({"FILLER#1":[{"T-A":"A"},{"T-A":"B"}],"FILLER#2":[{"T-B":"C"},{"T-B":"D"}]})")
        << 0 << hex("C1C2C3C4") << QByteArray();
    QTest::newRow("a kept FILLER group is a line encode reads")
        << QByteArray(kBigFiller) << QStringList{"encode"}
        << "{\"B-ID\":\"A\",\"FILLER#1\":\"" + QByteArray("F1").repeated(100) + "\"}" << 0
        << hex("C1") + hex("F1").repeated(100) << QByteArray();
    // The FILLERs left out of the line come back as spaces, 40 hex: two at offset 2 and one at
    // offset 5.
    QTest::newRow("fields of FILLER groups that share a name read back")
        << QByteArray(kFillers) << QStringList{"encode"}
        << QByteArray(R"({"F-NAME":"AB","FILLER#2.D-X":"C","FILLER#3.D-X":"E"})") << 0
        << hex("C1C24040C340C5") << QByteArray();
}

// Rows of the faults table: scales, blank lines, tables and layouts.
void addOtherFaults() {
    // 0117250C packs the digits 0117250 with a plus sign, and two decimals make that 1172.50. The
    // trailing zeros stay, as they show the scale of the picture.
    QTest::newRow("the scale of a number, JSON")
        << QByteArray(kScaled) << QStringList{"decode"} << hex("0117250C") + hex("F1F2F3F0F0") << 0
        << QByteArray(R"({"S-PACKED":1172.50,"S-ZONED":123.00})"
                      "\n")
        << QByteArray();
    QTest::newRow("the scale of a number, CSV")
        << QByteArray(kScaled) << QStringList{"decode", "--format", "csv"}
        << hex("4975310D") + hex("F0F0F0F0F0") << 0
        << QByteArray("S-PACKED,S-ZONED\r\n-49753.10,0.00\r\n") << QByteArray();
    // An empty line and one of blanks, a tab and a carriage return are passed over. The two values
    // are then padded with four spaces each.
    QTest::newRow("blank lines are no records")
        << QByteArray(kCode) << QStringList{"encode"}
        << QByteArray("\n{\"R-CODE\":\"A\"}\n \t\r\n\n{\"R-CODE\":\"B\"}\n") << 0
        << hex("C140404040C240404040") << QByteArray();
    // The count of 2 gives one digit and two blank elements, 3 bytes, and the word in front adds
    // 4, which makes the 7 in its length.
    QTest::newRow("a FILLER table of variable length is as long as its count")
        << QByteArray(kFillerCount) << QStringList{"encode", "--records", "rdw"}
        << QByteArray(R"({"C-COUNT":2})") << 0 << hex("00070000F24040") << QByteArray();
    QTest::newRow("the layout of a record that redefines another")
        << QByteArray(kRecordViews) << QStringList{"layout"} << QByteArray() << 0
        << QByteArray("01 SIGN-ON-IN            0       4\n"
                      "   05 SIGN-ON-USER       0       4  PIC X(4) DISPLAY\n"
                      "\n"
                      "01 SIGN-ON-OUT            0       4  REDEFINES SIGN-ON-IN\n"
                      "   05 SIGN-ON-REPLY       0       4  PIC X(4) DISPLAY\n")
        << QByteArray();
    // The raw strings have the delimiter j because the pictures contain a closing parenthesis
    // followed by a quote, as in X(4), which would end a plain raw string too early.
    QTest::newRow("the layout of a record that redefines another, as JSON")
        << QByteArray(kRecordViews) << QStringList{"layout", "--json"} << QByteArray() << 0
        << QByteArray(
               "[\n"
               R"j({"path":"SIGN-ON-IN","level":1,"name":"SIGN-ON-IN","offset":0,"length":4,)j"
               R"j("picture":null,"usage":null,"digits":null,"scale":null,"signed":null,)j"
               R"j("occurs":null,"redefines":null},)j"
               "\n"
               R"j({"path":"SIGN-ON-IN.SIGN-ON-USER","level":5,"name":"SIGN-ON-USER","offset":0,)j"
               R"j("length":4,"picture":"X(4)","usage":"DISPLAY","digits":null,"scale":null,)j"
               R"j("signed":null,"occurs":null,"redefines":null},)j"
               "\n"
               R"j({"path":"SIGN-ON-OUT","level":1,"name":"SIGN-ON-OUT","offset":0,"length":4,)j"
               R"j("picture":null,"usage":null,"digits":null,"scale":null,"signed":null,)j"
               R"j("occurs":null,"redefines":"SIGN-ON-IN"},)j"
               "\n"
               R"j({"path":"SIGN-ON-OUT.SIGN-ON-REPLY","level":5,"name":"SIGN-ON-REPLY",)j"
               R"j("offset":0,"length":4,"picture":"X(4)","usage":"DISPLAY","digits":null,)j"
               R"j("scale":null,"signed":null,"occurs":null,"redefines":null})j"
               "\n]\n")
        << QByteArray();
}

} // namespace

// The rows come from three functions that may be called in any order, but the columns must be set
// up before them.
void TestConverterRoundTrip::faults_data() {
    QTest::addColumn<QByteArray>("copybook");
    QTest::addColumn<QStringList>("arguments"); // the copybook goes after the first
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err"); // what standard error holds

    addViewFaults();
    addFillerFaults();
    addOtherFaults();
}

void TestConverterRoundTrip::faults() {
    QFETCH(QByteArray, copybook);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const QString book = copybookFile(copybook);
    // The subcommand comes first and the copybook right behind it, ahead of the options, so a row
    // needs at least one argument.
    arguments.insert(1, book);
    const CommareaRun run = runCommarea(arguments, input);
    // A warning of the copybook names it where it was written.
    QCOMPARE(run.err,
             QByteArray(err).replace("BOOK", QFileInfo(book).absoluteFilePath().toUtf8() + ":3:8"));
    QCOMPARE(run.out, out);
    QCOMPARE(run.status, status);
}

void TestConverterRoundTrip::aClosedPipeEndsTheRunQuietly_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    // Far more than a pipe holds, so that the converter writes after the reader has gone.
    QTest::newRow("decode") << QStringList{"decode"} << hex("C1C2C3C4C5").repeated(400000);
    // One line of 19 bytes gives a record of 5, so 400000 lines still make 2000000 bytes of
    // output.
    QTest::newRow("encode") << QStringList{"encode"}
                            << QByteArray("{\"R-CODE\":\"ABCDE\"}\n").repeated(400000);
    // Reads no records and writes little, so it covers a run whose whole output is small.
    QTest::newRow("layout") << QStringList{"layout", "--json"} << QByteArray();
}

void TestConverterRoundTrip::aClosedPipeEndsTheRunQuietly() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    arguments.insert(1, copybookFile(kCode));
    QProcess converter;
    QProcess reader;
    // Has to be set before either process starts, as QProcess then joins the two with a pipe.
    converter.setStandardOutputProcess(&reader);
    // The reader is gone before the converter starts, so every write finds the pipe closed.
    reader.start(QStringLiteral("true"), QStringList());
    QVERIFY(reader.waitForFinished(60000));
    converter.start(QStringLiteral(COMMAREA_PROGRAM), arguments);
    QVERIFY(converter.waitForStarted());
    // QProcess buffers the input and passes it on while waitForFinished runs below. Closing the
    // channel takes effect once all of it is written, so the converter sees an end of input.
    converter.write(input);
    converter.closeWriteChannel();
    QVERIFY(converter.waitForFinished(120000));
    // A process killed by a signal, as a write to a closed pipe does by default on Unix, would
    // report CrashExit here. The converter must instead end by itself, silently and with status 1.
    QCOMPARE(converter.exitStatus(), QProcess::NormalExit);
    QCOMPARE(converter.readAllStandardError(), QByteArray());
    QCOMPARE(converter.exitCode(), 1);
}

// A core application without a GUI is enough for QProcess, so the test runs without a display. The
// moc file is included below because the class with Q_OBJECT is defined in a source file and not
// in a header.
QTEST_GUILESS_MAIN(TestConverterRoundTrip)
#include "test_converter_roundtrip.moc"
