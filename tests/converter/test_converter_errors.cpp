// SPDX-License-Identifier: MIT
// Every way a run fails: its message on standard error and its exit status, and what a
// failed run leaves of its output file.
#include "run_commarea.h"

#include <QDir>
#include <QTemporaryDir>

// Runs the commarea program with bad options, bad copybooks, bad data and outputs that cannot be
// written, and checks its messages, exit status and what it leaves behind. Most cases are rows of
// a _data() method read by the test of the same name. The rows expect 2 when the command line, the
// copybook or an input that will not open stops the run, 1 for bad data or a failed write, and 0
// for mere warnings. kRecord and kLine are one record in its two forms, binary and JSON, and many
// rows damage a copy of one of them.
class TestConverterErrors : public QObject {
    Q_OBJECT

private slots:
    void failures_data();
    void failures();
    void skippedRecordsAreReportedAndLeftOut_data();
    void skippedRecordsAreReportedAndLeftOut();
    void outputFileAppearsOnlyComplete_data();
    void outputFileAppearsOnlyComplete();
    void filesAreNamedAndNumberedEach_data();
    void filesAreNamedAndNumberedEach();
    void aFullOutputIsReported_data();
    void aFullOutputIsReported();
    void helpAndVersion();
    void eachCommandHasItsHelp_data();
    void eachCommandHasItsHelp();
    void fullDiskFails_data();
    void fullDiskFails();
};

namespace {

const QString kSample = QStringLiteral(SAMPLE_COPYBOOK);

QByteArray hex(const char *text) {
    return QByteArray::fromHex(QByteArray(text));
}

// 37 bytes: the name in EBCDIC filled with blanks to 30, the date packed in 5 bytes at offset 30,
// and the halfword 000C, which is 12, at offset 35. The offsets in the expected messages follow
// from this.
const QByteArray kRecord = hex("D1D6C8D540E2D4C9E3C8"
                               "4040404040404040404040404040404040404040"
                               "019960101F"
                               "000C");
// What decode writes for kRecord, with the name's trailing blanks cut. It has no newline, so rows
// that use it as a whole line add one.
const QByteArray kLine =
    R"({"SAMPLE-NAME":"JOHN SMITH","SAMPLE-DATE-OF-BIRTH":19960101,"SAMPLE-YEARS-SERVICE":12})";

// Works on its own copy, so kRecord stays whole for other rows. The index must lie within the
// bytes.
QByteArray withByte(QByteArray bytes, int at, char value) {
    bytes[at] = value;
    return bytes;
}

// Replaces whatever matches in kLine and ends the line. If the text to replace is not there, the
// good line comes back unchanged and the row would test nothing. Replacing "}" adds a key at the
// end, since kLine has just one.
QByteArray lineWith(const char *from, const char *to) {
    QByteArray line = kLine;
    line.replace(from, to);
    return line + '\n';
}

} // namespace

