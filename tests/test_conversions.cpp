// SPDX-License-Identifier: MIT
#include "platform/automation.h"
#include "platform/date_conversions.h"
#include "platform/number_conversions.h"
#include "support/utc.h"

#include <QDateTime>
#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Runs the date and number conversions over fixed tables of texts and over random ones, in several
// locales, and compares the value, the refusal or the error text with a known result. A test slot
// runs once for each row that the slot of the same name ending in _data has added, and the rows
// carry the locale wherever it matters. errorMessage turns a thrown automation::Error into a
// string, so that success and failure are compared in the same way. For the random tests
// ValueWriter picks a value first and then writes a text for it, so the value is known without
// reading that text. The tests share nothing but constants and helpers, so they can run in any
// order.
const QStringList kLocaleNames{"C", "en_US", "en_GB", "de_DE", "fr_FR", "ja_JP"};

// Locales of other scripts, digits, calendars of words and orders of the fields.
const QStringList kWorldLocaleNames{"C",     "ar_EG", "fa_IR", "he_IL", "ja_JP", "zh_CN",
                                    "ko_KR", "de_DE", "fr_FR", "en_US", "en_GB", "ru_RU",
                                    "hi_IN", "th_TH", "hu_HU", "lv_LV", "bn_BD", "my_MM"};

// The text with its ASCII digits written in the locale's own.
QString inLocaleDigits(const QString &text, const QLocale &locale) {
    // Taken as a whole code point, because the digits of some scripts lie outside the 16-bit range
    // and fill two QChars each.
    const char32_t zero = locale.zeroDigit().toUcs4().front();
    QString written;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            // Unicode lays out the ten decimal digits of a script in a row, so the offset from
            // zero is enough: in ar_EG zero is U+0660, and "5" gives U+0660 + 5 = U+0665.
            // Characters other than ASCII digits are copied, so a text that is already in the
            // locale's digits passes through unchanged.
            const char32_t digit = zero + (c.unicode() - u'0');
            written += QString::fromUcs4(&digit, 1);
        } else {
            written += c;
        }
    }
    return written;
}

// One locale for each set of digits that Qt knows besides the ASCII ones.
QList<QLocale> localesWithOwnDigits() {
    QList<QLocale> locales;
    QStringList zeros;
    for (const QLocale &locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
        // Many locales share a set of digits, so the zero digit serves as the key of the set and
        // the first locale found with it stands for the rest. Without this check the table would
        // get a group of rows for every locale that Qt knows.
        if (locale.zeroDigit() != u"0" && !zeros.contains(locale.zeroDigit())) {
            zeros.append(locale.zeroDigit());
            locales.append(locale);
        }
    }
    return locales;
}

// Midnight UTC, the value that many rows below expect. Since the expected dates are in UTC, the
// results do not depend on the time zone of the machine.
const QDateTime kNewYear96 = utc(1996, 1, 1);

// The message of the error that the call throws, or a null text when it throws none.
template <class Call> QString errorMessage(Call call) {
    try {
        call();
    } catch (const automation::Error &error) {
        // Only automation::Error is caught; an exception of another type passes through and fails
        // the test instead of looking like a message.
        return error.message();
    }
    // A null string, not just an empty one: callers ask isNull() to learn whether the call
    // succeeded.
    return {};
}

// A random date or number and a text that writes it as a user might: in one of the forms the
// conversions promise to read, in ASCII digits or the locale's own. The value is the one meant,
// known before the text is read.
class ValueWriter {
public:
    explicit ValueWriter(QLocale locale) : m_locale(std::move(locale)) {}

