#include "platform/automation.h"
#include "platform/date_conversions.h"
#include "platform/number_conversions.h"
#include "support/utc.h"

#include <QDateTime>
#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

const QStringList kLocaleNames{"C", "en_US", "en_GB", "de_DE", "fr_FR", "ja_JP"};

const QDateTime kNewYear96 = utc(1996, 1, 1);

// The message of the error that the call throws, or a null text when it throws none.
template <class Call> QString errorMessage(Call call) {
    try {
        call();
    } catch (const automation::Error &error) {
        return error.message();
    }
    return {};
}

// Random texts in the shape of a date or a number: one piece drawn from each list in turn, where
// an empty piece leaves that part out. Most come close to a valid text, and a fair share are one.
class TextGenerator {
public:
    explicit TextGenerator(QList<QStringList> choices) : m_choices(std::move(choices)) {}

    QString next() {
        QString text;
        for (const QStringList &pieces : m_choices)
            text += pieces[m_random.bounded(int(pieces.size()))];
        return text;
    }

private:
    QList<QStringList> m_choices;
    QRandomGenerator m_random{20240601};
};

constexpr int kGeneratedTexts = 5000;

} // namespace

class TestConversions : public QObject {
    Q_OBJECT

private slots:
    void startUpTexts_data();
    void startUpTexts();
    void parseDate_data();
    void parseDate();
    void formatDate_data();
    void formatDate();
    void parseNumber_data();
    void parseNumber();
    void roundToInt16_data();
    void roundToInt16();
    void toInt16_data();
    void toInt16();
    void formatInteger_data();
    void formatInteger();
    void errorMessages();
    void everyGeneratedDateConverts_data();
    void everyGeneratedDateConverts();
    void everyGeneratedNumberConverts_data();
    void everyGeneratedNumberConverts();
};

void TestConversions::startUpTexts_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("defaultDateText");
    for (const QString &name : kLocaleNames) {
        const QString written = name == u"de_DE" ? "01.01.96" : "01/01/96";
        QTest::newRow(qPrintable(name)) << QLocale(name) << written;
    }
}

void TestConversions::startUpTexts() {
    QFETCH(QLocale, locale);
    QFETCH(QString, defaultDateText);
    QCOMPARE(conversions::toDate("1/1/96", locale), kNewYear96);
    QCOMPARE(conversions::toInt16("0", locale), qint16(0));
    const QString written = conversions::formatDate(kNewYear96, u"dd/mm/yy", locale);
    QCOMPARE(written, defaultDateText);
    QCOMPARE(conversions::toDate(written, locale), kNewYear96);
}

