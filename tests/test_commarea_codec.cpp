// SPDX-License-Identifier: MIT
#include "components/sample_commarea.h"
#include "platform/automation.h"
#include "support/sample_record.h"
#include "support/utc.h"

#include <QFile>
#include <QTest>

namespace {

// Two hex digits make a byte, so the expected records can be written as they would appear in a
// dump.
QByteArray hexBytes(const char *hex) {
    return QByteArray::fromHex(hex);
}

// 0x40 is the blank in EBCDIC, where ASCII has 0x20. It pads the name to its 30 bytes.
QByteArray blanks(int count) {
    return QByteArray(count, '\x40');
}

// The default record's CommArea: "Your Name", 1 January 1996, 0.
const QByteArray kDefaultCommArea =
    hexBytes("E896A49940D5819485") + blanks(21) + hexBytes("019960101F") + hexBytes("0000");

} // namespace

class TestCommAreaCodec : public QObject {
    Q_OBJECT

private slots:
    // Nine letters and 21 blanks, five bytes of packed date and two of years make the 37 bytes.
    void defaultRecordEncodesAsACobolProgramReadsIt() {
        QCOMPARE(encodeSampleCommArea({QStringLiteral("Your Name"), utc(1996, 1, 1), 0}),
                 kDefaultCommArea);
    }

    // Each row gives a record, the bytes expected at one offset and the record that decoding gives
    // back, which differs from the first where encoding loses something.
    void fieldEdges_data() {
        QTest::addColumn<SampleRecord>("record");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<int>("offset");
        QTest::addColumn<SampleRecord>("readBack");
        const QDateTime day = utc(1996, 1, 1);
        // Returns its argument unchanged. It gives the braces a type and marks a row whose record
        // survives as it is.
        const auto same = [](const SampleRecord &record) { return record; };
        const QString thirty = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcd");

        QTest::newRow("name of 30")
            << SampleRecord{thirty, day, 0}
            << hexBytes("C1C2C3C4C5C6C7C8C9D1D2D3D4D5D6D7D8D9E2E3E4E5E6E7E8E981828384") << 0
            << same({thirty, day, 0});
        // The 31st letter is dropped without an error. The expected bytes come from encoding the
        // name of 30, which the row above checks against literal bytes.
        QTest::newRow("name of 31 is cut")
            << SampleRecord{thirty + u'e', day, 0}
            << encodeSampleCommArea({thirty, day, 0}).left(30) << 0 << SampleRecord{thirty, day, 0};
        QTest::newRow("empty name") << SampleRecord{QString(), day, 0} << blanks(30) << 0
                                    << SampleRecord{QString(), day, 0};
        const QString latin1 = QStringLiteral("Zoë Müller ¢¬£ [x] ^");
        // Twenty characters become twenty bytes, the accented ones and the signs included, and ten
        // blanks fill the field.
        QTest::newRow("Latin-1 name")
            << SampleRecord{latin1, day, 0}
            << hexBytes("E9965340D4DC93938599404A5FB140BAA7BB40B0") + blanks(10) << 0
            << SampleRecord{latin1, day, 0};
        QTest::newRow("euro becomes ?")
            << SampleRecord{QStringLiteral("€"), day, 0} << hexBytes("6F") + blanks(29) << 0
            << SampleRecord{QStringLiteral("?"), day, 0};
        // QString holds the emoji as two UTF-16 units, but it has to become a single 6F. Replacing
        // unit by unit would give 81 6F 6F 82 and shift the rest of the name.
        QTest::newRow("emoji is one ?")
            << SampleRecord{QStringLiteral("a😀b"), day, 0} << hexBytes("816F82") + blanks(27) << 0
            << SampleRecord{QStringLiteral("a?b"), day, 0};
        // The halfword is two's complement with the high byte first, so -1 is FF FF and -32768 is
        // 80 00.
        QTest::newRow("years -1") << SampleRecord{QString(), day, -1} << hexBytes("FFFF") << 35
                                  << SampleRecord{QString(), day, -1};
        QTest::newRow("years 32767") << SampleRecord{QString(), day, 32767} << hexBytes("7FFF")
                                     << 35 << SampleRecord{QString(), day, 32767};
        QTest::newRow("years -32768") << SampleRecord{QString(), day, -32768} << hexBytes("8000")
                                      << 35 << SampleRecord{QString(), day, -32768};
        // 3338 is 13 * 256 + 10, the bytes 0D 0A. They have to pass as a number, which a
        // conversion of line ends or of text would spoil.
        QTest::newRow("years 3338, a line break")
            << SampleRecord{QString(), day, 3338} << hexBytes("0D0A") << 35
            << SampleRecord{QString(), day, 3338};
        // Five packed bytes hold nine digits and a sign. The date has eight digits, so a 0 goes in
        // front and an F behind: 0 20291231 F is 02 02 91 23 1F.
        QTest::newRow("31 Dec 2029")
            << SampleRecord{QString(), utc(2029, 12, 31), 0} << hexBytes("020291231F") << 30
            << SampleRecord{QString(), utc(2029, 12, 31), 0};
        QTest::newRow("1 Jan 1000")
            << SampleRecord{QString(), utc(1000, 1, 1), 0} << hexBytes("010000101F") << 30
            << SampleRecord{QString(), utc(1000, 1, 1), 0};
        QTest::newRow("29 Feb 2000")
            << SampleRecord{QString(), utc(2000, 2, 29), 0} << hexBytes("020000229F") << 30
            << SampleRecord{QString(), utc(2000, 2, 29), 0};
        // The first year that decoding takes. It is written with four digits, so the date is
        // 01000101.
        QTest::newRow("1 Jan 100")
            << SampleRecord{QString(), utc(100, 1, 1), 0} << hexBytes("001000101F") << 30
            << SampleRecord{QString(), utc(100, 1, 1), 0};
        QTest::newRow("31 Dec 9999")
            << SampleRecord{QString(), utc(9999, 12, 31), 0} << hexBytes("099991231F") << 30
            << SampleRecord{QString(), utc(9999, 12, 31), 0};
        // The record has no place for the time, so 13:45 comes back as midnight of the same day.
        QTest::newRow("time of day is dropped")
            << SampleRecord{QString(), utc(1996, 1, 1, 13, 45), 0} << hexBytes("019960101F") << 30
            << SampleRecord{QString(), day, 0};
    }
    void fieldEdges() {
        QFETCH(SampleRecord, record);
        QFETCH(QByteArray, field);
        QFETCH(int, offset);
        QFETCH(SampleRecord, readBack);
        const QByteArray commArea = encodeSampleCommArea(record);
        QCOMPARE(commArea.size(), kSampleCommAreaLength);
        // Compared as spaced hex so that a failure shows readable bytes. Only the field under test
        // is looked at here, and the decoding below covers the whole record.
        QCOMPARE(commArea.mid(offset, field.size()).toHex(' '), field.toHex(' '));
        const SampleRecord decoded = decodeSampleCommArea(commArea);
        QCOMPARE(decoded, readBack);
        // The same day in every time zone.
        QCOMPARE(decoded.dateOfBirth.timeSpec(), Qt::UTC);
    }

