// SPDX-License-Identifier: MIT
#include "copybook/field_codec.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace copybook {

using detail::kPowersOfTen;
using detail::readUnsigned;
using detail::writeUnsigned;

namespace {

// Packed decimal holds 31 digits in 16 bytes; zoned decimal as many as the picture can have.
constexpr int kMaxDigits = 38;

// The digits of a number, most significant first, as characters '0'-'9'.
struct Digits {
    bool negative = false;
    // Only the first count characters of digit are set; the rest of the array is uninitialised and
    // must not be read.
    int count = 0;
    // The longest number read is a packed one of 38 digits: it takes 20 bytes, whose nibbles
    // before the sign make 39 digits, one more than the picture has.
    std::array<char, kMaxDigits + 2> digit;
};

QString hex(QByteArrayView bytes) {
    return QString::fromLatin1(bytes.toByteArray().toHex(' ').toUpper());
}

// Writes digits scaled by 10^-scale as decimal text: no leading zeros, as many fraction
// digits as the scale gives (zeros included, so that 1172.50 stays 1172.50), no "-" on
// zero. Takes at most count + |scale| + 3 characters.
char *writeDecimal(char *out, bool negative, const char *digits, int count, int scale) {
    // The number of digits left of the point. Digits 12 give 5 with scale -3 and are written
    // 12000; with scale 5 they give -3 and are written 0.00012.
    int integers = count - scale; // may be negative (Ps left of the digits) or past count
    int first = 0;
    while (first < count && digits[first] == '0')
        ++first;
    // When every digit is zero, first has reached count, and the sign is dropped.
    if (negative && first != count)
        *out++ = '-';
    // True when a digit other than zero stands left of the point. Otherwise a single 0 is written
    // there, so a fraction has a digit before its point.
    if (first < std::min(integers, count)) {
        const int kept = std::min(integers, count) - first;
        out = std::copy_n(digits + first, kept, out);
        if (integers > count)
            out = std::fill_n(out, integers - count, '0');
    } else {
        *out++ = '0';
    }
    if (scale > 0) {
        *out++ = '.';
        // Zeros between the point and the first stored digit, for a scale larger than the number
        // of digits.
        if (integers < 0)
            out = std::fill_n(out, -integers, '0');
        const int from = std::max(integers, 0);
        out = std::copy_n(digits + from, count - from, out);
    }
    return out;
}

void appendDecimal(std::string &out, bool negative, const char *digits, int count, int scale) {
    // Grows the string to the most that writeDecimal() can need, writes in place and cuts off the
    // excess, so no second buffer is copied.
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(count + std::abs(scale) + 3));
    const char *end = writeDecimal(out.data() + at, negative, digits, count, scale);
    out.resize(static_cast<size_t>(end - out.data()));
}

// Decimal text: an optional sign, digits, an optional point and more digits; at least one
// digit in all.
struct Decimal {
    bool negative = false;
    std::string_view integers;
    std::string_view fraction;
};

// Accepts "5." and ".5" but not "", "-" or ".", and no spaces or exponent. The two parts are views
// into text, which must outlive value. A negative zero keeps its sign here; encodeNumber() drops
// it.
bool parseDecimal(std::string_view text, Decimal &value) {
    size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        value.negative = text[at++] == '-';
    const auto digitsFrom = [&](size_t start) {
        size_t end = start;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        return end;
    };
    size_t end = digitsFrom(at);
    value.integers = text.substr(at, end - at);
    if (end < text.size() && text[end] == '.') {
        const size_t fractionEnd = digitsFrom(end + 1);
        value.fraction = text.substr(end + 1, fractionEnd - end - 1);
        end = fractionEnd;
    }
    return end == text.size() && !(value.integers.empty() && value.fraction.empty());
}

template <typename Number> void appendShortest(std::string &out, Number value) {
    char text[32];
    // to_chars without a precision writes the fewest digits that read back as the same value of
    // this type, so a float and the equal double can give different text.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

// System/360 hexadecimal floating point: a sign bit, a power of 16 biased by 64 in seven bits,
// and a fraction of 24 or 56 bits below the point. A long double holds every one exactly.
long double fromHexadecimalFloat(std::uint64_t bits, int fractionBits) {
    // For a single of 0x41100000 the exponent is 0x41 - 64 = 1 and the fraction 0x100000, or 2^20;
    // the value is 2^20 * 2^(4 - 24) = 1.
    const bool negative = bits >> (fractionBits + 7) & 1;
    const int exponent = static_cast<int>(bits >> fractionBits & 0x7F) - 64;
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << fractionBits) - 1);
    const long double magnitude =
        std::ldexp(static_cast<long double>(fraction), 4 * exponent - fractionBits);
    return negative ? -magnitude : magnitude;
}

// False when the value is beyond the format's range (or a small one below it, which would
// lose all its digits).
bool toHexadecimalFloat(long double value, int fractionBits, std::uint64_t &bits) {
    const std::uint64_t sign = std::signbit(value) ? std::uint64_t(1) << (fractionBits + 7) : 0;
    if (value == 0) {
        // Zero has no leading digit to normalise, so it is written apart, with its sign kept.
        bits = sign;
        return true;
    }
    int binaryExponent = 0;
    const long double mantissa = std::frexp(std::fabs(value), &binaryExponent);
    // The binary exponent divided by 4 and rounded up, so that the first hexadecimal digit of the
    // fraction is not zero. Division truncates towards zero, which already rounds a negative
    // quotient up; hence the two forms. For 100, 0.78125 * 2^7, this gives 2 and the fraction
    // 0x640000, so the single is 0x42640000.
    int exponent = binaryExponent >= 0 ? (binaryExponent + 3) / 4 : -(-binaryExponent / 4);
    auto fraction = static_cast<std::uint64_t>(
        std::nearbyint(std::ldexp(mantissa, binaryExponent - 4 * exponent + fractionBits)));
    // Rounding can carry out of the fraction: just below 16 a single may round to 0x1000000, which
    // becomes 0x100000 with the exponent one higher.
    if (fraction >> fractionBits) {
        fraction >>= 4;
        ++exponent;
    }
    if (exponent + 64 < 0) {
        // Below the least normalised value the fraction takes leading zero digits, at the
        // least power of 16.
        fraction = static_cast<std::uint64_t>(
            std::nearbyint(std::ldexp(std::fabs(value), 4 * 64 + fractionBits)));
        exponent = -64;
        // Rounded away to nothing: refused, as a value other than zero would otherwise be stored
        // as zero.
        if (fraction == 0)
            return false;
    }
    // The largest value reads as exactly 16^63, once its fraction is rounded to a double's.
    if (exponent == 64 && fraction == std::uint64_t(1) << (fractionBits - 4)) {
        // 16^63 is one sixteenth of 16^64, hence the exponent 64 with a fraction whose first digit
        // is 1. It is stored as the largest number of the format; anything greater fails the test
        // below.
        exponent = 63;
        fraction = (std::uint64_t(1) << fractionBits) - 1;
    }
    // The biased exponent has seven bits, so a larger one would run into the sign bit.
    if (exponent + 64 > 127)
        return false;
    bits = sign | std::uint64_t(exponent + 64) << fractionBits | fraction;
    return true;
}