    // Years from 1930 to 2029, which a two-digit year names alike.
    std::pair<QDateTime, QString> nextDate() {
        // The day stops at 28 so that it exists in every month, February included, and QDate is
        // valid for each combination.
        const QDate day(1930 + pick(100), 1 + pick(12), 1 + pick(28));
        const QString separator = oneOf({"/", "-", ".", " / "});
        // The width is a minimum of 1 or 2, and rightJustified does not cut: month 3 becomes "3"
        // or "03", while month 12 stays "12" in both cases.
        const QString month = QString::number(day.month()).rightJustified(1 + pick(2), u'0');
        // A day after the twelfth cannot be read as a month, whatever the locale's order.
        const QString lateDay = QString::number(13 + day.day() % 16);
        const QDate late(day.year(), day.month(), lateDay.toInt());
        QDate meant = day;
        QString text;
        // Year first, day first and month first are tried in every locale. The last two use the
        // late day and so must also change the meant date; the other forms keep the plain day,
        // because a leading year, a month name or the locale's own order settles which field is
        // which.
        switch (pick(6)) {
        case 0:
            text = QString::number(day.year()) + separator + month + separator +
                   QString::number(day.day()).rightJustified(1 + pick(2), u'0');
            break;
        case 1:
            meant = late;
            text = lateDay + separator + month + separator + QString::number(day.year());
            break;
        case 2:
            meant = late;
            text = month + separator + lateDay + separator + QString::number(day.year());
            break;
        case 3:
            // The short format may cut the year to two digits, which is why the years are limited
            // to the hundred that such a year can name.
            text = m_locale.toString(day, pick(2) ? QLocale::LongFormat : QLocale::ShortFormat);
            break;
        case 4:
            text = m_locale.toString(day, u"d MMMM yyyy");
            break;
        default:
            // An English month name whatever the locale, since the conversions accept English
            // names next to the locale's own.
            text = QLocale::c().toString(day, u"MMM d, yyyy");
            break;
        }
        QTime time(0, 0);
        // About a third of the texts carry a time of day; the others must come out as midnight.
        if (pick(3) == 0) {
            time = QTime(pick(24), pick(60), pick(60));
            text += u' ' + time.toString(u"H:mm:ss");
        }
        // The digits are replaced last, over the finished text, so that a time or a year in the C
        // locale's form may also turn up in the locale's digits.
        return {QDateTime(meant, time, Qt::UTC), inSomeDigits(text)};
    }

    // The number is written again in the C locale's notation for the reference reader.
    std::pair<double, QString> nextNumber() {
        const bool negative = pick(2);
        // Both the plain ASCII sign and the locale's own are offered, as they can differ by a
        // direction mark or by the minus character. Where they are equal, the choice is just made
        // more often.
        QString text = negative ? oneOf({"-", m_locale.negativeSign()})
                                : oneOf({"", "+", m_locale.positiveSign()});
        // A plus sign is left out of the reference, because std::from_chars does not accept one in
        // front of a number.
        QString plain = negative ? "-" : "";
        const QString integer = QString::number(pick(1000000));
        plain += integer;
        if (pick(2)) {
            text += integer;
        } else {
            for (qsizetype i = 0; i < integer.size(); ++i) {
                // Counts the digits that are left, so groups are formed from the right: in "12345"
                // the separator comes at i = 2, where 5 - 2 = 3, giving 12 and 345. The test for i
                // > 0 keeps "123" from starting with a separator.
                if (i > 0 && (integer.size() - i) % 3 == 0)
                    text += m_locale.groupSeparator();
                text += integer[i];
            }
        }
        if (pick(2)) {
            // Padding to three digits lets fractions with leading zeros occur: 7 becomes "007",
            // and the text and the reference get the same digits.
            const QString fraction = QString::number(pick(1000)).rightJustified(3, u'0');
            text += m_locale.decimalPoint() + fraction;
            plain += u'.' + fraction;
        }
        if (pick(3) == 0) {
            // The exponent runs from 0 to 3, with or without a sign. The reference takes the same
            // string, as std::from_chars does accept a plus sign here.
            const QString exponent = oneOf({"", "-", "+"}) + QString::number(pick(4));
            text += oneOf({"e", "E"}) + exponent;
            plain += u'e' + exponent;
        }
        const QByteArray reference = plain.toLatin1();
        double value = 0;
        // Reads without regard to any locale and gives the double nearest to the decimal text, so
        // the tests can ask for exact equality. The largest value, 999999.999e3, is far inside the
        // range of double, so the status returned is not needed.
        std::from_chars(reference.begin(), reference.end(), value);
        return {value, inSomeDigits(text)};
    }

private:
    // Gives 0 to count - 1, so the count must be above zero.
    int pick(int count) { return m_random.bounded(count); }
    QString oneOf(const QStringList &choices) { return choices[pick(int(choices.size()))]; }
    QString inSomeDigits(const QString &text) {
        return pick(2) ? inLocaleDigits(text, m_locale) : text;
    }

    QLocale m_locale;
    // The seed is fixed, so each new writer starts the same sequence and a failing text comes back
    // on the next run. Adding or removing a draw above changes all the texts after it.
    QRandomGenerator m_random{20240601};
};