void TestConverterErrors::failures_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    // A part of standard error, not the whole of it, so a row may stop before wording that depends
    // on the system.
    QTest::addColumn<QString>("message");

    const QString mix = testFile("converter_mix.cpy");
    const QString orders = testFile("converter_orders.cpy");
    const QString two = testFile("converter_two_records.cpy");

    QTest::newRow("no command")
        << QStringList() << QByteArray() << 2
        << "commarea: a command is needed: layout, decode, encode or codepages";
    // Where the command line itself is wrong, the input column is empty and the status is 2.
    QTest::newRow("unknown command")
        << QStringList{"frob", kSample} << QByteArray() << 2 << "commarea: unknown command 'frob'";
    QTest::newRow("code pages of a copybook")
        << QStringList{"codepages", kSample} << QByteArray() << 2
        << "commarea: codepages takes no copybook and no files";
    QTest::newRow("no copybook") << QStringList{"decode"} << QByteArray() << 2
                                 << "commarea: decode: a copybook is needed";
    QTest::newRow("unknown option") << QStringList{"decode", "--frob", kSample} << QByteArray() << 2
                                    << "commarea: Unknown option 'frob'.";
    QTest::newRow("unknown code page")
        << QStringList{"decode", "--codepage", "999", kSample} << QByteArray() << 2
        << "commarea: --codepage: '999' is not one of 037";
    QTest::newRow("unknown byte order")
        << QStringList{"decode", "--binary-order", "middle", kSample} << QByteArray() << 2
        << "commarea: --binary-order: 'middle' is not one of big, little";
    QTest::newRow("unknown dialect")
        << QStringList{"decode", "--dialect", "vax", kSample} << QByteArray() << 2
        << "commarea: --dialect: 'vax' is not one of ibm, gnucobol";
    QTest::newRow("unknown framing")
        << QStringList{"decode", "--records", "vbx", kSample} << QByteArray() << 2
        << "commarea: --records: 'vbx' is not one of fixed, rdw, vb, vbs";
    QTest::newRow("unknown policy")
        << QStringList{"decode", "--on-error", "ignore", kSample} << QByteArray() << 2
        << "commarea: --on-error: 'ignore' is not one of stop, skip";
    QTest::newRow("unknown format")
        << QStringList{"decode", "--format", "xml", kSample} << QByteArray() << 2
        << "commarea: --format: 'xml' is not one of json, csv";
    // Zero lies just below the smallest number allowed.
    QTest::newRow("no threads") << QStringList{"decode", "--threads", "0", kSample} << QByteArray()
                                << 2 << "commarea: --threads: '0' is not a number from 1 to 1024";
    QTest::newRow("encode to csv")
        << QStringList{"encode", "--format", "csv", kSample} << QByteArray() << 2
        << "commarea: encode reads JSON lines; --format csv is for decode";
    QTest::newRow("layout of files")
        << QStringList{"layout", kSample, "records.bin"} << QByteArray() << 2
        << "commarea: layout takes a copybook and no files";
    // This expected text spans two lines, the second one pointing to the help. That is why
    // failures() accepts up to two newlines.
    QTest::newRow("an option of layout's to decode")
        << QStringList{"decode", "--json", kSample} << QByteArray() << 2
        << "commarea: --json is not an option of decode\nTry 'commarea --help'";
    QTest::newRow("an option of decode's to layout")
        << QStringList{"layout", "--threads", "2", kSample} << QByteArray() << 2
        << "commarea: --threads is not an option of layout";
    // The value is one that other commands accept and it is joined by "=", so it is the option
    // itself that is refused here.
    QTest::newRow("a codec option to codepages")
        << QStringList{"codepages", "--dialect=ibm"} << QByteArray() << 2
        << "commarea: --dialect is not an option of codepages";
    QTest::newRow("an option of call's to encode")
        << QStringList{"encode", "--module", "sample.so", kSample} << QByteArray() << 2
        << "commarea: --module is not an option of encode";
    QTest::newRow("no such copybook") << QStringList{"decode", "/nonexistent/book.cpy"}
                                      << QByteArray() << 2 << "commarea: /nonexistent/book.cpy";
    QTest::newRow("a bad copybook")
        << QStringList{"decode", testFile("converter_bad.cpy")} << QByteArray() << 2
        << "commarea: " + testFile("converter_bad.cpy") + ":2:";
    // With two records in the copybook none is picked by default; the message lists both names to
    // choose from.
    QTest::newRow("several records")
        << QStringList{"decode", two} << QByteArray() << 2
        << "commarea: " + two +
               " holds 2 records (HEADER-RECORD, DETAIL-RECORD); choose one "
               "with --record";
    // The name is typed in lower case and comes back in capitals.
    QTest::newRow("no such record")
        << QStringList{"decode", "--record", "trailer", two} << QByteArray() << 2
        << "commarea: --record: " + two +
               " holds no record TRAILER; it holds HEADER-RECORD, "
               "DETAIL-RECORD";
    // An input that will not open gives 2, unlike bad bytes in an input that does, which give 1.
    QTest::newRow("no such input")
        << QStringList{"decode", kSample, "/nonexistent/records.bin"} << QByteArray() << 2
        << "commarea: /nonexistent/records.bin: cannot open:";

    // One whole record and 10 bytes: the second record starts at byte 37 and lacks 27 bytes.
    QTest::newRow("a short last record")
        << QStringList{"decode", kSample} << kRecord + kRecord.left(10) << 1
        << "standard input: record 2 at byte 37: a short last record: 10 bytes left over, a "
           "record is 37 bytes";
    // Byte 33 turns from 10 to 1A, which puts the letter A among the digits. The message gives the
    // field's offset, 30, and not that of the bad byte.
    QTest::newRow("a bad packed byte")
        << QStringList{"decode", kSample} << kRecord + withByte(kRecord, 33, '\x1A') << 1
        << "standard input: record 2 at byte 37: SAMPLE-DATE-OF-BIRTH at offset 30: ";
    // The same damage in the first record, this time looking for the dump of the field's five
    // bytes.
    QTest::newRow("the bad bytes in hexadecimal")
        << QStringList{"decode", kSample} << withByte(kRecord, 33, '\x1A') << 1
        << ": 01 99 60 1A 1F";
    // 7FFF is 32767, which fits the halfword but not the four digits of S9(4).
    QTest::newRow("a binary value beyond its picture")
        << QStringList{"decode", kSample} << kRecord.left(35) + QByteArray("\x7F\xFF", 2) << 1
        << "standard input: record 1 at byte 0: SAMPLE-YEARS-SERVICE at offset 35: ";
    QTest::newRow("unknown binary sizes")
        << QStringList{"decode", "--binary-size", "3-6-9", kSample} << QByteArray() << 2
        << "commarea: --binary-size: '3-6-9' is not one of 2-4-8, 1-2-4-8";
    // "AB", the byte 80 and 27 blanks fill the 30 bytes of the name. The last 7 bytes come from
    // kRecord unchanged, because packed and binary fields do not depend on the code page.
    QTest::newRow("a byte with no character in the code page")
        << QStringList{"decode", "--codepage", "ascii", kSample}
        << QByteArray("AB\x80") + QByteArray(27, ' ') + kRecord.right(7) << 1
        << "standard input: record 1 at byte 0: SAMPLE-NAME at offset 0: the byte 80 at offset 2 "
           "has no character in code page ascii: 41 42 80 20";
    // Two letters have no place in ASCII, so the record is written with substitutes. This is a
    // warning that counts them, and the status stays 0.
    QTest::newRow("a substitution on encode")
        << QStringList{"encode", "--codepage", "ascii", kSample}
        << lineWith("JOHN SMITH", "J\u00d8RGEN \u03a9") << 0
        << "standard input: line 1: SAMPLE-NAME: 2 characters that code page ascii lacks were "
           "written as its substitution character";
    // Also a warning with status 0: a view of 6 bytes over a field of 4 makes the record longer
    // instead of stopping the run.
    QTest::newRow("a view longer than what it redefines")
        << QStringList{"layout", testFile("converter_long_view.cpy")} << QByteArray() << 0
        << "commarea: " + testFile("converter_long_view.cpy") +
               ":5:12: warning: LONG-VIEW takes 6 bytes, more than the 4 of LONG-CODE, which it "
               "redefines; LONG-RECORD grows to hold it";
    QTest::newRow("unknown binary range")
        << QStringList{"decode", "--binary", "half", kSample} << QByteArray() << 2
        << "--binary: 'half' is not one of picture, full";
    // EBCDIC blanks are good text but not zoned digits, so MIX-NAME reads and the message names
    // MIX-COUNT after it.
    QTest::newRow("a bad zoned digit")
        << QStringList{"decode", mix} << QByteArray(56, '\x40') << 1
        << "standard input: record 1 at byte 0: MIX-COUNT at offset 12: ";
    // The order number is 0001 and the count 07, two more than the table can hold. The 30 blanks
    // after it leave the count as the thing to complain of, not a lack of bytes.
    QTest::newRow("a count out of range")
        << QStringList{"decode", orders} << hex("F0F0F0F1F0F7") + QByteArray(30, '\x40') << 1
        << "standard input: record 1 at byte 0: ORDER-LINE-COUNT at offset 4: 7 is outside the 0 "
           "to 5 occurrences of ORDER-LINES: F0 F7";
    // A descriptor word counts its own 4 bytes, so a length of 3 cannot be one.
    QTest::newRow("not a descriptor word")
        << QStringList{"decode", "--records", "rdw", orders} << hex("00030000F0F0F0F1F0F0") << 1
        << "standard input: record 1 at byte 0: not a record descriptor word: 00 03 00 00";
    // Hexadecimal 16 is 22 bytes, but the input holds the word and 6 bytes of data, 10 in all.
    // Both numbers in the message include the word.
    QTest::newRow("a descriptor word past the end")
        << QStringList{"decode", "--records", "rdw", orders} << hex("00160000F0F0F0F1F0F2") << 1
        << "standard input: record 1 at byte 0: a short last record: its descriptor word gives 22 "
           "bytes, 10 are left";
    // The word gives 12 bytes, 8 of them data. A count of 00 needs 6, so two bytes are left that
    // no field covers.
    QTest::newRow("a record longer than its layout")
        << QStringList{"decode", "--records", "rdw", orders} << hex("000C0000F0F0F0F1F0F04040") << 1
        << "standard input: record 1 at byte 0: ";
    // The word gives 10 bytes, 6 of them data, yet the count of 02 promises two order lines. The
    // first field of the first line, at offset 6, is where the record runs out.
    QTest::newRow("a record shorter than its count")
        << QStringList{"decode", "--records", "rdw", orders} << hex("000A0000F0F0F0F1F0F2") << 1
        << "standard input: record 1 at byte 0: ORDER-LINES(1).ORDER-SKU at offset 6: ";

    const QString segments = testFile("converter_segments.cpy");
    // The options shared by the next two rows, which add the copybook and differ in their input.
    const QStringList bySegment{"decode",          "--records", "rdw",
                                "--segment-field", "SEG-TYPE",  "--segment",
                                "H=SEG-HEADER",    "--segment", "T=SEG-TRAILER"};
    // E7 is X in EBCDIC, while the options name just H and T.
    QTest::newRow("a segment that no --segment names")
        << bySegment + QStringList{segments} << hex("00090000E7F0F0F0F1") << 1
        << "standard input: record 1 at byte 0: SEG-TYPE is \"X\", which no --segment names";
    // A word of 7 leaves 3 bytes of data: C8, which is H and chooses SEG-HEADER, and two bytes of
    // its date.
    QTest::newRow("a segment cut short")
        << bySegment + QStringList{segments} << hex("00070000C8F2F0") << 1
        << "standard input: record 1 at byte 0: SEG-HEADER.HDR-DATE at offset 1: the record has 3 "
           "of its 11 bytes: F2 F0";
    QTest::newRow("segments with no field")
        << QStringList{"decode", "--segment", "H=SEG-HEADER", segments} << QByteArray() << 2
        << "commarea: --segment-field and --segment go together";
    // The argument has no "=", so it cannot be split into a value and the name of a view.
    QTest::newRow("a segment with no view")
        << QStringList{"decode", "--segment-field", "SEG-TYPE", "--segment", "H", segments}
        << QByteArray() << 2 << "commarea: --segment: 'H' is not VALUE=NAME";
    // SEG-TYPE is a real field, but it redefines nothing and so cannot be chosen as a view.
    QTest::newRow("a segment that is no view")
        << QStringList{"decode", "--segment-field", "SEG-TYPE", "--segment", "H=SEG-TYPE", segments}
        << QByteArray() << 2
        << "commarea: --segment H=SEG-TYPE: SEG-TYPE is not a view of REDEFINES";
    QTest::newRow("a segment field that is no field")
        << QStringList{"decode",    "--segment-field", "SEG-KIND",
                       "--segment", "H=SEG-HEADER",    segments}
        << QByteArray() << 2
        << "commarea: --segment-field: SEG-KIND is not a field of SEG-RECORD outside a table";
    // The two options give the same value H to different views, which would leave the choice open.
    QTest::newRow("a segment given twice")
        << QStringList{"decode",       "--segment-field", "SEG-TYPE",      "--segment",
                       "H=SEG-HEADER", "--segment",       "H=SEG-TRAILER", segments}
        << QByteArray() << 2 << "commarea: --segment H is given twice";
    const QString records = testFile("converter_segment_records.cpy");
    // In these options the segment names are whole 01 records and not views inside one. The
    // command goes in front, so that decode and encode can share the list.
    const QStringList byRecord{
        "--records",           "rdw",       "--segment-field",      "SEG-TYPE", "--segment",
        "H=SEG-HEADER-RECORD", "--segment", "T=SEG-TRAILER-RECORD", records};
    QTest::newRow("a record type that no --segment names")
        << QStringList{"decode"} + byRecord << hex("00090000E7F0F0F0F1") << 1
        << "standard input: record 1 at byte 0: SEG-TYPE is \"X\", which no --segment names";
    // Encode needs the type field in the line to know which record to build, so a line with a
    // trailer's contents alone is refused.
    QTest::newRow("a line of no record type")
        << QStringList{"encode"} + byRecord
        << QByteArray(R"({"SEG-TRAILER":{"TRL-COUNT":1}})"
                      "\n")
        << 1 << "standard input: line 1: the line lacks SEG-TYPE, which tells its record";
    // The same kind of segments without --records rdw. The status is 2 although the input is
    // empty, so the options are refused before any record is read.
    QTest::newRow("records of fixed length by type")
        << QStringList{"decode",    "--segment-field",     "SEG-TYPE",
                       "--segment", "H=SEG-HEADER-RECORD", records}
        << QByteArray() << 2
        << "commarea: --segment of 01 records is for JSON lines and records led by descriptor "
           "words (--records rdw, vb or vbs)";
    // The field is needed to tell which record follows, so it has to sit at one place in both
    // records. HEADER-TAG does not.
    QTest::newRow("a record type's field in other places")
        << QStringList{"decode",    "--records",       "rdw",       "--segment-field", "HEADER-TAG",
                       "--segment", "H=HEADER-RECORD", "--segment", "D=DETAIL-RECORD", two}
        << QByteArray() << 2
        << "commarea: --segment-field: HEADER-TAG is not a field at the same place in "
           "HEADER-RECORD, DETAIL-RECORD";
    // A descriptor word already gives the length, so a length field beside it is refused.
    QTest::newRow("a length field of no descriptor word's records")
        << QStringList{"decode", "--records", "rdw", "--record-length-field", "ORDER-ID", orders}
        << QByteArray() << 2
        << "commarea: --record-length-field is for records of no descriptor word (--records "
           "fixed)";
    QTest::newRow("a length field that is no field")
        << QStringList{"decode", "--record-length-field", "ORDER-SIZE", orders} << QByteArray() << 2
        << "commarea: --record-length-field: ORDER-SIZE is not a field of ORDER-RECORD";
    // ORDER-SKU is text and also sits in a table. The message speaks of the text, so that check
    // comes first; the next row uses a numeric field of the same table to reach the other one.
    QTest::newRow("a length field of text")
        << QStringList{"decode", "--record-length-field", "ORDER-LINES.ORDER-SKU", orders}
        << QByteArray() << 2
        << "commarea: --record-length-field: ORDER-LINES.ORDER-SKU is not a numeric field";
    QTest::newRow("a length field in a table")
        << QStringList{"decode", "--record-length-field", "ORDER-LINES.ORDER-PRICE", orders}
        << QByteArray() << 2
        << "commarea: --record-length-field: ORDER-LINES.ORDER-PRICE is in a table";
    // An adjustment alone has no length to be added to.
    QTest::newRow("an adjustment of no length field")
        << QStringList{"decode", "--record-length-adjust", "4", orders} << QByteArray() << 2
        << "commarea: --record-length-adjust goes with --record-length-field";
    QTest::newRow("an adjustment that is no number")
        << QStringList{"decode",   "--record-length-field",
                       "ORDER-ID", "--record-length-adjust",
                       "four",     orders}
        << QByteArray() << 2
        << "commarea: --record-length-adjust: 'four' is not a number from -65535 to 65535";
    // The block's word and the segment's word take 4 bytes each, so 8 bytes would leave no room
    // for data and 9 is the smallest size.
    QTest::newRow("a block too small for a segment")
        << QStringList{"encode", "--records", "vbs", "--block-size", "8", orders} << QByteArray()
        << 2 << "commarea: --block-size: '8' is not a number from 9 to 32760";
    // The size itself is in range; it is refused because rdw records are not put in blocks.
    QTest::newRow("a block size of unblocked records")
        << QStringList{"encode", "--records", "rdw", "--block-size", "100", orders} << QByteArray()
        << 2 << "commarea: --block-size is for blocked records (--records vb or vbs)";
    // The block's word gives 14 bytes, 4 of them its own. The record claims 16 where 10 are left,
    // and it starts at byte 4, right after the block's word.
    QTest::newRow("a record past its block")
        << QStringList{"decode", "--records", "vb", orders}
        << hex("000E0000") + hex("00100000F0F0F0F1F0F0") << 1
        << "standard input: block 1: record 1 at byte 4: a short last record: its descriptor word "
           "gives 16 bytes, 10 are left";
    // A block of 18 bytes: its word, a record of 10 whose count is 7, and a record of nothing but
    // its word. The message names both the block and the record.
    QTest::newRow("a bad record of a block")
        << QStringList{"decode", "--records", "vb", orders}
        << hex("00120000") + hex("000A0000F0F0F0F1F0F7") + hex("00040000") << 1
        << "standard input: block 1: record 1 at byte 4: ORDER-LINE-COUNT at offset 4: 7 is "
           "outside the 0 to 5 occurrences of ORDER-LINES";
    QTest::newRow("a line that is not JSON")
        << QStringList{"encode", kSample} << QByteArray(kLine + "\n{oops}\n") << 1
        << "standard input: line 2, column 2: not JSON: expected a key";
    // Longer than any line the record could give: refused as soon as that much of it is
    // read, whether it ends within the chunk being read or far beyond it.
    QTest::newRow("a line longer than the record gives")
        << QStringList{"encode", kSample} << kLine + "\n" + QByteArray(2000, ' ') + kLine + "\n"
        << 1
        << "standard input: line 2: longer than 382 bytes, the longest line that the record can "
           "give";
    QTest::newRow("a line of many megabytes")
        << QStringList{"encode", kSample} << kLine + "\n" + kLine + "\n" + QByteArray(24 << 20, ' ')
        << 1 << "standard input: line 3: longer than 382 bytes";
    QTest::newRow("a line that lacks a field")
        << QStringList{"encode", kSample} << lineWith(R"(,"SAMPLE-YEARS-SERVICE":12)", "") << 1
        << "standard input: line 1: SAMPLE-YEARS-SERVICE (PIC S9(4) COMP): the line lacks this "
           "field";
    // This row and the next give the same input. Each can look for one unbroken part of the
    // message: here its start, there the key it names.
    QTest::newRow("a key the copybook lacks")
        << QStringList{"encode", kSample} << lineWith("}", R"(,"EXTRA":1})") << 1
        << "standard input: line 1: ";
    QTest::newRow("the key named")
        << QStringList{"encode", kSample} << lineWith("}", R"(,"EXTRA":1})") << 1
        << "\"EXTRA\" is not a field of SAMPLE-COMMAREA";
    QTest::newRow("a key twice") << QStringList{"encode", kSample}
                                 << lineWith("}", R"(,"SAMPLE-YEARS-SERVICE":3})") << 1
                                 << "\"SAMPLE-YEARS-SERVICE\" is given twice in SAMPLE-COMMAREA";
    // Five digits for a picture of four.
    QTest::newRow("a value too large for its picture")
        << QStringList{"encode", kSample} << lineWith(":12}", ":12345}") << 1
        << "standard input: line 1: SAMPLE-YEARS-SERVICE (PIC S9(4) COMP): ";
    // With --binary full the limit is the signed halfword and not the picture, so 32767 is the
    // largest value and 32768 the first one refused.
    QTest::newRow("a value beyond the picture in the whole halfword")
        << QStringList{"encode", "--binary", "full", kSample} << lineWith(":12}", ":32768}") << 1
        << "standard input: line 1: SAMPLE-YEARS-SERVICE (PIC S9(4) COMP): ";
    // The text "12" would make a good number, but a string is not converted.
    QTest::newRow("text for a number")
        << QStringList{"encode", kSample} << lineWith(":12}", R"(:"12"})") << 1
        << "standard input: line 1: SAMPLE-YEARS-SERVICE (PIC S9(4) COMP): expected a number, not "
           "a string";
    QTest::newRow("a number for text")
        << QStringList{"encode", kSample} << lineWith(R"("JOHN SMITH")", "7") << 1
        << "standard input: line 1: SAMPLE-NAME (PIC X(30)): expected a string, not a number";
    QTest::newRow("an object for a table")
        << QStringList{"encode", mix}
        << QByteArray(R"({"MIX-NAME":"","MIX-COUNT":1,"MIX-AMOUNT":1,"MIX-SMALL":1,"MIX-NATIVE":1,)"
                      R"("MIX-RATE":1,"MIX-ITEMS":{},"MIX-DATE":1})"
                      "\n")
        << 1 << "standard input: line 1: MIX-ITEMS: expected an array, not an object";
    // MIX-ITEMS has a fixed size, so the array must have exactly its 3 elements and is not filled
    // up.
    QTest::newRow("a table's array too short")
        << QStringList{"encode", mix}
        << QByteArray(R"({"MIX-NAME":"","MIX-COUNT":1,"MIX-AMOUNT":1,"MIX-SMALL":1,"MIX-NATIVE":1,)"
                      R"("MIX-RATE":1,"MIX-ITEMS":[],"MIX-DATE":1})"
                      "\n")
        << 1 << "the array has 0 elements, the table 3";
    // The count field and the array's length must agree; neither is corrected from the other.
    QTest::newRow("an array that disagrees with its count")
        << QStringList{"encode", orders}
        << QByteArray(R"({"ORDER-ID":1,"ORDER-LINE-COUNT":2,"ORDER-LINES":[]})"
                      "\n")
        << 1 << "the array has 0 elements, but ORDER-LINE-COUNT is 2";
    // Encode reads the count it has just written, and refuses it as decode does.
    QTest::newRow("a count written out of range")
        << QStringList{"encode", orders}
        << QByteArray(R"({"ORDER-ID":1,"ORDER-LINE-COUNT":7,"ORDER-LINES":[]})"
                      "\n")
        << 1
        << "standard input: line 1: ORDER-LINE-COUNT at offset 4: 7 is outside the 0 to 5 "
           "occurrences of ORDER-LINES: F0 F7";
    // MIX-DATE is null and no view of it is in the line, so nothing says what its bytes should be.
    // Null counts as no value here.
    QTest::newRow("no view of a redefinition given")
        << QStringList{"encode", mix}
        << QByteArray(R"({"MIX-NAME":"","MIX-COUNT":1,"MIX-AMOUNT":1,"MIX-SMALL":1,"MIX-NATIVE":1,)"
                      R"("MIX-RATE":1,"MIX-ITEMS":[{"MIX-CODE":"","MIX-QTY":0},)"
                      R"({"MIX-CODE":"","MIX-QTY":0},{"MIX-CODE":"","MIX-QTY":0}],)"
                      R"("MIX-DATE":null})"
                      "\n")
        << 1 << "MIX-DATE (PIC 9(8)): the line gives no value for it or for a view of it";
}

