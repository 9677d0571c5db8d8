// SPDX-License-Identifier: MIT
#include "components/sample_commarea.h"

#include "copybook/codepage.h"
#include "copybook/reader.h"
#include "copybook/record_codec.h"
#include "platform/automation.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

// Calendar arithmetic goes through std::chrono, which is much cheaper than QDate's
// general calendar code on this path.
constexpr qint64 kJulianDayOfUnixEpoch = 2440588;
constexpr qint64 kMSecsPerDay = 86'400'000;

const QString kCopybookResource = QStringLiteral(":/copybooks/sample_commarea.cpy");

QString readCopybookText() {
    QFile file(kCopybookResource);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the Sample's copybook is not among the program's resources");
    return QString::fromUtf8(file.readAll());
}

// The CommArea as the shipped copybook lays it out, read once. Its name keeps to code page 037
// with "?" for a character the code page lacks, as COBOL programs of the Sample expect, and its
// halfword holds the whole range a COBOL program reads without binary truncation.
struct SampleLayout {
    SampleLayout()
        : copybook(copybook::read(readCopybookText(), QStringLiteral("sample_commarea.cpy"),
                                  {copybook::SourceFormat::Fixed, dialect()})),
          record(copybook.records.front()), codec(record, dialect(), options()),
          name(field("SAMPLE-NAME")), dateOfBirth(field("SAMPLE-DATE-OF-BIRTH")),
          yearsService(field("SAMPLE-YEARS-SERVICE")) {
        for (int index = 0; index < int(record.items.size()); ++index)
            locations.push_back({record, index, item(index).offset});
    }

    static constexpr char kQuestionMark = '\x6F';

    static copybook::Dialect dialect() {
        copybook::Dialect dialect = copybook::Dialect::ibm(copybook::CodePage::ibm037());
        dialect.substitute = kQuestionMark;
        dialect.binaryLimitedToPicture = false;
        return dialect;
    }
    static copybook::CodecOptions options() {
        copybook::CodecOptions options;
        options.trimLowValues = true;
        options.cutLongText = true;
        return options;
    }
    int field(const char *name) const {
        return record.find(record.name() + u'.' + QLatin1StringView(name));
    }
    const copybook::Item &item(int index) const { return record.items[size_t(index)]; }
    const copybook::Location &at(int index) const { return locations[size_t(index)]; }

    const copybook::CodePage &page = copybook::CodePage::ibm037();
    // A copy given its instant costs half what a new date-time does.
    const QDateTime utcEpoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    copybook::Copybook copybook;
    const copybook::Record &record;
    copybook::RecordCodec codec;
    int name;
    int dateOfBirth;
    int yearsService;
    // Where each item lies, for the codec's messages; built once, as the hot paths pass it.
    std::vector<copybook::Location> locations;
};

const SampleLayout &layout() {
    static const SampleLayout sample;
    return sample;
}

std::chrono::year_month_day calendarDate(const QDateTime &value) {
    return std::chrono::year_month_day{std::chrono::sys_days{
        std::chrono::days{value.date().toJulianDay() - kJulianDayOfUnixEpoch}}};
}

[[noreturn]] void fieldError(const SampleLayout &sample, int field, QByteArrayView bytes,
                             const QString &reason) {
    throw automation::Error(
        copybook::FieldError::reading(sample.at(field), bytes, reason).message());
}

// A CommArea too short for the record is reported at the first field that it cuts.
void requireLength(const SampleLayout &sample, const QByteArray &commArea) {
    const int length = sample.record.maxLength();
    if (commArea.size() >= length)
        return;
    for (const int field : {sample.name, sample.dateOfBirth, sample.yearsService}) {
        const copybook::Item &item = sample.item(field);
        if (commArea.size() < item.offset + item.length)
            fieldError(
                sample, field,
                QByteArrayView(commArea).sliced(std::min<qsizetype>(item.offset, commArea.size())),
                QStringLiteral("the CommArea has %1 of its %2 bytes")
                    .arg(commArea.size())
                    .arg(length));
    }
}

qint64 decodeInteger(const SampleLayout &sample, int field, const QByteArray &commArea) {
    try {
        return sample.codec.field(field).decodeInteger(
            commArea.constData() + sample.item(field).offset, sample.at(field));
    } catch (const copybook::FieldError &error) {
        throw automation::Error(error.message());
    }
}