void TestConversions::parseDate_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: not a date

    const auto row = [](const QString &localeName, const QString &text, const QDateTime &expected) {
        QTest::addRow("%s \"%s\"", qPrintable(localeName), qPrintable(text))
            << QLocale(localeName) << text << expected;
    };
    const QDateTime notADate;
    const QList<std::pair<QString, QDateTime>> everywhere{
        {"1/1/96", kNewYear96},
        {"  1/1/96\t", kNewYear96},
        {"01/01/1996", kNewYear96},
        {"1-1-96", kNewYear96},
        {"1.1.96", kNewYear96},
        {"1 / 1 / 96", kNewYear96},
        {"25/12/96", utc(1996, 12, 25)},
        {"12/25/96", utc(1996, 12, 25)},
        {"29/02/96", utc(1996, 2, 29)},
        {"1996-01-31", utc(1996, 1, 31)},
        {"1996/1/31", utc(1996, 1, 31)},
        {"1/1/29", utc(2029, 1, 1)},
        {"1/1/30", utc(1930, 1, 1)},
        {"1/1/00", utc(2000, 1, 1)},
        {"1/1/99", utc(1999, 1, 1)},
        {"1/1/0100", utc(100, 1, 1)},
        {"31/12/9999", utc(9999, 12, 31)},
        {"1 Jan 1996", kNewYear96},
        {"1 January 96", kNewYear96},
        {"Jan 1, 1996", kNewYear96},
        {"January 31, 1996", utc(1996, 1, 31)},
        {"1 JAN 1996", kNewYear96},
        {"1 jan. 1996", kNewYear96},
        {"1-Jan-96", kNewYear96},
        {"1996 Jan 31", utc(1996, 1, 31)},
        {"1/1/96 13:45", utc(1996, 1, 1, 13, 45)},
        {"1/1/96 13:45:30", utc(1996, 1, 1, 13, 45, 30)},
        {"1/1/96 1:45 PM", utc(1996, 1, 1, 13, 45)},
        {"1/1/96 1:45pm", utc(1996, 1, 1, 13, 45)},
        {"1/1/96 12:30 AM", utc(1996, 1, 1, 0, 30)},
        {"1 Jan 1996 0:00", kNewYear96},
        {"1996-01-31 23:59:59", utc(1996, 1, 31, 23, 59, 59)},
        {"", notADate},
        {"   ", notADate},
        {"abc", notADate},
        {"1/1", notADate},
        {"1/1/1/96", notADate},
        {"32/1/96", notADate},
        {"0/1/96", notADate},
        {"1/0/96", notADate},
        {"13/13/96", notADate},
        {"29/02/97", notADate},
        {"31/04/96", notADate},
        {"1/1/996", notADate},
        {"1/1/0099", notADate},
        {"001/1/96", notADate},
        {"1/1-96", notADate},
        {"1 1 96", notADate},
        {"1:1:96", notADate},
        {"1/1/96 25:00", notADate},
        {"1/1/96 13:60", notADate},
        {"1/1/96 13:45 PM", notADate},
        {"1/1/96 0:30 AM", notADate},
        {"1/1/96 junk", notADate},
        {"1/1/96 13:45 junk", notADate},
        {"junk 1/1/96", notADate},
        {"1 Janx 1996", notADate},
        {"1Jan1996", notADate},
        {"Jan 1996", notADate},
        {"1 Jan Feb", notADate},
        {"-1/1/96", notADate},
    };
    for (const QString &localeName : kLocaleNames) {
        for (const auto &[text, expected] : everywhere)
            row(localeName, text, expected);
    }

    // The locale's order decides where more than one order gives a date.
    row("en_US", "2/3/96", utc(1996, 2, 3));
    row("en_GB", "2/3/96", utc(1996, 3, 2));
    row("de_DE", "2.3.96", utc(1996, 3, 2));
    row("fr_FR", "2/3/96", utc(1996, 3, 2));
    row("C", "2/3/96", utc(1996, 3, 2));
    row("ja_JP", "2/3/96", utc(1996, 3, 2));
    row("ja_JP", "96/3/2", utc(1996, 3, 2));
    row("en_GB", "96/3/2", notADate);

    // The locale's own month names, with English ones alongside, but no third language's.
    row("de_DE", "31. Januar 1996", utc(1996, 1, 31));
    row("de_DE", "1. März 1996", utc(1996, 3, 1));
    row("de_DE", "1 MÄRZ 96", utc(1996, 3, 1));
    row("de_DE", "01 Jan. 1996", kNewYear96);
    row("de_DE", "1 Mai 1996", utc(1996, 5, 1));
    row("de_DE", "1 May 1996", utc(1996, 5, 1));
    row("en_US", "1 Mai 1996", notADate);
    row("en_US", "31. Januar 1996", notADate);
    row("de_DE", "1 June 1996", utc(1996, 6, 1));
    row("fr_FR", "1 October 1996", utc(1996, 10, 1));
    row("fr_FR", "1 janv. 1996", kNewYear96);
    row("fr_FR", "1 janvier 1996", kNewYear96);
    row("fr_FR", "1 mars 1996", utc(1996, 3, 1));
    row("fr_FR", "1 déc. 1996", utc(1996, 12, 1));
    row("ja_JP", "01 1月 1996", kNewYear96);
    row("ja_JP", "1 12月 1996", utc(1996, 12, 1));
    row("ja_JP", "1 13月 1996", notADate);

    // A separator that is not one of "/", "-" and ".": a right-to-left mark before the slash.
    row("ar_EG", "01\u200F/01\u200F/96", kNewYear96);

    // The locale's own words for the half of the day.
    row("ja_JP", "1/1/96 1:45 午後", utc(1996, 1, 1, 13, 45));
    row("en_GB", "1/1/96 1:45 pm", utc(1996, 1, 1, 13, 45));
}

void TestConversions::parseDate() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);

    const std::optional<QDateTime> date = conversions::parseDate(text, locale);
    QCOMPARE(conversions::isDate(text, locale), expected.isValid());
    if (!expected.isValid()) {
        QVERIFY(!date);
        QVERIFY_THROWS_EXCEPTION(automation::Error, conversions::toDate(text, locale));
        return;
    }
    QVERIFY(date);
    QCOMPARE(*date, expected);
    QCOMPARE(date->timeSpec(), Qt::UTC);
    QCOMPARE(conversions::toDate(text, locale), expected);
}