void TestConverterErrors::failures() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, message);

    const CommareaRun run = runCommarea(arguments, input);
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    // The message must end its line and take no more than two, so a flood of follow-up errors
    // fails the row.
    QVERIFY2(run.err.endsWith('\n') && run.err.count('\n') <= 2, run.err.constData());
    QCOMPARE(run.status, status);
}

void TestConverterErrors::skippedRecordsAreReportedAndLeftOut_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("diagnostics");

    QByteArray bad = kRecord;
    // Byte 34 turns from 1F to 1B: the digit stays and the sign becomes B, which decode refuses
    // for this field.
    bad[34] = '\x1B';
    QTest::newRow("decode")
        << QStringList{"decode", "--on-error", "skip", kSample} << kRecord + bad + kRecord
        << kLine + '\n' + kLine + '\n'
        << QByteArray("standard input: record 2 at byte 37: SAMPLE-DATE-OF-BIRTH at offset 30: ");
    // The bad line is 3 MiB long, far beyond the limit. Encode has to pass over the rest of it up
    // to its newline and then carry on with the good third line.
    QTest::newRow("a long line") << QStringList{"encode", "--on-error", "skip", kSample}
                                 << kLine + "\n" + QByteArray(3 << 20, '{') + "\n" + kLine + "\n"
                                 << kRecord + kRecord << QByteArray("standard input: line 2: ");
    // An empty array is valid JSON, but a record has to be an object.
    QTest::newRow("encode") << QStringList{"encode", "--on-error", "skip", kSample}
                            << kLine + "\n[]\n" + kLine + "\n"
                            << kRecord + kRecord << QByteArray("standard input: line 2: ");
}

