// SPDX-License-Identifier: MIT
#pragma once

#include "copybook/codepage.h"
#include "copybook/dialect.h"
#include "copybook/layout.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <array>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <span>
#include <string>
#include <string_view>

// The values of elementary items: text through a code page, and exact numbers in every
// usage, both directions, strictly.
//
//     const copybook::Dialect dialect = copybook::Dialect::ibm(*copybook::CodePage::find(u"273"));
//     const copybook::FieldCodec codec(record.items[i], dialect);
//     std::string value;
//     codec.decode(bytes + offset, value, {record, i, offset, subscripts}); // "-123.45"
//     codec.encode("0.07", out + offset, {record, i, offset, subscripts});
//
// Numbers are decimal text: an optional "-", digits, and as many digits after a "." as the
// picture's scale ("-123.45", "0.07", "123.00", "12"); floating point in the shortest text that
// reads back as the same value. Text is UTF-8. Neither direction allocates beyond the caller's
// string. Errors are FieldError, naming the occurrence, its offset and its bytes (reading) or its
// picture (writing).
namespace copybook {

struct CodecOptions {
    bool keepTrailingBlanks = false; // text: keep the blanks that pad it
    bool trimLowValues = false;      // text: also remove X'00' bytes that pad it
    bool invalidAsNull = false;      // a field whose bytes are not valid reads as null
    bool cutLongText = false;        // text: write the first characters that fit
};

enum class ValueKind { Text, Number, Null };

// The reason a value read or written has more digits than its picture: a packed number's spare
// leading nibble not zero, or a binary one past its picture's digits.
inline constexpr char kMoreDigitsThanThePicture[] = "more digits than the picture holds";

// A field that cannot be read or written.
class FieldError : public std::exception {
public:
    // A value that cannot be read: "NAME at offset 30: reason: 01 99 60 1A 1F" (no bytes, no
    // colon after the reason).
    static FieldError reading(const Location &where, QByteArrayView bytes, const QString &reason);
    // A value that cannot be written: "NAME (PIC S9(4) COMP): reason".
    static FieldError writing(const Location &where, const QString &reason);

    const QString &field() const { return m_field; }
    int offset() const { return m_offset; }
    const QByteArray &bytes() const { return m_bytes; }
    const QString &reason() const { return m_reason; }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    FieldError(QString field, int offset, QByteArray bytes, QString reason, QString message);

    QString m_field;
    int m_offset;
    QByteArray m_bytes;
    QString m_reason;
    QString m_message;
    QByteArray m_what;
};

// Reads and writes one elementary item's occurrences; made once per item and dialect.
class FieldCodec {
public:
    FieldCodec() = default;
    FieldCodec(const Item &item, const Dialect &dialect, const CodecOptions &options = {});

    int length() const { return m_length; }
    bool isNumeric() const;

    // Appends the value of the length() bytes at bytes to out; the kind says what it is.
    ValueKind decode(const char *bytes, std::string &out, const Location &where) const;
    // Writes the value (UTF-8 text, or decimal text for a number) into the length() bytes at
    // bytes; returns how many characters became the substitution byte.
    int encode(std::string_view value, char *bytes, const Location &where) const;

    // A number of no scale as an integer, both ways, for callers that hold integers.
    std::int64_t decodeInteger(const char *bytes, const Location &where) const {
        std::int64_t value = 0;
        return quickInteger(bytes, value) ? value : decodeIntegerSlowly(bytes, where);
    }
    void encodeInteger(std::int64_t value, char *bytes, const Location &where) const {
        if (!quickEncodeInteger(value, bytes))
            encodeIntegerSlowly(value, bytes, where);
    }

