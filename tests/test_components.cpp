// SPDX-License-Identifier: MIT
#include "components/registration.h"
#include "copybook/dialect.h"
#include "platform/automation.h"
#include "support/sample_record.h"
#include "support/utc.h"

#include <QDateTime>
#include <QTest>

using automation::Error;
using automation::Object;

namespace {

// YearsService and length are signed 16-bit integers, so the int is cast before it goes into a
// variant.
QVariant years(int value) {
    return QVariant::fromValue(static_cast<qint16>(value));
}

} // namespace

// The two components as the window reaches them: by identifier and member name only.
class TestComponents : public QObject {
    Q_OBJECT

private:
    automation::Registry m_registry;

    // Every call creates a new instance, as buffer() does, so a test that needs the same one twice
    // has to keep the Object.
    Object sample() const { return m_registry.create(QStringLiteral("MoxBOS.Sample")); }
    Object buffer() const { return m_registry.create(QStringLiteral("Mox.Buffer")); }

    static void setRecord(const Object &object, const QString &name, const QDateTime &date,
                          const QVariant &yearsService) {
        object.set(QStringLiteral("Name"), name);
        object.set(QStringLiteral("DateOfBirth"), date);
        object.set(QStringLiteral("YearsService"), yearsService);
    }

    // The three values in one list let a test compare the whole record before and after in a
    // single check.
    static QVariantList record(const Object &object) {
        return {object.get(QStringLiteral("Name")), object.get(QStringLiteral("DateOfBirth")),
                object.get(QStringLiteral("YearsService"))};
    }

    // Writes source's CommArea into a fresh buffer and reads it into target.
    void roundTrip(const Object &source, const Object &target) const {
        // The variant carries a reference, not the bytes. BuildMoxOBuf fills the buffer it refers
        // to, and BuildObject then reads that same buffer.
        QVariant carrier = QVariant::fromValue(buffer());
        source.call(QStringLiteral("BuildMoxOBuf"), carrier);
        target.call(QStringLiteral("BuildObject"), carrier);
    }

private slots:
    // Qt Test runs this before the other functions and their data, so even the data tables can
    // create components.
    void initTestCase() { registerComponents(m_registry); }

    void defaultRecordFillsTheBuffer() {
        const Object bo = sample();
        setRecord(bo, QStringLiteral("Your Name"), utc(1996, 1, 1), years(0));
        QVariant carrier = QVariant::fromValue(buffer());
        // A variant holding an empty text, which differs from a variant holding nothing. SetString
        // takes a text.
        QVariant empty = QString();
        carrier.value<Object>().call(QStringLiteral("SetString"), empty);
        QCOMPARE(carrier.value<Object>().get(QStringLiteral("length")), years(0));

        bo.call(QStringLiteral("BuildMoxOBuf"), carrier);
        const Object filled = carrier.value<Object>();
        QCOMPARE(filled.get(QStringLiteral("length")), years(kSampleCommAreaLength));
        // The hex is in capitals to match the literal: nine bytes of name, 21 blanks, the packed
        // date 0 19960101 F and two zero bytes of years.
        QCOMPARE(filled.get(QStringLiteral("Data")).toByteArray().toHex(' ').toUpper(),
                 QByteArray("E8 96 A4 99 40 D5 81 94 85 ") + QByteArray("40 ").repeated(21) +
                     "01 99 60 10 1F 00 00");
    }

    void everyYearsValueSurvivesTheTrip() {
        const Object source = sample();
        const Object target = sample();
        source.set(QStringLiteral("Name"), QStringLiteral("Years"));
        source.set(QStringLiteral("DateOfBirth"), utc(1996, 1, 1));
        // The counter is an int because a 16-bit one could never exceed 32767, and the loop would
        // not end.
        for (int value = -32768; value <= 32767; ++value) {
            source.set(QStringLiteral("YearsService"), years(value));
            roundTrip(source, target);
            // A plain comparison with QFAIL names the value that was lost. The target is reused,
            // so from the second round on it still holds the previous value, and a BuildObject
            // that does nothing is caught.
            if (target.get(QStringLiteral("YearsService")) != years(value))
                QFAIL(qPrintable(QStringLiteral("years %1 came back changed").arg(value)));
        }
    }