// The shortest decimal text that reads back as the same value of hexadecimal floating point,
// whose fraction may hold more digits than a double: a double's shortest text when that reads
// back, as it does for most values. (A fraction not normalised reads back normalised.)
void appendShortestHexadecimal(std::string &out, std::uint64_t bits) {
    constexpr int kFractionBits = 56;
    const long double value = fromHexadecimalFloat(bits, kFractionBits);
    // Tests a candidate by the path that encodeFloat() takes, long double and then hexadecimal, so
    // that text accepted here is encoded to the same value.
    const auto readsBack = [value](const char *begin, const char *end) {
        long double parsed = 0;
        std::uint64_t back = 0;
        const auto read = std::from_chars(begin, end, parsed);
        return read.ptr == end && toHexadecimalFloat(parsed, kFractionBits, back) &&
               fromHexadecimalFloat(back, kFractionBits) == value;
    };
    char text[48];
    char *end = std::to_chars(text, text + sizeof text, static_cast<double>(value)).ptr;
    // Precision grows from one digit, so the first text that reads back is also the shortest of
    // those tried. The loop does not run when the double's text already reads back.
    for (int precision = 1; !readsBack(text, end) && precision <= 21; ++precision)
        end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, precision)
                  .ptr;
    out.append(text, end);
}

float parseFloat(std::string_view text) {
    float number = 0;
    // On text that is no number, or one out of a float's range, from_chars leaves number at 0;
    // isShortestFloat() then compares with "0" and answers false.
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

bool isShortestFloat(std::string_view text) {
    char shortest[32];
    const auto end = std::to_chars(shortest, shortest + sizeof shortest, parseFloat(text)).ptr;
    // The text must match character for character: "0.1" passes, while "0.10" and "+0.1" name the
    // same float but do not.
    return std::string_view(shortest, size_t(end - shortest)) == text;
}

} // namespace

// Members are initialised in the order the class declares them, so m_message has to be declared
// before m_what, which is made from it.
FieldError::FieldError(QString field, int offset, QByteArray bytes, QString reason, QString message)
    : m_field(std::move(field)), m_offset(offset), m_bytes(std::move(bytes)),
      m_reason(std::move(reason)), m_message(std::move(message)), m_what(m_message.toUtf8()) {}

FieldError FieldError::reading(const Location &where, QByteArrayView bytes, const QString &reason) {
    QString field = where.name();
    QString message =
        QStringLiteral("%1 at offset %2: %3").arg(field).arg(where.offset).arg(reason);
    if (!bytes.isEmpty())
        message += QStringLiteral(": ") + hex(bytes);
    // The reason is kept apart from the message, which has the field, the offset and the bytes in
    // it as well.
    return FieldError(std::move(field), where.offset, bytes.toByteArray(), reason,
                      std::move(message));
}

FieldError FieldError::writing(const Location &where, const QString &reason) {
    // where.item is used as an index without a check, so it must name an item of where.record.
    const Item &item = where.record.items[static_cast<size_t>(where.item)];
    QString field = where.name();
    QStringList picture;
    if (!item.picture.isEmpty())
        picture << QStringLiteral("PIC ") + item.picture;
    // DISPLAY is left out of the message, so a plain field shows its picture alone, and one with
    // neither picture nor other usage shows only its name.
    if (item.usage != Usage::Display)
        picture << usageClause(item);
    QString message = picture.isEmpty()
                          ? QStringLiteral("%1: %2").arg(field, reason)
                          : QStringLiteral("%1 (%2): %3").arg(field, picture.join(u' '), reason);
    return FieldError(std::move(field), where.offset, {}, reason, std::move(message));
}