void TestConversions::formatDate_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    const auto row = [](const QString &localeName, const QDateTime &date, const QString &pattern,
                        const QString &expected) {
        QTest::addRow("%s %s %s", qPrintable(localeName), qPrintable(date.toString(Qt::ISODate)),
                      qPrintable(pattern))
            << QLocale(localeName) << date << pattern << expected;
    };
    const QDateTime afternoon = utc(1996, 1, 1, 13, 45, 30);
    row("C", kNewYear96, "dd mmm yyyy", "01 Jan 1996");
    row("en_US", kNewYear96, "dd mmm yyyy", "01 Jan 1996");
    row("en_GB", kNewYear96, "dd mmm yyyy", "01 Jan 1996");
    row("de_DE", kNewYear96, "dd mmm yyyy", "01 Jan. 1996");
    row("fr_FR", kNewYear96, "dd mmm yyyy", "01 janv. 1996");
    row("ja_JP", kNewYear96, "dd mmm yyyy", "01 1月 1996");
    row("de_DE", utc(1996, 5, 9), "dd mmm yyyy", "09 Mai 1996");
    row("fr_FR", utc(1996, 3, 9), "dd mmm yyyy", "09 mars 1996");
    row("en_US", utc(2029, 12, 31), "dd/mm/yyyy", "31/12/2029");
    row("de_DE", utc(2005, 10, 2), "dd/mm/yy", "02.10.05");
    row("ja_JP", utc(2005, 10, 2), "yyyy/mm/dd", "2005/10/02");
    row("en_GB", utc(100, 2, 3), "dd/mm/yyyy", "03/02/0100");
    row("en_GB", utc(2000, 2, 3), "yy", "00");
    row("C", afternoon, "dd/mm/yy", "01/01/96");
    row("en_US", afternoon, "dd mmm yyyy", "01 Jan 1996");
}

void TestConversions::formatDate() {
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, date);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(conversions::formatDate(date, pattern, locale), expected);
}

void TestConversions::parseNumber_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<double>("expected");

    const auto row = [](const QString &localeName, const QString &text, bool numeric,
                        double expected) {
        QTest::addRow("%s \"%s\"", qPrintable(localeName), qPrintable(text))
            << QLocale(localeName) << text << numeric << expected;
    };
    const auto number = [&](const QString &localeName, const QString &text, double expected) {
        row(localeName, text, true, expected);
    };
    const auto notNumber = [&](const QString &localeName, const QString &text) {
        row(localeName, text, false, 0);
    };
    const double infinity = std::numeric_limits<double>::infinity();
    const QList<std::pair<QString, double>> numbersEverywhere{
        {"0", 0},
        {"42", 42},
        {"-1", -1},
        {"+1", 1},
        {"  42 \t", 42},
        {"007", 7},
        {"32767", 32767},
        {"-32768", -32768},
        {"1e3", 1000},
        {"1E3", 1000},
        {"1e+3", 1000},
        {"-2e-3", -0.002},
        {"99999999999999999999", 1e20},
        {"1e400", infinity},
        {"-1e400", -infinity},
        {"1e-400", 0},
    };
    const QStringList notNumbersEverywhere{"",     "   ",  "abc",  "1 2",  "--1", "+-1", "- 1",
                                           "1-",   "1e",   "1e+",  "e3",   "NaN", "nan", "inf",
                                           "-inf", "0x10", "1e3e", "1 e3", "$1",  "1%"};
    for (const QString &localeName : kLocaleNames) {
        for (const auto &[text, expected] : numbersEverywhere)
            number(localeName, text, expected);
        for (const QString &text : notNumbersEverywhere)
            notNumber(localeName, text);
    }

    // Decimal separator and grouping by threes, each locale its own.
    for (const QString &localeName : QStringList{"C", "en_US", "en_GB", "ja_JP"}) {
        number(localeName, "3.5", 3.5);
        number(localeName, "-2.5e2", -250);
        number(localeName, "1,234", 1234);
        number(localeName, "1,234,567.25", 1234567.25);
        notNumber(localeName, "1,23");
        notNumber(localeName, "1,2345");
        notNumber(localeName, "1234,567");
        notNumber(localeName, "1,234,56");
        notNumber(localeName, "1.234.567");
        notNumber(localeName, "1 234");
        notNumber(localeName, ",123");
        // Three digits before the first group separator are still grouped by threes.
        number(localeName, "123,456", 123456);
        number(localeName, "-100,000.5", -100000.5);
    }
    number("de_DE", "3,5", 3.5);
    number("de_DE", "1.234", 1234);
    number("de_DE", "1.234.567,25", 1234567.25);
    number("de_DE", "1,5e3", 1500);
    notNumber("de_DE", "3.5");
    notNumber("de_DE", "1.23");
    notNumber("de_DE", "1,234.5");
    number("fr_FR", "3,5", 3.5);
    number("fr_FR", "1\u202F234,5", 1234.5);
    number("fr_FR", "1\u00A0234", 1234);
    number("fr_FR", "1 234 567", 1234567);
    notNumber("fr_FR", "3.5");
    notNumber("fr_FR", "1 23");
    notNumber("fr_FR", "1  234");

    // Neither a fraction without digits before it nor a separator without digits after it.
    notNumber("en_US", ".5");
    notNumber("en_US", "5.");
    notNumber("de_DE", ",5");

    // A plain "+" is read in a locale whose own positive sign carries a direction mark.
    number("he_IL", "+5", 5);
    number("he_IL", "\u200E+5", 5);
    number("he_IL", "-5", -5);
}