    // The most characters that writeQuickNumber writes.
    int quickNumberRoom() const { return 24 + (m_scale < 0 ? -m_scale : m_scale); }
    // A valid packed or binary number of up to 18 digits written at out as decode writes it;
    // out has room for quickNumberRoom() characters. Returns the end of what it wrote, or
    // nullptr (with nothing written) for any other field, which takes decode.
    char *writeQuickNumber(const char *bytes, char *out) const {
        switch (quickNumber()) {
        case QuickNumber::Packed:
            return writeQuickPacked(bytes, out);
        case QuickNumber::Binary:
            return writeQuickBinary(bytes, out);
        case QuickNumber::None:
            break;
        }
        return nullptr;
    }
    // Which of the two writers below writeQuickNumber takes for this field, so that a caller
    // that converts many records can choose once per field.
    enum class QuickNumber : unsigned char { None, Packed, Binary };
    QuickNumber quickNumber() const {
        if (m_digits > 18)
            return QuickNumber::None;
        if (m_kind == Kind::Binary)
            return QuickNumber::Binary;
        return m_kind == Kind::Packed ? QuickNumber::Packed : QuickNumber::None;
    }
    // writeQuickNumber of a field whose quickNumber() is Packed: its nibbles straight to
    // digits when it has no scale, as there is no integer to divide.
    char *writeQuickPacked(const char *bytes, char *out) const {
        if (m_scale == 0 && m_length <= kMostPackedDigitBytes)
            return writePackedDigits(bytes, out);
        std::uint64_t magnitude = 0;
        bool negative = false;
        return quickPacked(bytes, magnitude, negative) ? writeMagnitude(out, negative, magnitude)
                                                       : nullptr;
    }
    // writeQuickNumber of a field whose quickNumber() is Binary.
    char *writeQuickBinary(const char *bytes, char *out) const {
        std::uint64_t magnitude = 0;
        bool negative = false;
        return quickBinary(bytes, magnitude, negative) ? writeMagnitude(out, negative, magnitude)
                                                       : nullptr;
    }

private:
    enum class Kind : unsigned char {
        Text,
        Zoned,
        Binary,
        Packed,
        Float,
        Double,
        UnsignedPacked, // COMP-6
        National,       // UTF-16 big-endian
        Dbcs,           // double bytes of the code page, no shift bytes
        MixedText,      // text of a code page with double bytes, shifted out and in
    };

    // The most digits a value may have: the picture's, or a binary item's whole range.
    int maxDigits() const;

    bool decodeNumber(const char *bytes, std::string &out, const Location &where) const;
    bool decodeText(const char *bytes, std::string &out, const Location &where) const;
    int encodeText(std::string_view value, char *bytes, const Location &where) const;
    // Text of two bytes a character, and mixed text: the slower way, through ICU.
    bool decodeWideText(const char *bytes, std::string &out, const Location &where) const;
    int encodeWideText(std::string_view value, char *bytes, const Location &where) const;
    std::string encodeWide(std::string_view value, int *substituted, const Location &where) const;
    // The blank that pads wide text: a single byte for mixed text, else two.
    std::string blank() const;
    bool isText() const { return m_kind == Kind::Text || m_kind >= Kind::National; }
    void encodeNumber(std::string_view value, char *bytes, const Location &where) const;
    void encodeDigits(bool negative, const char *digits, int count, char *bytes,
                      const Location &where) const;
    void encodeFloat(std::string_view value, char *bytes, const Location &where) const;
    bool decodeFloat(const char *bytes, std::string &out, const Location &where) const;
    [[noreturn]] void refuse(const char *bytes, const Location &where, const char *reason) const;
    bool invalid(const char *bytes, const Location &where, const char *reason) const;
    bool isBlank(const char *bytes) const;
    bool quickInteger(const char *bytes, std::int64_t &value) const;
    bool quickMagnitude(const char *bytes, std::uint64_t &magnitude, bool &negative) const;
    bool quickBinary(const char *bytes, std::uint64_t &magnitude, bool &negative) const;
    bool quickPacked(const char *bytes, std::uint64_t &magnitude, bool &negative) const;
    // The bytes of a packed number whose nibbles writePackedDigits holds at once: 19 digits.
    static constexpr int kMostPackedDigitBytes = 10;
    char *writePackedDigits(const char *bytes, char *out) const;
    bool quickEncodeInteger(std::int64_t value, char *bytes) const;
    // A packed or binary number of that magnitude, stored digits without the scale, when
    // the field holds it; false with nothing written otherwise.
    bool quickEncodeMagnitude(bool negative, std::uint64_t magnitude, char *bytes) const;
    bool quickEncodeNumber(std::string_view value, char *bytes, const Location &where) const;
    // The stored digits as decimal text with the picture's scale, at most quickNumberRoom().
    char *writeMagnitude(char *out, bool negative, std::uint64_t magnitude) const {
        if (m_scale != 0)
            return writeScaled(out, negative, magnitude);
        *out = '-';
        out += negative && magnitude != 0;
        return std::to_chars(out, out + 20, magnitude).ptr;
    }
    char *writeScaled(char *out, bool negative, std::uint64_t magnitude) const;
    std::int64_t decodeIntegerSlowly(const char *bytes, const Location &where) const;
    void encodeIntegerSlowly(std::int64_t value, char *bytes, const Location &where) const;