FieldCodec::FieldCodec(const Item &item, const Dialect &dialect, const CodecOptions &options)
    : m_dialect(dialect), m_options(options), m_sign(item.sign),
      m_justifiedRight(item.justifiedRight), m_length(item.length), m_scale(item.scale) {
    // Positions written as P count in item.digits but have no place in the bytes; m_scale accounts
    // for them.
    m_digits = item.digits - item.scalingPositions;
    switch (item.category) {
    case Category::Numeric:
        switch (item.usage) {
        case Usage::Display:
            m_kind = Kind::Zoned;
            break;
        case Usage::Binary:
            m_kind = Kind::Binary;
            m_limitedToPicture = dialect.binaryLimitedToPicture;
            m_order = dialect.binaryOrder;
            break;
        case Usage::ByteBinary:
            // PIC X(n) COMP-X holds the whole range of its bytes.
            m_kind = Kind::Binary;
            m_limitedToPicture = dialect.binaryLimitedToPicture && !item.picture.startsWith(u'X');
            m_order = dialect.binaryOrder;
            break;
        case Usage::Packed:
            m_kind = Kind::Packed;
            break;
        case Usage::UnsignedPacked:
            m_kind = Kind::UnsignedPacked;
            break;
        default: // COMP-5, BINARY-CHAR to BINARY-DOUBLE, POINTER, INDEX
            m_kind = Kind::Binary;
            // These hold any value of their bytes, whatever the dialect says of truncation;
            // maxDigits() then allows 20 digits.
            m_limitedToPicture = false;
            m_order = dialect.nativeBinaryOrder;
            break;
        }
        break;
    case Category::FloatingPoint:
        m_kind = item.usage == Usage::Double || item.usage == Usage::FloatLong ? Kind::Double
                                                                               : Kind::Float;
        break;
    case Category::National:
        // GnuCOBOL holds national text as its code page's bytes, two a character.
        m_kind = dialect.compiler == Compiler::GnuCobol ? Kind::Text : Kind::National;
        break;
    case Category::Dbcs:
        m_kind = Kind::Dbcs;
        break;
    default:
        // A code page with double bytes needs the slower mixed decoding for ordinary text too,
        // since a shift-out may occur in any such item.
        m_kind = dialect.codePage->hasDoubleBytes() ? Kind::MixedText : Kind::Text;
        break;
    }
    // Cleared for the other kinds, so that isBlank() needs to test only this flag and the bytes.
    m_blankWhenZero = item.blankWhenZero && m_kind == Kind::Zoned;
    // Keeps the numbers within the array of Digits, which the readers fill without checking
    // bounds. The test for binary items does the same for the 64-bit integer they are read into.
    if ((m_kind == Kind::Zoned || m_kind == Kind::Packed || m_kind == Kind::UnsignedPacked) &&
        m_digits > kMaxDigits)
        throw std::length_error("a number of more than 38 digits");
    if (m_kind == Kind::Binary && m_length > 8)
        throw std::length_error("a binary number of more than 8 bytes");
}

bool FieldCodec::isNumeric() const {
    return !isText();
}

int FieldCodec::maxDigits() const {
    // 20 is the length of 18446744073709551615, the largest unsigned value of 8 bytes, so
    // beyondPicture() never refuses an item that holds its whole range.
    return m_kind == Kind::Binary && !m_limitedToPicture ? 20 : m_digits;
}

void FieldCodec::refuse(const char *bytes, const Location &where, const char *reason) const {
    // Always throws. Callers rely on that and go on as if the value were good after the call.
    throw FieldError::reading(where, QByteArrayView(bytes, m_length), QString::fromLatin1(reason));
}

bool FieldCodec::invalid(const char *bytes, const Location &where, const char *reason) const {
    // Returns only when invalid values are to read as null; the false then passes through the
    // decoding method to decode(), which makes it ValueKind::Null.
    if (!m_options.invalidAsNull)
        refuse(bytes, where, reason);
    return false;
}

ValueKind FieldCodec::decode(const char *bytes, std::string &out, const Location &where) const {
    // Appends to out, so earlier content stays. Text and numbers reach this switch as different
    // kinds, but the result tells the caller only text, number or null.
    switch (m_kind) {
    case Kind::Text:
        return decodeText(bytes, out, where) ? ValueKind::Text : ValueKind::Null;
    case Kind::National:
    case Kind::Dbcs:
    case Kind::MixedText:
        return decodeWideText(bytes, out, where) ? ValueKind::Text : ValueKind::Null;
    case Kind::Float:
    case Kind::Double:
        return decodeFloat(bytes, out, where) ? ValueKind::Number : ValueKind::Null;
    default:
        return decodeNumber(bytes, out, where) ? ValueKind::Number : ValueKind::Null;
    }
}

bool FieldCodec::decodeText(const char *bytes, std::string &out, const Location &where) const {
    const CodePage &page = *m_dialect.codePage;
    // Checked before anything is appended, so a refused field leaves out as it was. The message
    // names the first bad byte by its offset in the record: the field's offset plus the byte's
    // place in it.
    if (!page.definesEveryByte()) {
        const char *undefined = std::find_if(bytes, bytes + m_length,
                                             [&page](char byte) { return !page.defines(byte); });
        if (undefined != bytes + m_length) {
            const QString reason = QStringLiteral("the byte %1 at offset %2 has no character in "
                                                  "code page %3")
                                       .arg(hex(QByteArrayView(undefined, 1)))
                                       .arg(where.offset + (undefined - bytes))
                                       .arg(page.name());
            if (!m_options.invalidAsNull)
                throw FieldError::reading(where, QByteArrayView(bytes, m_length), reason);
            return false;
        }
    }
    const char space = page.space();
    const auto padding = [&](char byte) {
        return byte == space || (m_options.trimLowValues && byte == '\0');
    };
    const char *begin = bytes;
    const char *end = bytes + m_length;
    // Padding goes from the side where encodeText() puts it: the left of a right-justified item,
    // the right of others. Blanks on the other side are part of the value. An item of nothing but
    // padding gives empty text.
    if (!m_options.keepTrailingBlanks) {
        if (m_justifiedRight)
            begin = std::find_if_not(begin, end, padding);
        else
            while (end != begin && padding(end[-1]))
                --end;
    }
    page.appendUtf8(std::string_view(begin, static_cast<size_t>(end - begin)), out);
    return true;
}

namespace {

// A character of a zoned number transferred as text: a digit, or in the sign's place a digit
// with its sign as a letter ({ and A-I positive, } and J-R negative).
struct Overpunched {
    int digit; // -1: not one
    int sign;  // 0 for a plain digit, +1 or -1 for a letter
};

Overpunched overpunched(const CodePage &page, unsigned char byte) {
    // Compares Unicode characters, not bytes, so one set of ranges serves whatever code page the
    // file was transferred to.
    const char16_t c = page.toUnicode(byte);
    if (c >= u'0' && c <= u'9')
        return {c - u'0', 0};
    if (c == u'{' || c == u'}')
        return {0, c == u'{' ? 1 : -1};
    if (c >= u'A' && c <= u'I')
        return {c - u'A' + 1, 1};
    // J is -1 and R is -9, so N is -5.
    if (c >= u'J' && c <= u'R')
        return {c - u'J' + 1, -1};
    return {-1, 0};
}

// The letter that carries a digit and its sign in text transfer, in the code page.
unsigned char overpunchLetter(const CodePage &page, int digit, bool negative) {
    // The inverse of overpunched(): digit 5 negative is J + 5 - 1 = N. Zero has its own characters
    // because A and J stand for 1.
    const char16_t letter =
        digit == 0 ? (negative ? u'}' : u'{') : char16_t((negative ? u'J' : u'A') + digit - 1);
    return static_cast<unsigned char>(page.fromUnicode(letter));
}

// Reads the digits of a zoned, packed or binary number; false with the reason when the bytes
// hold none.
class DigitReader {
public:
    // Keeps a pointer to the bytes and a reference to the dialect, so it must not outlive either.
    // The methods return null when the digits are good, otherwise the reason, and may then have
    // filled out in part.
    DigitReader(const char *bytes, int length, SignPosition sign, const Dialect &dialect)
        : m_bytes(reinterpret_cast<const unsigned char *>(bytes)), m_length(length), m_sign(sign),
          m_dialect(dialect) {}