void TestConverterErrors::skippedRecordsAreReportedAndLeftOut() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, diagnostics);

    const CommareaRun run = runCommarea(arguments, input);
    // Skipping does not hide the trouble: the good records are written, yet the status is 1.
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, output);
    QVERIFY2(run.err.startsWith(diagnostics), run.err.constData());
    // One bad record gives exactly one line on standard error.
    QCOMPARE(run.err.count('\n'), 1);
}

void TestConverterErrors::outputFileAppearsOnlyComplete_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("written");

    // 20000 records of 37 bytes are 740,000 bytes of good input, so the error at the end comes
    // after plenty of output.
    QByteArray many;
    for (int i = 0; i < 20000; ++i)
        many += kRecord;
    QTest::newRow("complete") << QStringList() << many << 0 << true;
    QTest::newRow("a bad record after many")
        << QStringList() << many + withByte(kRecord, 33, '\x1A') << 1 << false;
    QTest::newRow("a short last record") << QStringList() << many + kRecord.left(3) << 1 << false;
    // The one case where status 1 still leaves a new file: under skip the run reaches its end, so
    // its output is complete.
    QTest::newRow("bad records skipped")
        << QStringList{"--on-error", "skip"} << many + withByte(kRecord, 33, '\x1A') << 1 << true;
}