constexpr int kGeneratedTexts = 2000;

} // namespace

// Qt Test finds the private slots through the meta-object and calls X_data before X to fill the
// table that QFETCH reads. The column names and types there must match the QFETCH lines exactly. A
// slot without a _data partner, such as errorMessages, runs once.
class TestConversions : public QObject {
    Q_OBJECT

private slots:
    void startUpTexts_data();
    void startUpTexts();
    void parseDate_data();
    void parseDate();
    void localeDigits_data();
    void localeDigits();
    void localeDateFormats_data();
    void localeDateFormats();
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
    void formattedIntegerReadsBack_data();
    void formattedIntegerReadsBack();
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
        // The slash in the pattern stands for the locale's date separator, so German gets dots
        // while the other locales of this list keep the slash.
        const QString written = name == u"de_DE" ? "01.01.96" : "01/01/96";
        QTest::newRow(qPrintable(name)) << QLocale(name) << written;
    }
    // Written in the locale's own digits, which it reads back.
    QTest::newRow("ar_EG") << QLocale("ar_EG") << QString("٠١\u200F/٠١\u200F/٩٦");
    QTest::newRow("fa_IR") << QLocale("fa_IR") << QString("۰۱/۰۱/۹۶");
}

void TestConversions::startUpTexts() {
    QFETCH(QLocale, locale);
    QFETCH(QString, defaultDateText);
    QCOMPARE(conversions::toDate("1/1/96", locale), kNewYear96);
    QCOMPARE(conversions::toInt16("0", locale), qint16(0));
    const QString written = conversions::formatDate(kNewYear96, u"dd/mm/yy", locale);
    QCOMPARE(written, defaultDateText);
    // Goes the whole way round: the text just written must give the date it was written from,
    // right-to-left marks and local digits included.
    QCOMPARE(conversions::toDate(written, locale), kNewYear96);
}

void TestConversions::parseDate_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: not a date

    // The row's name holds the locale and the text, so a failure report shows the input without a
    // look at the table.
    const auto row = [](const QString &localeName, const QString &text, const QDateTime &expected) {
        QTest::addRow("%s \"%s\"", qPrintable(localeName), qPrintable(text))
            << QLocale(localeName) << text << expected;
    };
    const QDateTime notADate;
    // Texts that all six locales must read alike. "25/12/96" and "12/25/96" both work because only
    // one order of the fields gives a real date. Two-digit years turn at 30: 29 is 2029 and 30 is
    // 1930. Years in full start at 100, so "1/1/0100" is read but "1/1/0099" is not, and a year of
    // three digits, as in "1/1/996", is refused. The two separators must be the same, hence no
    // date in "1/1-96".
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
    // A two-digit year may come first where the locale itself writes the year first. In en_GB the
    // 96 fits neither a day nor a month, so the next row expects a refusal; a four-digit year in
    // front is read everywhere.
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
    // The month names of this locale begin with digits, so the reader must match the name as a
    // whole: "12月" is December, and "13月" is no month at all.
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
    // isDate, parseDate and toDate must agree on every row: a refused text gives false, an empty
    // optional and an exception.
    QCOMPARE(conversions::isDate(text, locale), expected.isValid());
    if (!expected.isValid()) {
        QVERIFY(!date);
        QVERIFY_THROWS_EXCEPTION(automation::Error, conversions::toDate(text, locale));
        // Ends the row here, since the checks below read the optional and would have no value to
        // look at.
        return;
    }
    QVERIFY(date);
    QCOMPARE(*date, expected);
    // Equal QDateTimes are equal instants, so a result in local time would pass the comparison
    // above on a machine set to UTC. This check tells the two apart.
    QCOMPARE(date->timeSpec(), Qt::UTC);
    QCOMPARE(conversions::toDate(text, locale), expected);
}