    const char *zoned(Digits &out) const {
        const bool separate =
            m_sign == SignPosition::LeadingSeparate || m_sign == SignPosition::TrailingSeparate;
        const bool leading =
            m_sign == SignPosition::LeadingSeparate || m_sign == SignPosition::LeadingOverpunch;
        const unsigned char *digits = m_bytes + (m_sign == SignPosition::LeadingSeparate ? 1 : 0);
        const int count = m_length - (separate ? 1 : 0);
        // The index among the digits of the one that carries the sign; -1, which no index equals,
        // when the item is unsigned or its sign has a byte of its own.
        const int signAt = m_sign == SignPosition::None || separate ? -1 : leading ? 0 : count - 1;
        const bool ebcdic = m_dialect.zonedSign == ZonedSign::Ebcdic;
        const bool overpunch = m_dialect.zonedSign == ZonedSign::Overpunch;
        out.count = count;
        out.negative = false;
        for (int i = 0; i < count; ++i) {
            const unsigned char byte = digits[i];
            unsigned digit = 0;
            if (overpunch) {
                const Overpunched read = overpunched(*m_dialect.codePage, byte);
                // The last digit of an unsigned item may carry a positive sign, which is ignored;
                // a negative one there is refused just below.
                const bool signPlace =
                    i == signAt || (i == count - 1 && m_sign == SignPosition::None);
                if (read.digit < 0 || (read.sign != 0 && !signPlace))
                    return "not a zoned decimal digit";
                if (read.sign < 0 && m_sign == SignPosition::None)
                    return "not an unsigned zoned number";
                digit = unsigned(read.digit);
                out.negative = out.negative || read.sign < 0;
            } else if (ebcdic) {
                const unsigned zone = byte >> 4;
                digit = byte & 0x0F;
                if (digit > 9)
                    return "not a zoned decimal digit";
                // Away from the sign's place only zone F is allowed. F1 F2 D3 with a trailing sign
                // reads as -123; with no sign in the picture, F1 F2 C3 reads as 123 and F1 F2 D3
                // is refused.
                if (zone != 0xF &&
                    !(i == signAt || (i == count - 1 && m_sign == SignPosition::None)))
                    return "not a zoned decimal digit";
                if (zone == 0xD && m_sign == SignPosition::None)
                    return "not an unsigned zoned number";
                if (zone != 0xF && zone != 0xC && zone != 0xD)
                    return "not a zoned decimal sign";
                out.negative = out.negative || zone == 0xD;
            } else if (byte >= '0' && byte <= '9') {
                digit = byte - '0';
            } else if (byte >= 0x70 && byte <= 0x79 && i == signAt) {
                // 0x73 in the sign's place is -3. A positive digit there is an ordinary one and
                // was taken by the branch before.
                digit = byte - 0x70;
                out.negative = true;
            } else if (byte >= 0x70 && byte <= 0x79 && i == count - 1 &&
                       m_sign == SignPosition::None) {
                return "not an unsigned zoned number";
            } else {
                return "not a zoned decimal digit";
            }
            out.digit[size_t(i)] = static_cast<char>('0' + digit);
        }
        if (separate) {
            // The sign is the code page's own plus or minus character; a blank or a digit in its
            // place is refused.
            const char sign = static_cast<char>(m_bytes[leading ? 0 : m_length - 1]);
            if (sign != m_dialect.codePage->plus() && sign != m_dialect.codePage->minus())
                return "not a sign";
            out.negative = sign == m_dialect.codePage->minus();
        }
        return nullptr;
    }

    const char *packed(Digits &out) const {
        // Each byte holds two digits but the last, whose low nibble is the sign: 12 34 5D has 2 *
        // 3 - 1 = 5 digits and reads as -12345.
        out.count = 2 * m_length - 1;
        for (int i = 0; i < out.count; ++i) {
            const unsigned char byte = m_bytes[i / 2];
            const unsigned nibble = i % 2 == 0 ? byte >> 4 : byte & 0x0F;
            if (nibble > 9)
                return "not a packed decimal digit";
            out.digit[size_t(i)] = static_cast<char>('0' + nibble);
        }
        const unsigned sign = m_bytes[m_length - 1] & 0x0Fu;
        // An unsigned item accepts C as well as F, but not D, so negative cannot become true for
        // it below.
        if (m_sign == SignPosition::None) {
            if (sign != 0xF && sign != 0xC)
                return "not an unsigned packed number";
        } else if (sign != 0xC && sign != 0xD && sign != 0xF) {
            return "not a packed decimal sign";
        }
        out.negative = sign == 0xD;
        return nullptr;
    }

    // COMP-6: every nibble a digit, no sign.
    const char *unsignedPacked(Digits &out) const {
        out.count = 2 * m_length;
        out.negative = false;
        for (int i = 0; i < out.count; ++i) {
            const unsigned char byte = m_bytes[i / 2];
            const unsigned nibble = i % 2 == 0 ? byte >> 4 : byte & 0x0F;
            if (nibble > 9)
                return "not an unsigned packed decimal digit";
            out.digit[size_t(i)] = static_cast<char>('0' + nibble);
        }
        return nullptr;
    }