void TestConverterErrors::outputFileAppearsOnlyComplete() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(bool, written);

    QTemporaryDir dir;
    const QString path = dir.filePath("records.jsonl");
    // The path holds a file with known content before the run, so a failed run can be seen to have
    // left it untouched.
    QFile existing(path);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("what was there before\n");
    // Closing flushes the text to disk before the program runs and lets the same object open the
    // path again afterwards.
    existing.close();

    const CommareaRun run =
        runCommarea(QStringList{"decode", "-o", path} + options + QStringList{kSample}, input);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QByteArray());
    // Opens the path afresh, so it sees whichever file is there now, even if the program put a new
    // one in place of the old.
    QVERIFY(existing.open(QIODevice::ReadOnly));
    const QByteArray content = existing.readAll();
    if (written) {
        // 20000 lines in both written cases: the skipped record adds none.
        QCOMPARE(content.count('\n'), 20000);
        QVERIFY(content.startsWith(kLine + '\n'));
    } else {
        QCOMPARE(content, QByteArray("what was there before\n"));
    }
    // No other file may remain, whether the run failed or not. Hidden files are listed too, so a
    // temporary file whose name begins with a dot would be found.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"records.jsonl"});
}

void TestConverterErrors::filesAreNamedAndNumberedEach_data() {
    QTest::addColumn<QString>("threads");
    QTest::newRow("one thread") << QStringLiteral("1");
    QTest::newRow("four threads") << QStringLiteral("4");
}