void TestConversions::localeDigits_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("date"); // invalid: a number
    QTest::addColumn<double>("number");

    const auto date = [](const QLocale &locale, const QString &text, const QDateTime &expected) {
        // Dates and numbers share one table. A date row fills the number column with 0.0, and a
        // number row carries an invalid date, which is how the test knows which conversions to
        // call.
        QTest::addRow("%s date \"%s\"", qPrintable(locale.name()), qPrintable(text))
            << locale << text << expected << 0.0;
    };
    const auto number = [](const QLocale &locale, const QString &text, double expected) {
        QTest::addRow("%s number \"%s\"", qPrintable(locale.name()), qPrintable(text))
            << locale << text << QDateTime() << expected;
    };
    const QLocale egypt("ar_EG");
    date(egypt, "١٥/٠٣/١٩٨٥", utc(1985, 3, 15));
    date(egypt, "١٥\u200F/٣\u200F/١٩٨٥", utc(1985, 3, 15));
    date(egypt, "١/١/٩٦", kNewYear96);
    date(egypt, "١٥/٠٣/١٩٨٥ ١٣:٤٥", utc(1985, 3, 15, 13, 45));
    date(egypt, "١٥ مارس ١٩٨٥", utc(1985, 3, 15));
    number(egypt, "١٢", 12);
    number(egypt, "-١٢", -12);
    number(egypt, "٣٫٥", 3.5);
    number(egypt, "١٬٢٣٤٫٥", 1234.5);
    // The exponent letter stays ASCII while the digits on both sides are Arabic-Indic: 1e3 is
    // 1000.
    number(egypt, "١e٣", 1000);
    const QLocale iran("fa_IR");
    date(iran, "۱۹۸۵/۳/۱۵", utc(1985, 3, 15));
    date(iran, "۱۵/۰۳/۱۹۸۵", utc(1985, 3, 15));
    number(iran, "۱۲", 12);
    number(iran, "۳٫۵", 3.5);
    // A left-to-right mark and the minus sign U+2212 come before the digit; neither is the ASCII
    // hyphen that other rows use.
    number(iran, "\u200E−۷", -7);
    // Every other set of digits, in the texts that Qt itself writes for the locale.
    for (const QLocale &locale : localesWithOwnDigits()) {
        // The 15th cannot be a month and 1985 lies in the range of two-digit years, so the short
        // format names this day alone even if it shortens the year.
        date(locale, locale.toString(QDate(1985, 3, 15), QLocale::ShortFormat), utc(1985, 3, 15));
        date(locale, inLocaleDigits("1985-03-15", locale), utc(1985, 3, 15));
        number(locale, locale.toString(12), 12);
        // By default QLocale::toString puts in group separators, so this row also covers the
        // locale's own separator, which the row with 12 cannot.
        number(locale, locale.toString(1234), 1234);
        number(locale, locale.toString(-3.5), -3.5);
    }
}

void TestConversions::localeDigits() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QDateTime, date);
    QFETCH(double, number);

    if (date.isValid()) {
        QCOMPARE(conversions::parseDate(text, locale), date);
        QCOMPARE(conversions::toDate(text, locale), date);
    } else {
        QCOMPARE(conversions::parseNumber(text, locale), number);
        // The expected integer is dereferenced without a check, so a number row must round into
        // -32768 to 32767. The rows do: 3.5 gives 4, and 1234.5 gives the even 1234.
        QCOMPARE(conversions::toInt16(text, locale), *conversions::roundToInt16(number));
    }
}