    // Returns no reason, as each pattern of bits is some number; whether it has too many digits is
    // for beyondPicture() to say.
    void binary(Digits &out, ByteOrder order) const {
        std::uint64_t value =
            readUnsigned(reinterpret_cast<const char *>(m_bytes), m_length, order);
        out.negative = false;
        // The top bit marks a negative value: FF 9C is 65436, and 65536 - 65436 = 100, so it reads
        // as -100.
        if (m_sign != SignPosition::None && m_length < 8 && value >> (8 * m_length - 1)) {
            value = (std::uint64_t(1) << 8 * m_length) - value;
            out.negative = true;
        } else if (m_sign != SignPosition::None && m_length == 8 && value >> 63) {
            // Eight bytes would need a shift by 64, which is undefined, so the magnitude comes
            // from inverting and adding one. The lowest value gives 2^63, which fits unsigned.
            value = ~value + 1;
            out.negative = true;
        }
        const auto end =
            std::to_chars(out.digit.data(), out.digit.data() + out.digit.size(), value).ptr;
        out.count = static_cast<int>(end - out.digit.data());
    }

private:
    const unsigned char *m_bytes;
    int m_length;
    SignPosition m_sign;
    const Dialect &m_dialect;
};

// A binary item limited to its picture, or a packed one with a spare leading nibble, holds no
// more digits than the picture has, so that what reads also writes.
const char *beyondPicture(const Digits &digits, int maxDigits) {
    // Only the surplus leading digits are looked at. A packed item of four digits takes 3 bytes
    // with room for five: 01 23 4C is good, 12 34 5C is refused.
    for (int i = 0; i < digits.count - maxDigits; ++i)
        if (digits.digit[size_t(i)] != '0')
            return kMoreDigitsThanThePicture;
    return nullptr;
}

} // namespace

bool FieldCodec::isBlank(const char *bytes) const {
    // Only a zoned item with BLANK WHEN ZERO gets past the flag; for other items spaces are judged
    // as digits and refused or read accordingly.
    return m_blankWhenZero && std::all_of(bytes, bytes + m_length, [&](char byte) {
               return byte == m_dialect.codePage->space();
           });
}

char *FieldCodec::writeScaled(char *out, bool negative, std::uint64_t magnitude) const {
    char digits[24];
    // At most 20 digits for 64 bits, so 24 characters suffice. The caller's buffer needs the room
    // that writeDecimal() states, for these digits and m_scale.
    const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    return writeDecimal(out, negative, digits, static_cast<int>(end - digits), m_scale);
}

bool FieldCodec::decodeNumber(const char *bytes, std::string &out, const Location &where) const {
    const size_t at = out.size();
    // Makes room at the end of out and tries the quick way first. A null pointer means it could
    // not take these bytes, so the string is cut back and the general way reads them anew and
    // names any fault.
    out.resize(at + static_cast<size_t>(quickNumberRoom()));
    if (const char *end = writeQuickNumber(bytes, out.data() + at)) {
        out.resize(static_cast<size_t>(end - out.data()));
        return true;
    }
    out.resize(at);
    if (isBlank(bytes)) {
        // A blank field reads as a plain 0 whatever its scale.
        out += '0';
        return true;
    }
    Digits digits;
    const DigitReader reader(bytes, m_length, m_sign, m_dialect);
    const char *problem = nullptr;
    switch (m_kind) {
    case Kind::Zoned:
        problem = reader.zoned(digits);
        break;
    case Kind::Packed:
        problem = reader.packed(digits);
        // The digits must be read before they are compared with the picture, and a reason found by
        // the reader goes before this one.
        problem = problem ? problem : beyondPicture(digits, m_digits);
        break;
    case Kind::UnsignedPacked:
        problem = reader.unsignedPacked(digits);
        problem = problem ? problem : beyondPicture(digits, m_digits);
        break;
    default:
        reader.binary(digits, m_order);
        problem = beyondPicture(digits, maxDigits());
        break;
    }
    if (problem)
        return invalid(bytes, where, problem);
    appendDecimal(out, digits.negative, digits.digit.data(), digits.count, m_scale);
    return true;
}

std::int64_t FieldCodec::decodeIntegerSlowly(const char *bytes, const Location &where) const {
    // Nothing here can stand for null, so bad bytes are refused with refuse() even when the
    // options ask for null. That is why invalid() is not used.
    if (isBlank(bytes))
        return 0;
    Digits digits;
    const DigitReader reader(bytes, m_length, m_sign, m_dialect);
    const char *problem = nullptr;
    if (m_kind == Kind::Zoned)
        problem = reader.zoned(digits);
    else if (m_kind == Kind::Packed || m_kind == Kind::UnsignedPacked) {
        problem = m_kind == Kind::Packed ? reader.packed(digits) : reader.unsignedPacked(digits);
        problem = problem ? problem : beyondPicture(digits, m_digits);
    } else if (m_kind == Kind::Binary) {
        reader.binary(digits, m_order);
        problem = beyondPicture(digits, maxDigits());
    } else
        problem = "not an integer";
    if (problem)
        refuse(bytes, where, problem);
    // The most negative integer has a magnitude one past the most positive.
    const std::uint64_t limit =
        std::uint64_t(std::numeric_limits<std::int64_t>::max()) + digits.negative;
    std::uint64_t magnitude = 0;
    for (int i = 0; i < digits.count; ++i) {
        const unsigned digit = unsigned(digits.digit[size_t(i)] - '0');
        // Tested before multiplying, as the product could wrap. For positive numbers the limit is
        // 9223372036854775807: with 922337203685477580 read so far, a next digit of 7 passes and 8
        // is refused; in a negative number 8 passes too.
        if (magnitude > (limit - digit) / 10)
            refuse(bytes, where, "too large for a 64-bit integer");
        magnitude = magnitude * 10 + digit;
    }
    // An item with decimal places or with Ps on the right is refused even if its value happens to
    // be whole.
    if (m_scale != 0)
        refuse(bytes, where, "not an integer");
    // Negated as an unsigned number, since 2^63 has no positive signed counterpart to negate.
    return static_cast<std::int64_t>(digits.negative ? ~magnitude + 1 : magnitude);
}

