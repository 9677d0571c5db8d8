#include "components/sample_commarea.h"

#include "components/commarea_layout.h"
#include "components/ebcdic037.h"
#include "platform/automation.h"

#include <QtEndian>

#include <algorithm>
#include <chrono>

using namespace sample_layout;

namespace {

constexpr unsigned char kUnsignedSign = 0xF;
constexpr unsigned char kPositiveSign = 0xC;

// Calendar arithmetic goes through std::chrono, which is much cheaper than QDate's
// general calendar code on this path.
constexpr qint64 kJulianDayOfUnixEpoch = 2440588;
constexpr qint64 kMSecsPerDay = 86'400'000;

std::chrono::year_month_day calendarDate(const QDateTime &value) {
    return std::chrono::year_month_day{std::chrono::sys_days{
        std::chrono::days{value.date().toJulianDay() - kJulianDayOfUnixEpoch}}};
}

QString hex(QByteArrayView bytes) {
    return QString::fromLatin1(bytes.toByteArray().toHex(' ').toUpper());
}

[[noreturn]] void fieldError(const CommAreaField &field, QByteArrayView bytes,
                             const QString &reason) {
    QString message = QStringLiteral("%1 at offset %2: %3")
                          .arg(QLatin1StringView(field.name.data(), field.name.size()))
                          .arg(field.offset)
                          .arg(reason);
    if (!bytes.isEmpty())
        message += QStringLiteral(": ") + hex(bytes);
    throw automation::Error(message);
}

QByteArrayView fieldBytes(const QByteArray &commArea, const CommAreaField &field) {
    return QByteArrayView(commArea).sliced(field.offset, field.length);
}

char *fieldStart(QByteArray &commArea, const CommAreaField &field) {
    return commArea.data() + field.offset;
}

// Packed decimal: one digit a nibble, most significant first, then the sign nibble.
// The date's nine digits are the most any field holds, well within a quint32.
static_assert(2 * kDateOfBirth.length - 1 <= 9);
void encodeUnsignedPacked(char *out, int length, quint32 value) {
    // The last byte holds the least significant digit and the sign; each byte before it
    // two digits.
    out[length - 1] = static_cast<char>(value % 10 << 4 | kUnsignedSign);
    value /= 10;
    for (int i = length - 2; i >= 0; --i, value /= 100)
        out[i] = static_cast<char>(value / 10 % 10 << 4 | value % 10);
}

quint32 decodeUnsignedPacked(const CommAreaField &field, QByteArrayView bytes) {
    const auto isDigit = [](unsigned nibble) { return nibble <= 9; };
    quint32 value = 0;
    for (const char byte : bytes.first(bytes.size() - 1)) {
        const auto high = static_cast<unsigned char>(byte) >> 4;
        const auto low = static_cast<unsigned char>(byte) & 0x0Fu;
        if (!isDigit(high) || !isDigit(low))
            fieldError(field, bytes, QStringLiteral("not a packed decimal digit"));
        value = value * 100 + high * 10 + low;
    }
    const auto last = static_cast<unsigned char>(bytes.back());
    if (!isDigit(last >> 4u))
        fieldError(field, bytes, QStringLiteral("not a packed decimal digit"));
    const unsigned sign = last & 0x0Fu;
    if (sign != kUnsignedSign && sign != kPositiveSign)
        fieldError(field, bytes, QStringLiteral("not an unsigned packed number"));
    return value * 10 + (last >> 4u);
}

QString decodeName(QByteArrayView bytes) {
    const auto isPadding = [](char byte) { return byte == ebcdic037::kBlank || byte == '\0'; };
    const auto end = std::find_if_not(bytes.rbegin(), bytes.rend(), isPadding).base();
    return ebcdic037::decode(QByteArrayView(bytes.begin(), end));
}

QDateTime decodeDate(QByteArrayView bytes) {
    const quint32 digits = decodeUnsignedPacked(kDateOfBirth, bytes);
    const auto year = static_cast<int>(digits / 10000);
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{unsigned(digits / 100 % 100)},
                                           std::chrono::day{unsigned(digits % 100)}};
    if (year < automation::kFirstYear || year > automation::kLastYear || !date.ok())
        fieldError(kDateOfBirth, bytes, QStringLiteral("not a valid date"));
    const qint64 days = std::chrono::sys_days{date}.time_since_epoch().count();
    return QDateTime::fromMSecsSinceEpoch(days * kMSecsPerDay, Qt::UTC);
}

// A CommArea too short for the record is reported at the first field that it cuts.
void requireLength(const QByteArray &commArea) {
    if (commArea.size() >= kLength)
        return;
    const CommAreaField &cut =
        *std::find_if(kFields.begin(), kFields.end(), [&](const CommAreaField &field) {
            return commArea.size() < field.offset + field.length;
        });
    fieldError(
        cut, QByteArrayView(commArea).sliced(std::min<qsizetype>(cut.offset, commArea.size())),
        QStringLiteral("the CommArea has %1 of its %2 bytes").arg(commArea.size()).arg(kLength));
}

} // namespace

QByteArray encodeSampleCommArea(const SampleRecord &record) {
    QByteArray commArea(kLength, Qt::Uninitialized);

    char *name = fieldStart(commArea, kName);
    const qsizetype written = ebcdic037::encodeInto(record.name, name, kName.length);
    std::fill(name + written, name + kName.length, ebcdic037::kBlank);

    const std::chrono::year_month_day date = calendarDate(record.dateOfBirth);
    encodeUnsignedPacked(fieldStart(commArea, kDateOfBirth), kDateOfBirth.length,
                         static_cast<quint32>(int(date.year()) * 10000 +
                                              unsigned(date.month()) * 100 + unsigned(date.day())));

    qToBigEndian(record.yearsService, fieldStart(commArea, kYearsService));
    return commArea;
}

SampleRecord decodeSampleCommArea(const QByteArray &commArea) {
    requireLength(commArea);
    return SampleRecord{
        decodeName(fieldBytes(commArea, kName)),
        decodeDate(fieldBytes(commArea, kDateOfBirth)),
        qFromBigEndian<qint16>(fieldBytes(commArea, kYearsService).data()),
    };
}