void TestConversions::localeDateFormats_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: not a date

    const auto row = [](const QLocale &locale, const QString &text, const QDateTime &expected) {
        QTest::addRow("%s \"%s\"", qPrintable(locale.name()), qPrintable(text))
            << locale << text << expected;
    };
    // Years that a two-digit year in a short format gives back, and days that only one order
    // of the fields reads.
    const QList<QDate> days{{1985, 3, 15}, {1996, 2, 3}, {2029, 12, 31}, {1930, 1, 1}};
    for (const QString &name : kWorldLocaleNames) {
        const QLocale locale(name);
        // The 15th fits one order only, 3 February 1996 needs the locale's order to be told from 2
        // March, and the last two days are the ends of the range that a two-digit year covers.
        for (const QDate &day : days) {
            for (const QLocale::FormatType format : {QLocale::LongFormat, QLocale::ShortFormat})
                row(locale, locale.toString(day, format), utc(day.year(), day.month(), day.day()));
        }
        // Year 100 is the earliest one that is read; the next row has the year before it and must
        // be refused.
        row(locale, locale.toString(QDate(100, 3, 1), QLocale::LongFormat), utc(100, 3, 1));
        row(locale, locale.toString(QDate(99, 3, 1), QLocale::LongFormat), QDateTime());
        row(locale, locale.toString(QDate(1985, 3, 15), QLocale::LongFormat) + " 13:45",
            utc(1985, 3, 15, 13, 45));
        // The whole text has to be used up: a correct date followed by a stray letter is not a
        // date.
        row(locale, locale.toString(QDate(1985, 3, 15), QLocale::LongFormat) + "x", QDateTime());
    }

    // The long format without its weekday, as people write it.
    row(QLocale("ja_JP"), "1985年3月15日", utc(1985, 3, 15));
    row(QLocale("zh_CN"), "1985年3月15日", utc(1985, 3, 15));
    row(QLocale("ko_KR"), "1985년 3월 15일", utc(1985, 3, 15));
    row(QLocale("de_DE"), "15. März 1985", utc(1985, 3, 15));
    row(QLocale("en_US"), "March 15, 1985", utc(1985, 3, 15));
    row(QLocale("he_IL"), "15 במרץ 1985", utc(1985, 3, 15));
    row(QLocale("hu_HU"), "1985. március 15.", utc(1985, 3, 15));
    row(QLocale("th_TH"), "15 มีนาคม 1985", utc(1985, 3, 15));
    row(QLocale("lv_LV"), "1985. gada 15. marts", utc(1985, 3, 15));
    row(QLocale("ar_EG"), "١٥ مارس ١٩٨٥", utc(1985, 3, 15));
    row(QLocale("ru_RU"), "15 марта 1985 г.", utc(1985, 3, 15));
    // A two-digit year in a short format: the 29th of February of 2000, not of 1900.
    row(QLocale("ko_KR"), "00. 2. 29.", utc(2000, 2, 29));
    // 2001 is not a leap year, so the same day that 2000 has is refused here.
    row(QLocale("ko_KR"), "01. 2. 29.", QDateTime());

    // A weekday that is not the date's, a day the month lacks, a year out of range.
    row(QLocale("de_DE"), "Montag, 15. März 1985", QDateTime());
    row(QLocale("en_US"), "Monday, March 15, 1985", QDateTime());
    row(QLocale("ja_JP"), "1985年3月15日月曜日", QDateTime());
    row(QLocale("ja_JP"), "1985年2月30日", QDateTime());
    row(QLocale("ja_JP"), "0099年3月15日", QDateTime());
    row(QLocale("ja_JP"), "1985年3月", QDateTime());
    row(QLocale("ko_KR"), "85. 3.", QDateTime());
}

void TestConversions::localeDateFormats() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);

    const std::optional<QDateTime> date = conversions::parseDate(text, locale);
    // Comparing presence first makes a wrong refusal or a wrong acceptance fail here, before the
    // value is read.
    QCOMPARE(date.has_value(), expected.isValid());
    if (date)
        QCOMPARE(*date, expected);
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
    // The time of day must leave no trace in the text: the rows that use this value expect the
    // same output as for midnight.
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
    // Here the slash turns into the German dot. A hyphen in the pattern is copied as it is, as the
    // "yyyy-mm-dd" rows further down show for de_DE too.
    row("de_DE", utc(2005, 10, 2), "dd/mm/yy", "02.10.05");
    row("ja_JP", utc(2005, 10, 2), "yyyy/mm/dd", "2005/10/02");
    row("en_GB", utc(100, 2, 3), "dd/mm/yyyy", "03/02/0100");
    row("en_GB", utc(2000, 2, 3), "yy", "00");
    row("C", afternoon, "dd/mm/yy", "01/01/96");
    row("en_US", afternoon, "dd mmm yyyy", "01 Jan 1996");
    // The year 100 in full and in two digits; any other text copied as it stands.
    for (const QString &name : QStringList{"C", "en_US", "de_DE", "ja_JP", "fr_FR"}) {
        const QString written = name == u"de_DE" ? "03.02.00" : "03/02/00";
        row(name, utc(100, 2, 3), "dd/mm/yy", written);
        row(name, utc(100, 2, 3), "yyyy-mm-dd", "0100-02-03");
        // Only the codes dd, mm, mmm, yy and yyyy are tested as fields. A single d or m and the
        // quotes are plain text, so just the year and the "mm" at the end change.
        row(name, utc(1996, 1, 1), "d 'm' yyyy, mm", "d 'm' 1996, 01");
    }
    row("de_DE", utc(100, 3, 9), "dd mmm yyyy", "09 März 0100");
    row("ja_JP", utc(100, 12, 9), "dd mmm yyyy", "09 12月 0100");
    // The locale's own digits, which it reads back.
    row("ar_EG", kNewYear96, "dd/mm/yy", "٠١\u200F/٠١\u200F/٩٦");
    row("fa_IR", kNewYear96, "dd mmm yyyy", "۰۱ ژانویه ۱۹۹۶");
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
        // The value 0 only fills the column; the test does not look at it when the text is not
        // numeric.
        row(localeName, text, false, 0);
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // A number too large for double is still numeric and becomes an infinity, and one too small
    // becomes 0. toInt16 relies on this to report "1e400" as an overflow and not as a type
    // mismatch.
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
    // The words "nan" and "inf" are listed because common number readers, std::from_chars among
    // them, accept them, while these conversions must not. Blanks are allowed around a number but
    // not inside it, after its sign or before its exponent.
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
        // Once a separator is used, the first group has one to three digits and each later one
        // exactly three. That rules out a short group, a long group and a first group of four
        // digits, while "1234" with no separator remains a number.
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
    // The dot is the group separator here, so "3.5" has a group of one digit and is refused. It is
    // not read as 35 or as 3.5.
    notNumber("de_DE", "3.5");
    notNumber("de_DE", "1.23");
    notNumber("de_DE", "1,234.5");
    number("fr_FR", "3,5", 3.5);
    // Three kinds of space group digits in French: the narrow no-break space, the no-break space
    // and the plain one. They still have to stand singly and before three digits.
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
    // isNumeric must give the same answer as parseNumber for each text, so both are held against
    // the one column.
    QCOMPARE(conversions::isNumeric(text, locale), numeric);
    QCOMPARE(number.has_value(), numeric);
    if (numeric)
        QCOMPARE(*number, expected);
}