bool FieldCodec::decodeFloat(const char *bytes, std::string &out, const Location &where) const {
    const bool single = m_kind == Kind::Float;
    const int length = single ? 4 : 8;
    const FloatFormat format = m_dialect.floatFormat;
    const std::uint64_t bits = readUnsigned(
        bytes, length,
        format == FloatFormat::IeeeLittleEndian ? ByteOrder::LittleEndian : ByteOrder::BigEndian);
    if (format == FloatFormat::IbmHexadecimal) {
        // Hexadecimal floating point has no infinity or NaN, so each pattern is a number and the
        // test for finite values is needed only for IEEE formats.
        if (!single) {
            appendShortestHexadecimal(out, bits);
            return true;
        }
        // The 24 bits of the fraction fit a double exactly, so nothing is rounded before the
        // choice of the shorter text.
        const auto value = static_cast<double>(fromHexadecimalFloat(bits, 24));
        // A single's value fits a float exactly when its exponent allows, and then reads
        // shortest as one.
        if (static_cast<double>(static_cast<float>(value)) == value)
            appendShortest(out, static_cast<float>(value));
        else
            appendShortest(out, value);
        return true;
    }
    if (single) {
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (!std::isfinite(value))
            return invalid(bytes, where, "not a finite number");
        appendShortest(out, value);
    } else {
        const auto value = std::bit_cast<double>(bits);
        if (!std::isfinite(value))
            return invalid(bytes, where, "not a finite number");
        appendShortest(out, value);
    }
    return true;
}

// Writes all of the field's bytes. The result counts the characters replaced by the substitute, so
// numbers, which are written whole or refused, give 0.
int FieldCodec::encode(std::string_view value, char *bytes, const Location &where) const {
    switch (m_kind) {
    case Kind::Text:
        return encodeText(value, bytes, where);
    case Kind::National:
    case Kind::Dbcs:
    case Kind::MixedText:
        return encodeWideText(value, bytes, where);
    case Kind::Float:
    case Kind::Double:
        encodeFloat(value, bytes, where);
        return 0;
    default:
        encodeNumber(value, bytes, where);
        return 0;
    }
}

int FieldCodec::encodeText(std::string_view value, char *bytes, const Location &where) const {
    const qsizetype size = qsizetype(value.size());
    // The quick way for plain ASCII that fits. If it stops part of the way, the general way below
    // writes the whole field again, so the bytes already written do not matter.
    if (!m_justifiedRight && size <= m_length &&
        m_dialect.codePage->encodeAscii(value, bytes, size) == size) {
        std::fill(bytes + size, bytes + m_length, m_dialect.codePage->space());
        return 0;
    }
    // The limit is in characters, since value is UTF-8 and each character takes one byte in this
    // code page: a character of two UTF-8 bytes counts once.
    const qsizetype characters = CodePage::characterCount(value);
    if (characters > m_length && !m_options.cutLongText)
        throw FieldError::writing(
            where,
            QStringLiteral("%1 characters do not fit in %2 bytes").arg(characters).arg(m_length));
    const qsizetype used = std::min<qsizetype>(characters, m_length);
    // Three characters in a right-justified field of 5 bytes start at the third byte, with two
    // spaces before them.
    char *start = m_justifiedRight ? bytes + (m_length - used) : bytes;
    int substituted = 0;
    m_dialect.codePage->encode(value, start, used, m_dialect.substitute, &substituted);
    const char space = m_dialect.codePage->space();
    if (m_justifiedRight)
        std::fill(bytes, start, space);
    else
        std::fill(bytes + used, bytes + m_length, space);
    return substituted;
}

// The digits of decimal text read straight into an integer: at most 19 of them, none past
// the scale but zeros, for a field whose picture has no Ps on the right. Anything else, and
// anything the field cannot hold, takes encodeNumber's general way, which names the fault.
bool FieldCodec::quickEncodeNumber(std::string_view value, char *bytes,
                                   const Location &where) const {
    if (m_scale < 0)
        return false;
    const char *at = value.data();
    const char *const end = at + value.size();
    const bool negative = at != end && *at == '-';
    at += negative;
    std::uint64_t magnitude = 0;
    int digits = 0;
    const char *const integers = at;
    // As unsigned, a character below '0' becomes a large number, so one comparison tests both
    // ends. A long text may wrap magnitude, but digits counts on and the test for 19 below rejects
    // it before the value is used.
    for (; at != end && unsigned(*at - '0') <= 9; ++at, ++digits)
        magnitude = magnitude * 10 + unsigned(*at - '0');
    bool any = at != integers;
    int fraction = 0;
    if (at != end && *at == '.') {
        const char *const fractionStart = ++at;
        for (; at != end && unsigned(*at - '0') <= 9 && fraction < m_scale;
             ++at, ++fraction, ++digits)
            magnitude = magnitude * 10 + unsigned(*at - '0');
        // Digits past the scale may only be zeros. Another digit stops this loop before the end,
        // and encodeNumber() then reports the value as too fine.
        while (at != end && *at == '0')
            ++at;
        any = any || at != fractionStart;
    }
    // The zeros still to be added count too: 19 digits are the most that surely fit 64 bits, as
    // 10^19 - 1 is below 2^64.
    if (at != end || !any || digits + (m_scale - fraction) > 19)
        return false;
    // Brings the number to the field's scale: "12.5" with scale 2 has given 125 and one fraction
    // digit, so it becomes 1250.
    magnitude *= kPowersOfTen[size_t(m_scale - fraction)];
    const bool below = negative && magnitude != 0;
    if (m_kind != Kind::Zoned)
        return quickEncodeMagnitude(below, magnitude, bytes);
    if ((below && m_sign == SignPosition::None) ||
        (m_digits <= 19 && magnitude >= kPowersOfTen[size_t(m_digits)]))
        return false;
    char text[20];
    // encodeDigits() expects zero as no digits at all, not as one '0'; a BLANK WHEN ZERO item is
    // recognised by that.
    const int count =
        magnitude == 0 ? 0 : int(std::to_chars(text, text + sizeof text, magnitude).ptr - text);
    encodeDigits(below, text, count, bytes, where);
    return true;
}