void TestConversions::parseNumber() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QFETCH(double, expected);

    const std::optional<double> number = conversions::parseNumber(text, locale);
    QCOMPARE(conversions::isNumeric(text, locale), numeric);
    QCOMPARE(number.has_value(), numeric);
    if (numeric)
        QCOMPARE(*number, expected);
}

void TestConversions::roundToInt16_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("inRange");
    QTest::addColumn<int>("expected");

    const auto row = [](const char *name, double value, std::optional<int> expected) {
        QTest::newRow(name) << value << expected.has_value() << expected.value_or(0);
    };
    const double infinity = std::numeric_limits<double>::infinity();
    row("2.5 to even below", 2.5, 2);
    row("3.5 to even above", 3.5, 4);
    row("-2.5 to even above", -2.5, -2);
    row("-3.5 to even below", -3.5, -4);
    row("0.5", 0.5, 0);
    row("-0.5", -0.5, 0);
    row("2.4999", 2.4999, 2);
    row("2.5001", 2.5001, 3);
    row("-2.6", -2.6, -3);
    row("32766.5", 32766.5, 32766);
    row("32767.4", 32767.4, 32767);
    row("-32768.5", -32768.5, -32768);
    row("32767.5", 32767.5, std::nullopt);
    row("-32768.6", -32768.6, std::nullopt);
    row("-32769", -32769, std::nullopt);
    row("40000", 40000, std::nullopt);
    row("65536 would wrap to 0", 65536, std::nullopt);
    row("1e20", 1e20, std::nullopt);
    row("-1e300", -1e300, std::nullopt);
    row("infinity", infinity, std::nullopt);
    row("-infinity", -infinity, std::nullopt);
    row("NaN", std::numeric_limits<double>::quiet_NaN(), std::nullopt);
}

void TestConversions::roundToInt16() {
    QFETCH(double, value);
    QFETCH(bool, inRange);
    QFETCH(int, expected);

    const std::optional<qint16> rounded = conversions::roundToInt16(value);
    QCOMPARE(rounded.has_value(), inRange);
    if (inRange)
        QCOMPARE(*rounded, expected);
}

void TestConversions::toInt16_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("error"); // null: converts

    const auto row = [](const QString &localeName, const QString &text, int expected,
                        const QString &error) {
        QTest::addRow("%s \"%s\"", qPrintable(localeName), qPrintable(text))
            << QLocale(localeName) << text << expected << error;
    };
    for (const QString &localeName : kLocaleNames) {
        row(localeName, "0", 0, {});
        row(localeName, "-1", -1, {});
        row(localeName, "32767", 32767, {});
        row(localeName, "-32768", -32768, {});
        row(localeName, "40000", 0, "Overflow: '40000' is outside -32768 to 32767");
        row(localeName, "1e400", 0, "Overflow: '1e400' is outside -32768 to 32767");
        row(localeName, "99999999999999999999", 0,
            "Overflow: '99999999999999999999' is outside -32768 to 32767");
        row(localeName, "abc", 0, "Type mismatch: 'abc' is not numeric");
        row(localeName, "", 0, "Type mismatch: '' is not numeric");
    }
    row("en_US", "3.5", 4, {});
    row("en_US", "2.5", 2, {});
    row("en_US", "-2.5", -2, {});
    row("en_US", "32766.5", 32766, {});
    row("en_US", "-32768.5", -32768, {});
    row("en_US", "32767.5", 0, "Overflow: '32767.5' is outside -32768 to 32767");
    row("en_US", "1,234.5", 1234, {});
    row("de_DE", "3,5", 4, {});
    row("de_DE", "3.5", 0, "Type mismatch: '3.5' is not numeric");
    row("fr_FR", "2,5", 2, {});
}