void TestConversions::roundToInt16_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("inRange");
    QTest::addColumn<int>("expected");

    // An empty optional means that the value does not fit; it is split into a flag and a filler 0,
    // because the table stores the two in separate columns.
    const auto row = [](const char *name, double value, std::optional<int> expected) {
        QTest::newRow(name) << value << expected.has_value() << expected.value_or(0);
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // Halves go to the even neighbour: 2.5 and 3.5 become 2 and 4, and not 3 and 4 as with
    // rounding away from zero.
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
    // The range applies to the rounded value. -32768.5 lies below the smallest qint16 but rounds
    // to the even -32768 and fits, whereas 32767.5 rounds to 32768 and does not. A range check
    // made before rounding would refuse the first.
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
    // NaN compares false with every bound, so a check written as "below the minimum or above the
    // maximum" would let it through.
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

    // An empty pair of braces for the error gives a null string, which means that the text
    // converts; the expected number counts only then.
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
        // The message repeats the text as typed and not the value it was read as, so it shows
        // 1e400 and no infinity.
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
    // The grouping, the decimal point and the rounding meet here: the text reads as 1234.5, and
    // the half goes to the even 1234.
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
    // The call and the check of its message are one step, and the result leaves the lambda by
    // reference. On an error the variable keeps its 0, which is why it is compared only when no
    // error is expected.
    QCOMPARE(errorMessage([&] { converted = conversions::toInt16(text, locale); }), error);
    if (error.isNull())
        QCOMPARE(converted, expected);
}

void TestConversions::formatInteger_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("negative") << "C" << -1 << "-1";
    QTest::newRow("zero") << "C" << 0 << "0";
    // QLocale::toString would group these digits by default, so the rows with 1234 show that
    // formatInteger does not, neither in C nor in German.
    QTest::newRow("no grouping") << "C" << 1234 << "1234";
    QTest::newRow("largest") << "C" << 32767 << "32767";
    QTest::newRow("smallest") << "C" << -32768 << "-32768";
    QTest::newRow("no grouping in German") << "de_DE" << 1234 << "1234";
    QTest::newRow("Arabic-Indic digits") << "ar_EG" << 1234 << u"\u0661\u0662\u0663\u0664"_qs;
    QTest::newRow("Persian digits") << "fa_IR" << 1996 << u"\u06F1\u06F9\u06F9\u06F6"_qs;
}

void TestConversions::formatInteger() {
    QFETCH(QString, locale);
    QFETCH(int, value);
    QFETCH(QString, expected);
    QCOMPARE(conversions::formatInteger(qint16(value), QLocale(locale)), expected);
}

