// SPDX-License-Identifier: MIT
#pragma once

#include "copybook/codepage.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// How a compiler and a platform lay out and hold values: the sizes of binary items, the code
// page of text and zoned digits, the zoned sign convention, the byte orders and the float
// format. The reader lays out with it, the codecs read and write with it.
namespace copybook {

enum class Compiler { Ibm, GnuCobol };
// "ibm" and "gnucobol", as the tools name the compilers.
QStringList compilerNames();
// The compiler that one of compilerNames() names, whatever its case.
std::optional<Compiler> compilerNamed(QStringView name);

// How many bytes a binary item of n digits takes.
enum class BinarySizes {
    TwoFourEight,    // 1-4 digits 2 bytes, 5-9 4, 10-18 8: IBM's, GnuCOBOL's -fbinary-size=2-4-8
    OneTwoFourEight, // 1-2 digits 1 byte, then as above: GnuCOBOL's default
};
// The sizes that "2-4-8" or "1-2-4-8" name, as GnuCOBOL's -fbinary-size names them.
std::optional<BinarySizes> binarySizesNamed(QStringView name);

// How a zoned decimal number carries its sign in the zone of a digit.
enum class ZonedSign {
    Ebcdic, // zone C positive, D negative, F unsigned; digits F0-F9
    Ascii,  // digits 0x30-0x39; a negative digit is 0x70 + the digit, as GnuCOBOL writes it
    // A mainframe's file transferred as text: the code page's digits, and in the sign's place
    // a letter, { and A-I positive, } and J-R negative; a plain digit there is positive.
    Overpunch,
};

// One byte, so that the dialect each field's codec holds stays small.
enum class ByteOrder : std::uint8_t { BigEndian, LittleEndian };
// The order that "big" or "little" names.
std::optional<ByteOrder> byteOrderNamed(QStringView name);

enum class FloatFormat {
    IbmHexadecimal, // System/360 hexadecimal floating point, big-endian
    IeeeBigEndian,
    IeeeLittleEndian,
};

struct Dialect {
    Compiler compiler = Compiler::Ibm;
    BinarySizes binarySizes = BinarySizes::TwoFourEight;
    const CodePage *codePage = &CodePage::ibm037();
    ZonedSign zonedSign = ZonedSign::Ebcdic;
    ByteOrder binaryOrder = ByteOrder::BigEndian; // COMP, COMP-4, BINARY, COMP-X
    // COMP-5, BINARY-CHAR to BINARY-DOUBLE, POINTER and INDEX
    ByteOrder nativeBinaryOrder = ByteOrder::BigEndian;
    FloatFormat floatFormat = FloatFormat::IbmHexadecimal;
    // COMP, COMP-4 and BINARY hold only the digits of their picture; when false they hold
    // their whole binary range, as COMP-5 does (a compiler's binary truncation turned off).
    bool binaryLimitedToPicture = true;
    // Written for a character that the code page lacks.
    char substitute = CodePage::ibm037().substitute();

    // The mainframe: EBCDIC (037 unless given), big-endian throughout, hexadecimal floating
    // point, binary items of 2, 4 or 8 bytes. In a code page that is not EBCDIC, the file was
    // transferred as text, and its zoned numbers are overpunched.
    static Dialect ibm(const CodePage &codePage = CodePage::ibm037());
    // GnuCOBOL 3.1 with its defaults on a little-endian PC: latin1 unless given, ASCII zoned
    // signs, big-endian COMP, little-endian COMP-5, IEEE floats, binary items of 1, 2, 4 or
    // 8 bytes, pointers of 8.
    static Dialect gnucobol(const CodePage &codePage = CodePage::latin1());
    // The compiler's dialect, ibm() or gnucobol(), in the code page.
    static Dialect of(Compiler compiler, const CodePage &codePage);
    // The code page that the compiler's programs run with unless told: 037 for IBM's,
    // latin1 for GnuCOBOL's.
    static const CodePage &usualCodePage(Compiler compiler);
    // The dialect of a user's choices, as every tool takes them: the compiler's, in the code
    // page named (none: its usual one), COMP holding its whole binary range or its picture's
    // digits, binary items of the sizes given or the compiler's own. nullopt for a code page
    // that is not known.
    static std::optional<Dialect> chosen(Compiler compiler, QStringView codePage, bool fullBinary,
                                         std::optional<BinarySizes> sizes = std::nullopt);

    // The bytes of a pointer: a 31-bit mainframe's 4, a 64-bit PC's 8.
    int pointerLength() const { return compiler == Compiler::GnuCobol ? 8 : 4; }
    // The bytes of a binary item whose picture stores that many digits; native for COMP-5.
    int binaryLength(bool native, int storedDigits) const;
    // The bytes of a COMP-X item of a numeric picture: the fewest that hold its digits
    // unsigned, whether signed or not, as GnuCOBOL lays it out.
    static int byteBinaryLength(int storedDigits);
    // Every binary item in that byte order, as a file from a compiler that writes them so.
    void setBinaryOrder(ByteOrder order) { binaryOrder = nativeBinaryOrder = order; }

    // "ibm codepage=037 binary=full": the compiler, then what differs from its defaults, as
    // a program publishes the dialect of the records it writes.
    QString description() const;
    // The dialect a description names; nullopt, with the reason in *error, for a word that
    // is not one of them.
    static std::optional<Dialect> fromDescription(QStringView text, QString *error = nullptr);
};

} // namespace copybook