    Dialect m_dialect;
    CodecOptions m_options;
    Kind m_kind = Kind::Text;
    SignPosition m_sign = SignPosition::None;
    ByteOrder m_order = ByteOrder::BigEndian;
    bool m_justifiedRight = false;
    bool m_blankWhenZero = false; // zoned: zero is written as blanks, and blanks read as zero
    bool m_limitedToPicture = true;
    int m_length = 0;
    int m_digits = 0; // the digits the bytes hold
    int m_scale = 0;  // the decimal point's place: digits after it; negative for P on the right
};

// The integer paths the hot loops take, inline; anything they do not take goes the general way.
namespace detail {

// A packed byte of two digits by its value 0-99, and the value of each byte, kNotTwoDigits
// for a byte with a nibble above 9.
inline constexpr std::uint8_t kNotTwoDigits = 0xFF;
inline constexpr auto kPackedByte = [] {
    std::array<std::uint8_t, 100> bytes{};
    for (unsigned value = 0; value < bytes.size(); ++value)
        bytes[value] = static_cast<std::uint8_t>((value / 10) << 4 | value % 10);
    return bytes;
}();
inline constexpr auto kPackedValue = [] {
    std::array<std::uint8_t, 256> values{};
    for (unsigned byte = 0; byte < values.size(); ++byte)
        values[byte] = (byte >> 4) <= 9 && (byte & 0x0F) <= 9
                           ? static_cast<std::uint8_t>((byte >> 4) * 10 + (byte & 0x0F))
                           : kNotTwoDigits;
    return values;
}();

inline constexpr auto kPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (auto &entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

inline std::uint64_t readUnsigned(const char *bytes, int length, ByteOrder order) {
    const bool big = order == ByteOrder::BigEndian;
    switch (length) {
    case 2:
        return big ? qFromBigEndian<quint16>(bytes) : qFromLittleEndian<quint16>(bytes);
    case 4:
        return big ? qFromBigEndian<quint32>(bytes) : qFromLittleEndian<quint32>(bytes);
    case 8:
        return big ? qFromBigEndian<quint64>(bytes) : qFromLittleEndian<quint64>(bytes);
    default:
        break;
    }
    std::uint64_t value = 0;
    for (int i = 0; i < length; ++i) {
        const int at = order == ByteOrder::BigEndian ? i : length - 1 - i;
        value = value << 8 | static_cast<unsigned char>(bytes[at]);
    }
    return value;
}

inline void writeUnsigned(std::uint64_t value, char *bytes, int length, ByteOrder order) {
    const bool big = order == ByteOrder::BigEndian;
    switch (length) {
    case 2:
        return big ? qToBigEndian(quint16(value), bytes) : qToLittleEndian(quint16(value), bytes);
    case 4:
        return big ? qToBigEndian(quint32(value), bytes) : qToLittleEndian(quint32(value), bytes);
    case 8:
        return big ? qToBigEndian(quint64(value), bytes) : qToLittleEndian(quint64(value), bytes);
    default:
        break;
    }
    for (int i = length - 1; i >= 0; --i, value >>= 8) {
        const int at = order == ByteOrder::BigEndian ? i : length - 1 - i;
        bytes[at] = static_cast<char>(value & 0xFF);
    }
}

} // namespace detail

// The common cases without digit text: a valid packed or binary integer of up to 18 digits.
// Anything else takes the general way, which also names what is wrong.
inline bool FieldCodec::quickInteger(const char *bytes, std::int64_t &value) const {
    std::uint64_t magnitude = 0;
    bool negative = false;
    if (m_scale != 0 || !quickMagnitude(bytes, magnitude, negative))
        return false;
    value = static_cast<std::int64_t>(negative ? ~magnitude + 1 : magnitude);
    return true;
}

// The stored digits of a valid packed or binary number of up to 18 digits, as an integer
// without its scale.
inline bool FieldCodec::quickMagnitude(const char *bytes, std::uint64_t &magnitude,
                                       bool &negative) const {
    switch (quickNumber()) {
    case QuickNumber::Packed:
        return quickPacked(bytes, magnitude, negative);
    case QuickNumber::Binary:
        return quickBinary(bytes, magnitude, negative);
    case QuickNumber::None:
        break;
    }
    return false;
}

inline bool FieldCodec::quickBinary(const char *bytes, std::uint64_t &magnitude,
                                    bool &negative) const {
    const std::uint64_t raw = detail::readUnsigned(bytes, m_length, m_order);
    const int bits = 8 * m_length;
    negative = m_sign != SignPosition::None && (raw >> (bits - 1) & 1);
    magnitude = negative
                    ? (~raw + 1) & (bits == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bits) - 1)
                    : raw;
    if (m_limitedToPicture && magnitude >= detail::kPowersOfTen[size_t(m_digits)])
        return false;
    return magnitude <= std::uint64_t(std::numeric_limits<std::int64_t>::max()) + negative;
}

inline bool FieldCodec::quickPacked(const char *bytes, std::uint64_t &magnitude,
                                    bool &negative) const {
    const auto *in = reinterpret_cast<const unsigned char *>(bytes);
    magnitude = 0;
    for (int i = 0; i < m_length - 1; ++i) {
        const std::uint8_t pair = detail::kPackedValue[in[i]];
        if (pair == detail::kNotTwoDigits)
            return false;
        magnitude = magnitude * 100 + pair;
    }
    const unsigned last = in[m_length - 1] >> 4;
    const unsigned sign = in[m_length - 1] & 0x0Fu;
    if (last > 9 || !(sign == 0xF || sign == 0xC || (m_sign != SignPosition::None && sign == 0xD)))
        return false;
    magnitude = magnitude * 10 + last;
    negative = sign == 0xD;
    return magnitude < detail::kPowersOfTen[size_t(m_digits)];
}

// What quickPacked and writeMagnitude give together, for a field of no scale: each nibble
// becomes its digit, and the leading zeros are passed over.
inline char *FieldCodec::writePackedDigits(const char *bytes, char *out) const {
    const auto *in = reinterpret_cast<const unsigned char *>(bytes);
    const int last = m_length - 1;
    const unsigned sign = in[last] & 0x0Fu;
    if (!(sign == 0xF || sign == 0xC || (m_sign != SignPosition::None && sign == 0xD)))
        return nullptr;
    // Room for a copy of a fixed size from any first digit.
    char digits[2 * kMostPackedDigitBytes * 2];
    bool valid = (in[last] >> 4) <= 9;
    for (int i = 0; i < last; ++i) {
        valid = valid && detail::kPackedValue[in[i]] != detail::kNotTwoDigits;
        digits[2 * i] = char('0' + (in[i] >> 4));
        digits[2 * i + 1] = char('0' + (in[i] & 0x0F));
    }
    digits[2 * last] = char('0' + (in[last] >> 4));
    const int count = 2 * last + 1;
    int first = 0;
    while (first < count - 1 && digits[first] == '0')
        ++first;
    // A nibble above the picture's digits that is not zero is more than the picture holds.
    if (!valid || count - first > m_digits)
        return nullptr;
    *out = '-';
    out += sign == 0xD && digits[first] != '0';
    std::memcpy(out, digits + first, 2 * kMostPackedDigitBytes);
    return out + (count - first);
}

inline bool FieldCodec::quickEncodeInteger(std::int64_t value, char *bytes) const {
    if (m_scale != 0 || m_digits > 18)
        return false;
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    return quickEncodeMagnitude(negative, magnitude, bytes);
}

inline bool FieldCodec::quickEncodeMagnitude(bool negative, std::uint64_t magnitude,
                                             char *bytes) const {
    if (negative && m_sign == SignPosition::None)
        return false;
    // Beyond 10^19 no magnitude can reach, so every one fits.
    const bool pictureHolds = m_digits > 19 || magnitude < detail::kPowersOfTen[size_t(m_digits)];
    if (m_kind == Kind::Binary) {
        const int bits = 8 * m_length;
        const std::uint64_t limit =
            m_sign != SignPosition::None
                ? (std::uint64_t(1) << (bits - 1)) - (negative ? 0 : 1)
                : (bits == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bits) - 1);
        if (magnitude > limit || (m_limitedToPicture && !pictureHolds))
            return false;
        detail::writeUnsigned(negative ? ~magnitude + 1 : magnitude, bytes, m_length, m_order);
        return true;
    }
    if (m_kind != Kind::Packed || !pictureHolds)
        return false;
    auto *out = reinterpret_cast<unsigned char *>(bytes);
    const unsigned sign = m_sign == SignPosition::None ? 0xF : negative ? 0xD : 0xC;
    std::uint64_t rest = magnitude;
    out[m_length - 1] = static_cast<unsigned char>((rest % 10) << 4 | sign);
    rest /= 10;
    for (int i = m_length - 2; i >= 0; --i, rest /= 100)
        out[i] = detail::kPackedByte[rest % 100];
    return true;
}

} // namespace copybook