// What the years box shows is what it reads back, in any locale's digits and minus sign.
void TestConversions::formattedIntegerReadsBack_data() {
    QTest::addColumn<QString>("locale");
    for (const char *name : {"C", "en_US", "de_DE", "ar_EG", "fa_IR", "he_IL", "sv_SE", "hi_IN"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestConversions::formattedIntegerReadsBack() {
    QFETCH(QString, locale);
    // Takes both ends of the range, the values around zero and numbers of four digits, where a
    // group separator could appear.
    for (const int value : {-32768, -1234, -1, 0, 7, 1996, 32767}) {
        const QString text = conversions::formatInteger(qint16(value), QLocale(locale));
        QCOMPARE(conversions::toInt16(text, QLocale(locale)), qint16(value));
    }
}

void TestConversions::errorMessages() {
    QCOMPARE(errorMessage([] { conversions::toDate("abc", QLocale::c()); }),
             "Type mismatch: 'abc' is not a date");
    // The text is quoted with the blanks around it, although they are ignored when a date is read.
    QCOMPARE(errorMessage([] { conversions::toDate(" 1/1 ", QLocale::c()); }),
             "Type mismatch: ' 1/1 ' is not a date");
}

void TestConversions::everyGeneratedDateConverts_data() {
    QTest::addColumn<QLocale>("locale");
    for (const QString &name : kWorldLocaleNames)
        QTest::newRow(qPrintable(name)) << QLocale(name);
}

void TestConversions::everyGeneratedDateConverts() {
    QFETCH(QLocale, locale);
    // A new writer for each locale starts from the same seed, so the texts of one locale do not
    // depend on which other rows have run.
    ValueWriter writer(locale);
    for (int i = 0; i < kGeneratedTexts; ++i) {
        const auto [meant, text] = writer.nextDate();
        QDateTime date;
        const QString error = errorMessage([&] { date = conversions::toDate(text, locale); });
        // Checked before the value: after an error the date is still the invalid default, and the
        // second message would hide the cause.
        QVERIFY2(error.isNull(), qPrintable(text + ": " + error));
        QVERIFY2(date == meant, qPrintable(text + " read as " + date.toString(Qt::ISODate)));
        // Written back in forms that every locale reads one way only, it is the same day.
        for (const QStringView pattern : {u"yyyy/mm/dd", u"dd mmm yyyy"}) {
            // A four-digit year in front or a month by name leaves no doubt about the order of the
            // fields, unlike a pattern such as "dd/mm/yy".
            const QString written = conversions::formatDate(date, pattern, locale);
            const std::optional<QDateTime> reread = conversions::parseDate(written, locale);
            // Only the day is compared, as neither pattern writes the time that the first text may
            // have had.
            QVERIFY2(reread && reread->date() == meant.date(),
                     qPrintable(text + " written as " + written));
        }
    }
}

void TestConversions::everyGeneratedNumberConverts_data() {
    // Adds the same column and rows to the table of the running test, so a change to the locales
    // of the date test changes this one too.
    everyGeneratedDateConverts_data();
}

void TestConversions::everyGeneratedNumberConverts() {
    QFETCH(QLocale, locale);
    ValueWriter writer(locale);
    for (int i = 0; i < kGeneratedTexts; ++i) {
        const auto [meant, text] = writer.nextNumber();
        const std::optional<double> number = conversions::parseNumber(text, locale);
        // An empty optional differs from every number, so a refusal fails here as well and is
        // reported as nan. The equality is exact: the reader must give the same double as the
        // reference.
        QVERIFY2(number == meant,
                 qPrintable(text + " read as " + QString::number(number.value_or(qQNaN()))));
        // Worked out from the meant value and not from the number just read, so it also shows
        // whether toInt16 is to succeed. Many of the texts lie beyond qint16, such as 40000, and
        // must then give an overflow and not a type mismatch.
        const std::optional<qint16> nearest = conversions::roundToInt16(meant);
        qint16 converted = 0;
        const QString error = errorMessage([&] { converted = conversions::toInt16(text, locale); });
        if (nearest)
            QVERIFY2(error.isNull() && converted == *nearest, qPrintable(text + ": " + error));
        else
            QVERIFY2(error.startsWith("Overflow: "), qPrintable(text + ": " + error));
    }
}

// Starts the tests without a graphical application, so they need no display. The moc include has
// to follow, because a class with Q_OBJECT in a source file gets its meta-object code from there.
QTEST_GUILESS_MAIN(TestConversions)
#include "test_conversions.moc"