void FieldCodec::encodeNumber(std::string_view value, char *bytes, const Location &where) const {
    if (quickEncodeNumber(value, bytes, where))
        return;
    Decimal decimal;
    if (!parseDecimal(value, decimal))
        throw FieldError::writing(
            where, QStringLiteral("\"%1\" is not a number")
                       .arg(QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()))));
    // The digits that the bytes hold: the value times 10^scale, which must be whole.
    Digits scaled;
    int count = 0;
    const auto push = [&](char digit) {
        // Leading zeros are not kept, so "000123" fits a picture of three digits and the value
        // zero ends with a count of 0.
        if (count == 0 && digit == '0')
            return true;
        if (count >= maxDigits())
            return false;
        scaled.digit[size_t(count++)] = digit;
        return true;
    };
    bool fits = true;
    const auto tooFine = [&] {
        throw FieldError::writing(
            where, QStringLiteral("%1 is finer than the picture's scale")
                       .arg(QString::fromUtf8(value.data(), qsizetype(value.size()))));
    };
    // The first `kept` digits are held; the rest must be zeros.
    const auto keep = [&](std::string_view digits, int kept) {
        for (int i = 0; i < static_cast<int>(digits.size()); ++i) {
            if (i >= kept) {
                if (digits[size_t(i)] != '0')
                    tooFine();
            } else {
                // push() stands first so that it runs even after a digit has failed to fit. The
                // loop goes on to the end, and a value that is also too fine is reported as that.
                fits = push(digits[size_t(i)]) && fits;
            }
        }
    };
    // A negative scale drops that many digits from the right: with -3, "12000" keeps 12, while
    // "12345" is too fine. For "5" the number kept is negative, so all its digits must be zeros.
    keep(decimal.integers, static_cast<int>(decimal.integers.size()) + std::min(m_scale, 0));
    keep(decimal.fraction, m_scale);
    // Fills up to the scale: "1.5" with scale 3 is held as 1500.
    for (int i = static_cast<int>(decimal.fraction.size()); i < m_scale; ++i)
        fits = push('0') && fits;
    const auto text = [&] { return QString::fromUtf8(value.data(), qsizetype(value.size())); };
    if (!fits)
        throw FieldError::writing(
            where, QStringLiteral("%1 has more digits than the picture holds").arg(text()));
    // Without digits the value is zero, so "-0" is accepted by an unsigned item and gets no
    // negative sign.
    const bool negative = decimal.negative && count > 0;
    if (negative && m_sign == SignPosition::None)
        throw FieldError::writing(
            where, QStringLiteral("%1 is negative and the picture is unsigned").arg(text()));
    encodeDigits(negative, scaled.digit.data(), count, bytes, where);
}

void FieldCodec::encodeIntegerSlowly(std::int64_t value, char *bytes, const Location &where) const {
    // An item with a scale, a float or text needs more than the bare digits, so the integer is
    // written as text and takes the same way as a decimal value.
    if (m_scale != 0 || !isNumeric() || m_kind == Kind::Float || m_kind == Kind::Double) {
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        encode(std::string_view(text, size_t(end - text)), bytes, where);
        return;
    }
    const bool negative = value < 0;
    // Inverting and adding one as unsigned also works for the lowest integer, whose magnitude a
    // signed 64-bit number cannot hold.
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    Digits digits;
    const auto end =
        std::to_chars(digits.digit.data(), digits.digit.data() + digits.digit.size(), magnitude)
            .ptr;
    const int count = magnitude == 0 ? 0 : static_cast<int>(end - digits.digit.data());
    if (count > maxDigits())
        throw FieldError::writing(
            where, QStringLiteral("%1 has more digits than the picture holds").arg(value));
    if (negative && m_sign == SignPosition::None)
        throw FieldError::writing(
            where, QStringLiteral("%1 is negative and the picture is unsigned").arg(value));
    encodeDigits(negative, digits.digit.data(), count, bytes, where);
}