void TestConversions::toInt16() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(int, expected);
    QFETCH(QString, error);

    qint16 converted = 0;
    QCOMPARE(errorMessage([&] { converted = conversions::toInt16(text, locale); }), error);
    if (error.isNull())
        QCOMPARE(converted, expected);
}

void TestConversions::formatInteger_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("negative") << -1 << "-1";
    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("no grouping") << 1234 << "1234";
    QTest::newRow("largest") << 32767 << "32767";
    QTest::newRow("smallest") << -32768 << "-32768";
}

void TestConversions::formatInteger() {
    QFETCH(int, value);
    QFETCH(QString, expected);
    QCOMPARE(conversions::formatInteger(qint16(value)), expected);
}

void TestConversions::errorMessages() {
    QCOMPARE(errorMessage([] { conversions::toDate("abc", QLocale::c()); }),
             "Type mismatch: 'abc' is not a date");
    QCOMPARE(errorMessage([] { conversions::toDate(" 1/1 ", QLocale::c()); }),
             "Type mismatch: ' 1/1 ' is not a date");
}

void TestConversions::everyGeneratedDateConverts_data() {
    QTest::addColumn<QLocale>("locale");
    for (const QString &name : kLocaleNames)
        QTest::newRow(qPrintable(name)) << QLocale(name);
}

void TestConversions::everyGeneratedDateConverts() {
    QFETCH(QLocale, locale);
    const QStringList fields{"1",
                             "01",
                             "12",
                             "13",
                             "29",
                             "31",
                             "96",
                             "1996",
                             "0",
                             "0100",
                             "123",
                             "Jan",
                             "may.",
                             "December",
                             locale.monthName(3, QLocale::ShortFormat),
                             locale.monthName(11),
                             "x"};
    const QStringList separators{"/", "/", "-", ".", " ", ", ", ". ", "", ":", "+"};
    TextGenerator generator({{"", " "},
                             fields,
                             separators,
                             fields,
                             separators,
                             fields,
                             {"", "", " 13:45", " 1:45 PM", " 23:59:59", " 24:00", " e"}});
    int dates = 0;
    for (int i = 0; i < kGeneratedTexts; ++i) {
        const QString text = generator.next();
        if (!conversions::isDate(text, locale))
            continue;
        ++dates;
        QDateTime date;
        const QString error = errorMessage([&] { date = conversions::toDate(text, locale); });
        QVERIFY2(error.isNull(), qPrintable(text));
        // Written back in forms that every locale reads one way only, it is the same day.
        for (const QStringView pattern : {u"yyyy/mm/dd", u"dd mmm yyyy"}) {
            const QString written = conversions::formatDate(date, pattern, locale);
            const std::optional<QDateTime> reread = conversions::parseDate(written, locale);
            QVERIFY2(reread && reread->date() == date.date(),
                     qPrintable(text + " written as " + written));
        }
    }
    QVERIFY2(dates > 0, "the generated texts hold no date, so the check above proves nothing");
}

void TestConversions::everyGeneratedNumberConverts_data() {
    everyGeneratedDateConverts_data();
}

void TestConversions::everyGeneratedNumberConverts() {
    QFETCH(QLocale, locale);
    const QStringList digits{"", "0", "1", "5", "12", "123", "32767", "99999"};
    const QStringList separators{
        "", "", locale.decimalPoint(), locale.groupSeparator(), ".", ",", " ", "\u202F"};
    TextGenerator generator({{"", "", " ", "-", "+", "--"},
                             digits,
                             separators,
                             digits,
                             separators,
                             digits,
                             {"", "", "e", "E", "e-", "x"},
                             digits});
    int numbers = 0;
    for (int i = 0; i < kGeneratedTexts; ++i) {
        const QString text = generator.next();
        if (!conversions::isNumeric(text, locale))
            continue;
        ++numbers;
        const QString error = errorMessage([&] { conversions::toInt16(text, locale); });
        QVERIFY2(error.isNull() || error.startsWith("Overflow: "), qPrintable(text + ": " + error));
    }
    QVERIFY2(numbers > 0, "the generated texts hold no number, so the check above proves nothing");
}

QTEST_GUILESS_MAIN(TestConversions)
#include "test_conversions.moc"