    void trailingBlanksAndNulsAreNotPartOfTheName() {
        QByteArray commArea = kDefaultCommArea;
        // Offset 9 is the first byte after "Your Name" and 29 the last of the field, so NULs and
        // blanks are mixed. Both are trimmed from the end, while the blank inside the name stays.
        commArea[9] = '\0';
        commArea[29] = '\0';
        QCOMPARE(decodeSampleCommArea(commArea).name, QStringLiteral("Your Name"));
    }

    void bytesPastTheRecordAreIgnored() {
        // The record here has 39 bytes. A longer CommArea is taken and a shorter one is refused.
        QCOMPARE(decodeSampleCommArea(kDefaultCommArea + hexBytes("FFFF")).name,
                 QStringLiteral("Your Name"));
    }

    void positiveSignIsAccepted() {
        QByteArray commArea = kDefaultCommArea;
        // Byte 34 ends the date, with the last digit in its high half and the sign in its low
        // half. 1F becomes 1C: the digit 1 stays and the sign turns from F to C.
        commArea[34] = '\x1C';
        QCOMPARE(decodeSampleCommArea(commArea).dateOfBirth, utc(1996, 1, 1));
    }

    void malformedCommAreaNamesFieldOffsetAndBytes_data() {
        QTest::addColumn<QByteArray>("commArea");
        QTest::addColumn<QString>("message");
        // The 30 bytes of a good name. Each row that uses it adds five bytes of date and two of
        // years, so the length is right and only the date can be at fault.
        const QByteArray head = kDefaultCommArea.left(30);
        QTest::newRow("empty") << QByteArray()
                               << "SAMPLE-NAME at offset 0: the CommArea has 0 of its 37 bytes";
        // The date is complete, so the error names the years, the field that is cut, and shows the
        // one byte left of it.
        QTest::newRow("short by one")
            << kDefaultCommArea.left(36)
            << "SAMPLE-YEARS-SERVICE at offset 35: the CommArea has 36 of its 37 bytes: 00";
        QTest::newRow("bad digit nibble")
            << head + hexBytes("0199A0101F0000")
            << "SAMPLE-DATE-OF-BIRTH at offset 30: not a packed decimal digit: 01 99 A0 10 1F";
        // In the last byte the high half is still a digit, so the A is refused as a digit before
        // the sign counts.
        QTest::newRow("bad digit nibble in the sign byte")
            << head + hexBytes("01996010AF0000")
            << "SAMPLE-DATE-OF-BIRTH at offset 30: not a packed decimal digit: 01 99 60 10 AF";
        QTest::newRow("sign D")
            << head + hexBytes("019960101D0000")
            << "SAMPLE-DATE-OF-BIRTH at offset 30: not an unsigned packed number: 01 99 60 10 1D";
        QTest::newRow("month 13")
            << head + hexBytes("019961301F0000")
            << "SAMPLE-DATE-OF-BIRTH at offset 30: not a valid date: 01 99 61 30 1F";
        QTest::newRow("30 February")
            << head + hexBytes("019960230F0000")
            << "SAMPLE-DATE-OF-BIRTH at offset 30: not a valid date: 01 99 60 23 0F";
        // The digits are 0 0099 12 31. They would make a calendar day, but years below 100 are
        // refused.
        QTest::newRow("year 99")
            << head + hexBytes("000991231F0000")
            << "SAMPLE-DATE-OF-BIRTH at offset 30: not a valid date: 00 09 91 23 1F";
        // All nine digits are in use. The first has to be 0, since the date fills only the eight
        // behind it.
        QTest::newRow("nine digits")
            << head + hexBytes("119960101F0000")
            << "SAMPLE-DATE-OF-BIRTH at offset 30: not a valid date: 11 99 60 10 1F";
    }
    void malformedCommAreaNamesFieldOffsetAndBytes() {
        QFETCH(QByteArray, commArea);
        QFETCH(QString, message);
        try {
            decodeSampleCommArea(commArea);
            QFAIL("a malformed CommArea decoded");
        } catch (const automation::Error &error) {
            QCOMPARE(error.message(), message);
        }
    }

