#pragma once

#include "copybook/codepage.h"
#include "copybook/layout.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <exception>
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
// Numbers are decimal text: an optional "-", digits, and a "." only before a fraction that
// is not zero ("-123.45", "0.07", "12"); floating point in the shortest text that reads back
// as the same value. Text is UTF-8. Neither direction allocates beyond the caller's string.
// Errors are FieldError, naming the occurrence, its offset and its bytes (reading) or its
// picture (writing).
namespace copybook {

// How a zoned decimal number carries its sign in the zone of a digit.
enum class ZonedSign {
    Ebcdic, // zone C positive, D negative, F unsigned; digits F0-F9
    Ascii,  // digits 0x30-0x39; a negative digit is 0x70 + the digit, as GnuCOBOL writes it
};

enum class ByteOrder { BigEndian, LittleEndian };

enum class FloatFormat {
    IbmHexadecimal, // System/360 hexadecimal floating point, big-endian
    IeeeBigEndian,
    IeeeLittleEndian,
};

// How a compiler and a platform hold values: the code page of text and zoned digits, the sign
// convention, and the byte orders.
struct Dialect {
    const CodePage *codePage = &CodePage::ibm037();
    ZonedSign zonedSign = ZonedSign::Ebcdic;
    ByteOrder nativeBinaryOrder = ByteOrder::BigEndian; // COMP-5
    FloatFormat floatFormat = FloatFormat::IbmHexadecimal;
    // COMP, COMP-4 and BINARY hold only the digits of their picture; when false they hold
    // their whole binary range, as COMP-5 does (a compiler's binary truncation turned off).
    bool binaryLimitedToPicture = true;
    // Written for a character that the code page lacks.
    char substitute = CodePage::ibm037().substitute();

    // The mainframe: EBCDIC, big-endian throughout, hexadecimal floating point.
    static Dialect ibm(const CodePage &codePage = CodePage::ibm037());
    // GnuCOBOL on a little-endian PC: ASCII zoned signs, little-endian COMP-5, IEEE floats.
    static Dialect gnucobol(const CodePage &codePage = CodePage::latin1());
};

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

// One occurrence of an item in a record, to name it in an error.
struct Location {
    const Record &record;
    int item;
    int offset; // from the start of the record
    std::span<const int> subscripts = {};

    // "GROUP.TABLE(2).FIELD": its path below the record.
    QString name() const;
};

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
    std::int64_t decodeInteger(const char *bytes, const Location &where) const;
    void encodeInteger(std::int64_t value, char *bytes, const Location &where) const;

private:
    enum class Kind : unsigned char { Text, Zoned, Binary, Packed, Float, Double };

    // The most digits a value may have: the picture's, or a binary item's whole range.
    int maxDigits() const;

    bool decodeNumber(const char *bytes, std::string &out, const Location &where) const;
    void decodeText(const char *bytes, std::string &out) const;
    int encodeText(std::string_view value, char *bytes, const Location &where) const;
    void encodeNumber(std::string_view value, char *bytes, const Location &where) const;
    void encodeDigits(bool negative, const char *digits, int count, char *bytes,
                      const Location &where) const;
    void encodeFloat(std::string_view value, char *bytes, const Location &where) const;
    bool decodeFloat(const char *bytes, std::string &out, const Location &where) const;
    [[noreturn]] void refuse(const char *bytes, const Location &where, const char *reason) const;
    bool invalid(const char *bytes, const Location &where, const char *reason) const;
    bool isBlank(const char *bytes) const;
    bool quickInteger(const char *bytes, std::int64_t &value) const;
    bool quickEncodeInteger(std::int64_t value, char *bytes) const;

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

} // namespace copybook