    void datesSurviveTheTrip() {
        const Object source = sample();
        const Object target = sample();
        source.set(QStringLiteral("YearsService"), years(1));
        // Every 7th day across the whole range, and the ends of it.
        for (QDate day(100, 1, 1); day <= QDate(9999, 12, 31); day = day.addDays(7)) {
            source.set(QStringLiteral("DateOfBirth"), utc(day.year(), day.month(), day.day()));
            roundTrip(source, target);
            if (target.get(QStringLiteral("DateOfBirth")).toDateTime().date() != day)
                QFAIL(qPrintable(day.toString(Qt::ISODate) + QStringLiteral(" came back changed")));
        }
        // Tried on its own because steps of seven days may pass over the last day. Here the whole
        // QDateTime is compared, time and time zone included, and not just the day.
        source.set(QStringLiteral("DateOfBirth"), utc(9999, 12, 31));
        roundTrip(source, target);
        QCOMPARE(target.get(QStringLiteral("DateOfBirth")), QVariant(utc(9999, 12, 31)));
    }

    void malformedCommAreaLeavesTheObjectUntouched_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("field");
        const QByteArray name = QByteArray(30, '\x40');
        // These 36 blanks are no packed date either, yet the error has to name the last field: the
        // length is checked before any field is decoded.
        QTest::newRow("short") << QByteArray(36, '\x40') << "SAMPLE-YEARS-SERVICE at offset 35";
        // The name in front is all blanks, which is a valid empty name, so the date is the first
        // thing that can fail.
        QTest::newRow("bad nibble")
            << name + QByteArray::fromHex("01996A101F0000") << "SAMPLE-DATE-OF-BIRTH at offset 30";
        QTest::newRow("sign D") << name + QByteArray::fromHex("019960101D0000")
                                << "SAMPLE-DATE-OF-BIRTH at offset 30";
        QTest::newRow("month 13") << name + QByteArray::fromHex("019961301F0000")
                                  << "SAMPLE-DATE-OF-BIRTH at offset 30";
        QTest::newRow("30 February")
            << name + QByteArray::fromHex("019960230F0000") << "SAMPLE-DATE-OF-BIRTH at offset 30";
    }
    void malformedCommAreaLeavesTheObjectUntouched() {
        QFETCH(QByteArray, data);
        QFETCH(QString, field);
        const Object target = sample();
        setRecord(target, QStringLiteral("Kept"), utc(1970, 5, 17), years(12));
        const QVariantList before = record(target);
        QVariant carrier = QVariant::fromValue(buffer());
        // Sets the bytes directly. SetString would translate a text into the code page and could
        // not be handed these bytes as they are.
        carrier.value<Object>().set(QStringLiteral("Data"), data);
        try {
            target.call(QStringLiteral("BuildObject"), carrier);
            QFAIL("a malformed CommArea was taken");
        } catch (const Error &error) {
            // Only the beginning is compared, since the rest of the message gives the reason and
            // the bytes.
            QVERIFY2(
                error.message().startsWith(QStringLiteral("MoxBOS.Sample.BuildObject: ") + field),
                qPrintable(error.message()));
        }
        // The name decodes well before the date fails. Storing fields one at a time would already
        // have replaced "Kept" with an empty name.
        QCOMPARE(record(target), before);
    }

    void onlyABufferCarriesACommArea_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariant>("argument");
        QTest::newRow("text to BuildMoxOBuf")
            << "BuildMoxOBuf" << QVariant(QStringLiteral("buffer"));
        QTest::newRow("empty to BuildMoxOBuf") << "BuildMoxOBuf" << QVariant();
        // A live component of the wrong class. Being an object reference is not enough, it has to
        // refer to a Mox.Buffer.
        QTest::newRow("object to BuildMoxOBuf") << "BuildMoxOBuf" << QVariant::fromValue(sample());
        // The variant does hold a reference, but an empty one. It gets the same type mismatch as a
        // text, not an error about a variable that is not set.
        QTest::newRow("null reference to BuildObject")
            << "BuildObject" << QVariant::fromValue(Object());
        QTest::newRow("object to BuildObject") << "BuildObject" << QVariant::fromValue(sample());
    }
    void onlyABufferCarriesACommArea() {
        QFETCH(QString, method);
        QFETCH(QVariant, argument);
        const Object bo = sample();
        setRecord(bo, QStringLiteral("Kept"), utc(1970, 5, 17), years(12));
        const QVariantList before = record(bo);
        try {
            bo.call(method, argument);
            QFAIL("a value that is not a buffer was taken for one");
        } catch (const Error &error) {
            // arg replaces both places marked %1, so the method is named once by the automation
            // and once by the component.
            QCOMPARE(error.message(),
                     QStringLiteral("MoxBOS.Sample.%1: Type mismatch: '%1' takes a Mox.Buffer")
                         .arg(method));
        }
        QCOMPARE(record(bo), before);
    }

    void setStringFillsTheBuffer_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("text") << QStringLiteral("Your Name")
                              << QByteArray::fromHex("E896A49940D5819485");
        // Each of the three characters becomes one 6F, the question mark, so the buffer has as
        // many bytes as the text has characters.
        QTest::newRow("outside the code page")
            << QStringLiteral("€ł日") << QByteArray::fromHex("6F6F6F");
        // 32767 is the largest length that a signed 16-bit integer can state.
        QTest::newRow("longest") << QString(32767, u'a') << QByteArray(32767, '\x81');
    }
    void setStringFillsTheBuffer() {
        QFETCH(QString, text);
        QFETCH(QByteArray, data);
        const Object buf = buffer();
        // Each text replaces what the buffer held, an empty one too.
        QVariant earlier = QStringLiteral("earlier");
        buf.call(QStringLiteral("SetString"), earlier);
        // The argument is passed by reference, so the text needs a variant of its own and cannot
        // be handed over directly.
        QVariant argument = text;
        buf.call(QStringLiteral("SetString"), argument);
        QCOMPARE(buf.get(QStringLiteral("Data")).toByteArray(), data);
        QCOMPARE(buf.get(QStringLiteral("length")), years(static_cast<int>(data.size())));
    }

    void tooLongATextChangesNothing() {
        const Object buf = buffer();
        QVariant kept = QStringLiteral("kept");
        buf.call(QStringLiteral("SetString"), kept);
        // One character more than length can state. The text is refused and not cut, unlike a name
        // that is too long for its field.
        QVariant tooLong = QString(32768, u'a');
        QVERIFY_THROWS_EXCEPTION(Error, buf.call(QStringLiteral("SetString"), tooLong));
        // The bytes of "kept", still there, so the length was checked before the old contents were
        // touched.
        QCOMPARE(buf.get(QStringLiteral("Data")).toByteArray(), QByteArray::fromHex("928597A3"));
    }

    // The copybook tells a caller where the CommArea's fields lie; a caller cannot change it.
    void copybookDescribesTheCommArea() {
        const Object bo = sample();
        const QString copybook = bo.get(QStringLiteral("Copybook")).toString();
        // Matched with their spacing, so realigning the copybook's columns also means changing
        // these texts.
        for (const char *entry : {"01  SAMPLE-COMMAREA.", "05  SAMPLE-NAME            PIC X(30).",
                                  "05  SAMPLE-DATE-OF-BIRTH   PIC 9(8) COMP-3.",
                                  "05  SAMPLE-YEARS-SERVICE   PIC S9(4) COMP."})
            QVERIFY2(copybook.contains(QLatin1StringView(entry)), entry);
        // A set is refused with an Error, and the check after it shows that the text stayed the
        // same.
        QVERIFY_THROWS_EXCEPTION(Error, bo.set(QStringLiteral("Copybook"), QStringLiteral("x")));
        QCOMPARE(bo.get(QStringLiteral("Copybook")).toString(), copybook);
    }

    // The dialect says how the CommArea holds what the copybook lays out: the halfword's
    // whole range, which a reader limited to the picture would refuse.
    void dialectDescribesTheCommArea() {
        const Object bo = sample();
        const QString dialect = bo.get(QStringLiteral("Dialect")).toString();
        QCOMPARE(dialect, QStringLiteral("ibm binary=full"));
        const std::optional<copybook::Dialect> read = copybook::Dialect::fromDescription(dialect);
        // Has to come before the uses of read below, since a description that cannot be parsed
        // leaves the optional empty.
        QVERIFY(read);
        // Compares addresses: the dialect points to the one object that ibm037() returns. The
        // description names no code page, so this is the default that goes with it.
        QCOMPARE(read->codePage, &copybook::CodePage::ibm037());
        // PIC S9(4) read by its picture would stop at 9999 either way, while
        // everyYearsValueSurvivesTheTrip carries values from -32768 to 32767.
        QVERIFY(!read->binaryLimitedToPicture);
        QVERIFY_THROWS_EXCEPTION(Error, bo.set(QStringLiteral("Dialect"), QStringLiteral("x")));
    }
};

// The components are reached through the registry without any window, so no display is needed.
QTEST_GUILESS_MAIN(TestComponents)
#include "test_components.moc"