// Two files in one run: records and bytes are counted anew in the second. Its leftover bytes are
// record 3 at byte 74, which is 2 x 37, and not record 5. One and four threads must give the same.
void TestConverterErrors::filesAreNamedAndNumberedEach() {
    QFETCH(QString, threads);
    QTemporaryDir dir;
    const QString first = dir.filePath("first.bin");
    const QString second = dir.filePath("second.bin");
    for (const auto &[path, bytes] : {std::pair{first, kRecord + kRecord},
                                      std::pair{second, kRecord + kRecord + kRecord.left(10)}}) {
        // The file is closed at the end of each pass, so its bytes are on disk before the run.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const CommareaRun run =
        runCommarea({"decode", "--on-error", "skip", "--threads", threads, kSample, first, second});
    QCOMPARE(run.status, 1);
    // Two whole records from each file; the 10 bytes left over give no line.
    QCOMPARE(run.out.count('\n'), 4);
    // The whole of standard error is compared, so the first file must cause no message.
    QCOMPARE(QString::fromUtf8(run.err),
             second + ": record 3 at byte 74: a short last record: 10 bytes left over, a record is "
                      "37 bytes\n");
}

void TestConverterErrors::aFullOutputIsReported_data() {
    QTest::addColumn<QString>("threads");
    QTest::newRow("one thread") << "1";
    QTest::newRow("many threads") << "6";
}

// Output that cannot be written ends the run with bad data, whichever thread writes it.
void TestConverterErrors::aFullOutputIsReported() {
    QFETCH(QString, threads);
    // /dev/full is a device that refuses every write as if the disk were full. Not every system
    // has it.
    if (!QFile::exists("/dev/full"))
        QSKIP("this system has no /dev/full");
    // 50000 records, 1,850,000 bytes, give several threads work to share and more output than a
    // small buffer would hold.
    QByteArray many;
    for (int i = 0; i < 50000; ++i)
        many += kRecord;
    // The process is started here directly because its standard output has to go to the device
    // instead of being collected.
    QProcess process;
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(COMMAREA_PROGRAM), {"decode", "--threads", threads, kSample});
    QVERIFY(process.waitForStarted());
    process.write(many);
    // Tells the program that its input is at an end; without it, a program still reading would
    // wait until the time runs out.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitCode(), 1);
    const QByteArray err = process.readAllStandardError();
    // Exactly one line, so threads that fail at the same time must not report it twice.
    QVERIFY2(err.startsWith("commarea: cannot write the output: ") && err.count('\n') == 1,
             err.constData());
}