QString decodeName(const SampleLayout &sample, const QByteArray &commArea) {
    const copybook::Item &field = sample.item(sample.name);
    const char *const begin = commArea.constData() + field.offset;
    const char blank = sample.page.space();
    const char *end = begin + field.length;
    // Most of a short name's field is blanks: eight at a time, then the blanks and NULs left.
    std::uint64_t blanks = 0;
    std::memset(&blanks, blank, sizeof blanks);
    for (std::uint64_t word = 0; end - begin >= 8; end -= 8) {
        std::memcpy(&word, end - 8, sizeof word);
        if (word != blanks)
            break;
    }
    while (end != begin && (end[-1] == blank || end[-1] == '\0'))
        --end;
    return sample.page.toQString(std::string_view(begin, size_t(end - begin)));
}

QDateTime decodeDate(const SampleLayout &sample, const QByteArray &commArea) {
    const QByteArrayView bytes = QByteArrayView(commArea).sliced(
        sample.item(sample.dateOfBirth).offset, sample.item(sample.dateOfBirth).length);
    qint64 digits = 0;
    try {
        digits = sample.codec.field(sample.dateOfBirth)
                     .decodeInteger(bytes.data(), sample.at(sample.dateOfBirth));
    } catch (const copybook::FieldError &error) {
        // Nine digits are no CCYYMMDD.
        if (error.reason() == QLatin1StringView(copybook::kMoreDigitsThanThePicture))
            fieldError(sample, sample.dateOfBirth, bytes, QStringLiteral("not a valid date"));
        throw automation::Error(error.message());
    }
    const auto year = static_cast<int>(digits / 10000);
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{unsigned(digits / 100 % 100)},
                                           std::chrono::day{unsigned(digits % 100)}};
    if (year < automation::kFirstYear || year > automation::kLastYear || !date.ok())
        fieldError(sample, sample.dateOfBirth, bytes, QStringLiteral("not a valid date"));
    const qint64 days = std::chrono::sys_days{date}.time_since_epoch().count();
    QDateTime dateOfBirth = sample.utcEpoch;
    dateOfBirth.setMSecsSinceEpoch(days * kMSecsPerDay);
    return dateOfBirth;
}

// CCYYMMDD of the day; a date that is not one, or a year the eight digits cannot hold, is
// refused rather than written as some other day.
qint64 dateDigits(const SampleLayout &sample, const QDateTime &value) {
    const auto refuse = [&](const QString &reason) {
        throw automation::Error(
            copybook::FieldError::writing(sample.at(sample.dateOfBirth), reason).message());
    };
    if (!value.isValid())
        refuse(QStringLiteral("no date to write"));
    const std::chrono::year_month_day date = calendarDate(value);
    // std::chrono counts a year 0, the year Qt calls -1.
    if (const int year = int(date.year()); year < 1 || year > 9999)
        refuse(
            QStringLiteral("the year %1 does not fit in CCYYMMDD").arg(year < 1 ? year - 1 : year));
    return qint64(int(date.year())) * 10000 + unsigned(date.month()) * 100 + unsigned(date.day());
}

} // namespace

QString sampleCopybook() {
    return layout().copybook.text;
}

QString sampleDialect() {
    return SampleLayout::dialect().description();
}

QByteArray encodeSampleCommArea(const SampleRecord &record) {
    const SampleLayout &sample = layout();
    const qint64 date = dateDigits(sample, record.dateOfBirth);
    QByteArray commArea(sample.record.maxLength(), Qt::Uninitialized);
    char *const bytes = commArea.data();

    const copybook::Item &name = sample.item(sample.name);
    const copybook::CodePage &page = sample.page;
    const qsizetype written =
        page.encode(record.name, bytes + name.offset, name.length, SampleLayout::kQuestionMark);
    std::fill(bytes + name.offset + written, bytes + name.offset + name.length, page.space());

    try {
        sample.codec.field(sample.dateOfBirth)
            .encodeInteger(date, bytes + sample.item(sample.dateOfBirth).offset,
                           sample.at(sample.dateOfBirth));
        sample.codec.field(sample.yearsService)
            .encodeInteger(record.yearsService, bytes + sample.item(sample.yearsService).offset,
                           sample.at(sample.yearsService));
    } catch (const copybook::FieldError &error) {
        throw automation::Error(error.message());
    }
    return commArea;
}

SampleRecord decodeSampleCommArea(const QByteArray &commArea) {
    const SampleLayout &sample = layout();
    requireLength(sample, commArea);
    return SampleRecord{
        decodeName(sample, commArea),
        decodeDate(sample, commArea),
        static_cast<qint16>(decodeInteger(sample, sample.yearsService, commArea)),
    };
}