// The last step of the encoding paths for numbers. The digits must come without leading zeros,
// with count 0 for zero, and the callers must have checked that they fit the picture; only the
// binary case tests the range again.
void FieldCodec::encodeDigits(bool negative, const char *digits, int count, char *bytes,
                              const Location &where) const {
    auto *out = reinterpret_cast<unsigned char *>(bytes);
    switch (m_kind) {
    case Kind::Zoned: {
        if (m_blankWhenZero && count == 0) {
            // Spaces cover the whole field, the place of a separate sign included.
            std::fill(bytes, bytes + m_length, m_dialect.codePage->space());
            return;
        }
        const bool separate =
            m_sign == SignPosition::LeadingSeparate || m_sign == SignPosition::TrailingSeparate;
        const bool leading =
            m_sign == SignPosition::LeadingSeparate || m_sign == SignPosition::LeadingOverpunch;
        unsigned char *field = out + (m_sign == SignPosition::LeadingSeparate ? 1 : 0);
        const int width = m_length - (separate ? 1 : 0);
        const bool ebcdic = m_dialect.zonedSign == ZonedSign::Ebcdic;
        const bool overpunch = m_dialect.zonedSign == ZonedSign::Overpunch;
        const auto zero = static_cast<unsigned char>(ebcdic      ? 0xF0
                                                     : overpunch ? m_dialect.codePage->zero()
                                                                 : '0');
        // Zeros on the left up to the width; the digits then stand at the right end.
        std::fill(field, field + width - count, zero);
        for (int i = 0; i < count; ++i)
            field[width - count + i] = static_cast<unsigned char>(zero + (digits[i] - '0'));
        if (separate) {
            out[leading ? 0 : m_length - 1] = static_cast<unsigned char>(
                negative ? m_dialect.codePage->minus() : m_dialect.codePage->plus());
        } else if (m_sign != SignPosition::None) {
            // The digit is already in place and gets its sign here: in EBCDIC F3 becomes C3 or D3,
            // in text transfer a letter for either sign, and in ASCII 33 becomes 73 only when
            // negative.
            unsigned char &signed_ = field[leading ? 0 : width - 1];
            if (overpunch)
                signed_ = overpunchLetter(*m_dialect.codePage, signed_ - zero, negative);
            else if (ebcdic)
                signed_ = static_cast<unsigned char>((negative ? 0xD0 : 0xC0) | (signed_ & 0x0F));
            else if (negative)
                signed_ = static_cast<unsigned char>(0x70 + (signed_ - '0'));
        }
        return;
    }
    case Kind::Packed: {
        // Nibbles from the right: the sign, then the digits, then zeros.
        const unsigned sign = m_sign == SignPosition::None ? 0xF : negative ? 0xD : 0xC;
        // The nibbles are added with OR, so the bytes must be cleared first, and the sign put in
        // before the digits.
        std::fill(out, out + m_length, 0);
        out[m_length - 1] = static_cast<unsigned char>(sign);
        for (int i = 0; i < count; ++i) {
            // For 123 in 2 bytes, 3 goes to nibble 2, 2 to nibble 1 and 1 to nibble 0, which gives
            // 12 3C, or 12 3D when negative.
            const int nibble = 2 * m_length - 2 - i; // from the left, the sign's at 2 * length - 1
            const auto digit = static_cast<unsigned char>(digits[count - 1 - i] - '0');
            out[nibble / 2] |= nibble % 2 == 0 ? static_cast<unsigned char>(digit << 4) : digit;
        }
        return;
    }
    case Kind::UnsignedPacked:
        std::fill(out, out + m_length, 0);
        for (int i = 0; i < count; ++i) {
            // Without a sign the last digit takes the last nibble: 1234 in 2 bytes is 12 34.
            const int nibble = 2 * m_length - 1 - i;
            const auto digit = static_cast<unsigned char>(digits[count - 1 - i] - '0');
            out[nibble / 2] |= nibble % 2 == 0 ? static_cast<unsigned char>(digit << 4) : digit;
        }
        return;
    default: {
        std::uint64_t magnitude = 0;
        bool overflow = false;
        for (int i = 0; i < count; ++i) {
            const unsigned digit = unsigned(digits[i] - '0');
            // An item not limited to its picture may come with 20 digits, more than 64 bits can
            // always hold. The flag stays set once raised, so a wrapped magnitude is not mistaken
            // for a small one.
            overflow =
                overflow || magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10;
            magnitude = magnitude * 10 + digit;
        }
        const int bits = 8 * m_length;
        const bool isSigned = m_sign != SignPosition::None;
        // In 2 bytes a signed item holds up to 32767, or 32768 when negative, and an unsigned one
        // 65535. Eight unsigned bytes are a case apart because a shift by 64 is undefined.
        const std::uint64_t limit = isSigned ? (std::uint64_t(1) << (bits - 1)) - (negative ? 0 : 1)
                                    : bits == 64 ? std::numeric_limits<std::uint64_t>::max()
                                                 : (std::uint64_t(1) << bits) - 1;
        if (overflow || magnitude > limit)
            throw FieldError::writing(where,
                                      QStringLiteral("does not fit in %1 bytes").arg(m_length));
        // The low bytes of the negated 64-bit number are its two's complement at the shorter
        // length: -100 in 2 bytes is FF 9C.
        writeUnsigned(negative ? ~magnitude + 1 : magnitude, bytes, m_length, m_order);
        return;
    }
    }
}

void FieldCodec::encodeFloat(std::string_view value, char *bytes, const Location &where) const {
    const bool single = m_kind == Kind::Float;
    const FloatFormat format = m_dialect.floatFormat;
    const char *const end = value.data() + value.size();
    const auto refuseText = [&](const QString &reason) {
        throw FieldError::writing(
            where, reason.arg(QString::fromUtf8(value.data(), qsizetype(value.size()))));
    };
    // A leading plus, which encodeNumber() accepts, is refused here, as from_chars does not read
    // one. Exponents such as 1e5 are accepted here and not there.
    if (value.empty() || value.front() == '+')
        refuseText(QStringLiteral("\"%1\" is not a number"));
    // The whole text as a finite number of the type that will hold it.
    const auto parse = [&](auto number) {
        // The type of the argument chooses the type that is parsed; its value does not matter. The
        // whole text must be used up, so a trailing space is an error.
        const auto parsed = std::from_chars(value.data(), end, number);
        if (parsed.ptr != end ||
            (parsed.ec != std::errc() && parsed.ec != std::errc::result_out_of_range))
            refuseText(QStringLiteral("\"%1\" is not a number"));
        // from_chars reads "inf" and "nan" as numbers, so they reach this test and are refused
        // with the values out of range.
        if (parsed.ec == std::errc::result_out_of_range || !std::isfinite(number))
            refuseText(QStringLiteral("%1 is beyond the range of the format"));
        return number;
    };
    std::uint64_t bits = 0;
    if (format == FloatFormat::IbmHexadecimal && !single) {
        // Read as a long double, which holds more digits than the 56 bits of the fraction.
        if (!toHexadecimalFloat(parse(0.0L), 56, bits))
            refuseText(QStringLiteral("%1 is beyond the range of hexadecimal floating point"));
    } else if (format == FloatFormat::IbmHexadecimal || !single) {
        // A hexadecimal single goes through a double because its range, to about 16^63, is far
        // wider than a float's.
        double number = parse(0.0);
        // A single that is exactly a float reads as the float's shortest text, which as a
        // double would name a neighbour of it.
        if (single && isShortestFloat(value))
            number = static_cast<double>(parseFloat(value));
        if (format == FloatFormat::IbmHexadecimal) {
            if (!toHexadecimalFloat(number, single ? 24 : 56, bits))
                refuseText(QStringLiteral("%1 is beyond the range of hexadecimal floating point"));
        } else {
            bits = std::bit_cast<std::uint64_t>(number);
        }
    } else {
        // Parsed straight as a float, so the decimal text is rounded once; by way of a double it
        // would be rounded twice and could end on a neighbour.
        bits = std::bit_cast<std::uint32_t>(parse(0.0f));
    }
    // The byte order has to be chosen exactly as decodeFloat() chooses it; hexadecimal numbers are
    // big-endian.
    writeUnsigned(bits, bytes, single ? 4 : 8,
                  format == FloatFormat::IeeeLittleEndian ? ByteOrder::LittleEndian
                                                          : ByteOrder::BigEndian);
}

} // namespace copybook