void TestConverterErrors::helpAndVersion() {
    const CommareaRun help = runCommarea({"--help"});
    QCOMPARE(help.status, 0);
    // These options are looked for by name alone; the help may hold others. The name is also the
    // failure message, so a missing one is told at once.
    for (const char *option :
         {"--codepage", "--dialect", "--binary-size", "--record", "--records", "--keep-blanks",
          "--on-error", "--output", "--threads", "--version", "--format"})
        QVERIFY2(help.out.contains(option), option);
    const CommareaRun version = runCommarea({"--version"});
    QCOMPARE(version.status, 0);
    // The whole output must match, with the version that the build passes in.
    QCOMPARE(version.out, QByteArray("commarea " COMMAREA_VERSION "\n"));
}

void TestConverterErrors::eachCommandHasItsHelp_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QStringList>("listed");
    // Options of other commands, whose names must not appear anywhere in this help.
    QTest::addColumn<QStringList>("notListed");

    QTest::newRow("layout") << "layout"
                            << "Usage: commarea layout [options] COPYBOOK\n"
                            << QStringList{"--json", "--dialect", "--version"}
                            << QStringList{"--threads", "--records", "--module"};
    QTest::newRow("codepages") << "codepages"
                               << "Usage: commarea codepages [options]\n"
                               << QStringList{"--help"} << QStringList{"--dialect", "--json"};
    QTest::newRow("decode") << "decode"
                            << "Usage: commarea decode [options] COPYBOOK [FILE...]\n"
                            << QStringList{"--format", "--records", "--segment", "-o, --output"}
                            << QStringList{"--json", "--module"};
    // Besides option names this row looks for a piece of the description, which tells that
    // gnucobol is the default dialect for call.
    QTest::newRow("call") << "call"
                          << "Usage: commarea call [options] PROGRAM COPYBOOK [FILE]\n"
                          << QStringList{"--module", "--timeout", "--binary-size", "--keep-blanks",
                                         "gnucobol (the default) or ibm."}
                          << QStringList{"--records", "--segment", "--output", "--threads"};
}