    // The codec lays the CommArea out by the copybook that ships beside the program.
    void theCopybookInTheProgramIsTheShippedOne() {
        QFile copybook(QStringLiteral(COMMAREA_COPYBOOK));
        QVERIFY(copybook.open(QIODevice::ReadOnly));
        // Compared character for character, so a change to the shipped copybook that does not
        // reach the program's own text fails here.
        QCOMPARE(sampleCopybook(), QString::fromUtf8(copybook.readAll()));
    }

    // A date that is no date, or one the eight digits cannot hold, is refused by name.
    void unwritableDatesAreRefused_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("message");
        QTest::newRow("null") << QDateTime()
                              << "SAMPLE-DATE-OF-BIRTH (PIC 9(8) COMP-3): no date to write";
        QTest::newRow("year 10000")
            << utc(10000, 1, 1)
            << "SAMPLE-DATE-OF-BIRTH (PIC 9(8) COMP-3): the year 10000 does not fit in CCYYMMDD";
        // QDate has no year 0 but does have negative years, so this is a valid date and is refused
        // for its year, not as a missing one.
        QTest::newRow("year -1")
            << utc(-1, 12, 31)
            << "SAMPLE-DATE-OF-BIRTH (PIC 9(8) COMP-3): the year -1 does not fit in CCYYMMDD";
    }
    void unwritableDatesAreRefused() {
        QFETCH(QDateTime, date);
        QFETCH(QString, message);
        try {
            encodeSampleCommArea({QStringLiteral("Dateless"), date, 0});
            // Guards against an encoder that writes something for such a date instead of throwing.
            QFAIL("a date the CommArea cannot hold was written");
        } catch (const automation::Error &error) {
            QCOMPARE(error.message(), message);
        }
    }
};

// The codec works on bytes and text alone, so an application without a display is enough.
QTEST_GUILESS_MAIN(TestCommAreaCodec)
#include "test_commarea_codec.moc"
