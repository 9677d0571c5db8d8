#include "components/sample_commarea.h"

#include "components/commarea_layout.h"
#include "components/ebcdic037.h"
#include "platform/automation.h"

#include <QtEndian>

#include <algorithm>

using namespace sample_layout;

namespace {

constexpr unsigned char kUnsignedSign = 0xF;
constexpr unsigned char kPositiveSign = 0xC;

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
void encodeUnsignedPacked(char *out, int length, quint64 value) {
    std::fill(out, out + length, '\0');
    out[length - 1] = static_cast<char>(kUnsignedSign);
    // Nibble positions count from the right: 0 is the sign, odd ones are high nibbles.
    for (int position = 1; position < 2 * length; ++position, value /= 10) {
        const int digit = static_cast<int>(value % 10);
        out[length - 1 - position / 2] |= static_cast<char>(position % 2 ? digit << 4 : digit);
    }
}

quint64 decodeUnsignedPacked(const CommAreaField &field, QByteArrayView bytes) {
    quint64 value = 0;
    for (qsizetype nibble = 0; nibble < 2 * bytes.size() - 1; ++nibble) {
        const auto byte = static_cast<unsigned char>(bytes[nibble / 2]);
        const int digit = nibble % 2 == 0 ? byte >> 4 : byte & 0x0F;
        if (digit > 9)
            fieldError(field, bytes, QStringLiteral("not a packed decimal digit"));
        value = value * 10 + static_cast<quint64>(digit);
    }
    const int sign = static_cast<unsigned char>(bytes.back()) & 0x0F;
    if (sign != kUnsignedSign && sign != kPositiveSign)
        fieldError(field, bytes, QStringLiteral("not an unsigned packed number"));
    return value;
}

QString decodeName(QByteArrayView bytes) {
    while (!bytes.isEmpty() && (bytes.back() == ebcdic037::kBlank || bytes.back() == '\0'))
        bytes.chop(1);
    return ebcdic037::decode(bytes);
}

QDateTime decodeDate(QByteArrayView bytes) {
    const quint64 digits = decodeUnsignedPacked(kDateOfBirth, bytes);
    const QDate date(static_cast<int>(digits / 10000), static_cast<int>(digits / 100 % 100),
                     static_cast<int>(digits % 100));
    if (!date.isValid() || date.year() < automation::kFirstYear ||
        date.year() > automation::kLastYear)
        fieldError(kDateOfBirth, bytes, QStringLiteral("not a valid date"));
    return QDateTime(date, QTime(0, 0), Qt::UTC);
}

void requireLength(const QByteArray &commArea) {
    for (const CommAreaField &field : kFields) {
        if (commArea.size() < field.offset + field.length)
            fieldError(
                field,
                QByteArrayView(commArea).sliced(std::min<qsizetype>(field.offset, commArea.size())),
                QStringLiteral("the CommArea has %1 of its %2 bytes")
                    .arg(commArea.size())
                    .arg(kLength));
    }
}

} // namespace

QByteArray encodeSampleCommArea(const SampleRecord &record) {
    QByteArray commArea(kLength, ebcdic037::kBlank);

    const QByteArray name = ebcdic037::encode(record.name).left(kName.length);
    std::copy(name.begin(), name.end(), fieldStart(commArea, kName));

    const QDate date = record.dateOfBirth.date();
    encodeUnsignedPacked(
        fieldStart(commArea, kDateOfBirth), kDateOfBirth.length,
        static_cast<quint64>(date.year() * 10000 + date.month() * 100 + date.day()));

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