// Each command's --help tells of its own options and no other command's.
void TestConverterErrors::eachCommandHasItsHelp() {
    QFETCH(QString, command);
    QFETCH(QString, usage);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, notListed);
    const CommareaRun run = runCommarea({command, "--help"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QByteArray());
    const QString help = QString::fromUtf8(run.out);
    // The usage must be the first thing printed, with nothing before it.
    QVERIFY2(help.startsWith(usage), run.out.constData());
    for (const QString &option : listed)
        QVERIFY2(help.contains(option), qPrintable(option));
    // A plain search for text, so ruling out "--segment" rules out "--segment-field" as well.
    for (const QString &option : notListed)
        QVERIFY2(!help.contains(option), qPrintable(option));
}

// These outputs are small: a help text, a layout or one record. A program that buffers its output
// may meet the error only at the last flush, so that flush has to be checked too.
void TestConverterErrors::fullDiskFails_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("help") << QStringList{"--help"} << QByteArray();
    QTest::newRow("version") << QStringList{"--version"} << QByteArray();
    QTest::newRow("layout") << QStringList{"layout", kSample} << QByteArray();
    QTest::newRow("layout as JSON") << QStringList{"layout", "--json", kSample} << QByteArray();
    QTest::newRow("decode") << QStringList{"decode", kSample} << kRecord;
    QTest::newRow("decode to CSV") << QStringList{"decode", "--format", "csv", kSample} << kRecord;
    QTest::newRow("encode") << QStringList{"encode", kSample} << kLine + '\n';
}

// Standard output on a full disk: every write is checked, and the run fails saying so.
void TestConverterErrors::fullDiskFails() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QProcess process;
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(COMMAREA_PROGRAM), arguments);
    QVERIFY(process.waitForStarted());
    process.write(input);
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(120000));
    const QByteArray err = process.readAllStandardError();
    // Asked before the exit code, because the code means nothing if the program crashed.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    // A shorter text than aFullOutputIsReported() demands, since help, version and layout are run
    // here too.
    QVERIFY2(err.contains("cannot write"), err.constData());
}

// Runs the tests without a GUI. The moc output below belongs to the Q_OBJECT class defined in this
// source file.
QTEST_GUILESS_MAIN(TestConverterErrors)
#include "test_converter_errors.moc"
