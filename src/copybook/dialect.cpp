// SPDX-License-Identifier: MIT
#include "copybook/dialect.h"

#include <QStringList>

#include <cstdint>

namespace copybook {

namespace {

// The words of a description, each spelled once: description() writes these constants and
// fromDescription() compares with them, so a spelling changed here changes both, and text written
// with the old one is refused.
constexpr QLatin1StringView kIbm("ibm");
constexpr QLatin1StringView kGnuCobol("gnucobol");
constexpr QLatin1StringView kTwoFourEight("2-4-8");
constexpr QLatin1StringView kOneTwoFourEight("1-2-4-8");
constexpr QLatin1StringView kBig("big");
constexpr QLatin1StringView kLittle("little");

// Gives back an empty optional so that a caller can report and leave in one statement; error may
// be null when no reason is wanted.
std::optional<Dialect> refuse(QString *error, const QString &reason) {
    if (error)
        *error = reason;
    return std::nullopt;
}

} // namespace

QStringList compilerNames() {
    return {kIbm, kGnuCobol};
}

std::optional<Compiler> compilerNamed(QStringView name) {
    // Case is ignored here only. The sizes, the byte orders and the first word of a description
    // must match exactly, so "IBM" names a compiler here but is refused by fromDescription().
    if (name.compare(kIbm, Qt::CaseInsensitive) == 0)
        return Compiler::Ibm;
    if (name.compare(kGnuCobol, Qt::CaseInsensitive) == 0)
        return Compiler::GnuCobol;
    return std::nullopt;
}

std::optional<BinarySizes> binarySizesNamed(QStringView name) {
    if (name == kTwoFourEight)
        return BinarySizes::TwoFourEight;
    if (name == kOneTwoFourEight)
        return BinarySizes::OneTwoFourEight;
    return std::nullopt;
}

std::optional<ByteOrder> byteOrderNamed(QStringView name) {
    if (name == kBig)
        return ByteOrder::BigEndian;
    if (name == kLittle)
        return ByteOrder::LittleEndian;
    return std::nullopt;
}

Dialect Dialect::ibm(const CodePage &codePage) {
    // The member initialisers already describe this compiler, so the sizes, byte orders and float
    // format are left as they are; a changed default in the struct changes this dialect too.
    Dialect dialect;
    // Only the address is kept, so the code page must outlive the dialect and its copies.
    dialect.codePage = &codePage;
    dialect.zonedSign = codePage.isEbcdic() ? ZonedSign::Ebcdic : ZonedSign::Overpunch;
    dialect.substitute = codePage.substitute();
    return dialect;
}

Dialect Dialect::gnucobol(const CodePage &codePage) {
    Dialect dialect;
    dialect.compiler = Compiler::GnuCobol;
    dialect.binarySizes = BinarySizes::OneTwoFourEight;
    dialect.codePage = &codePage;
    dialect.zonedSign = ZonedSign::Ascii;
    // binaryOrder stays at its big-endian default, so the two orders differ here until
    // setBinaryOrder() makes them one.
    dialect.nativeBinaryOrder = ByteOrder::LittleEndian;
    dialect.floatFormat = FloatFormat::IeeeLittleEndian;
    dialect.substitute = codePage.substitute();
    return dialect;
}

Dialect Dialect::of(Compiler compiler, const CodePage &codePage) {
    return compiler == Compiler::GnuCobol ? gnucobol(codePage) : ibm(codePage);
}

const CodePage &Dialect::usualCodePage(Compiler compiler) {
    return compiler == Compiler::GnuCobol ? CodePage::latin1() : CodePage::ibm037();
}

std::optional<Dialect> Dialect::chosen(Compiler compiler, QStringView codePage, bool fullBinary,
                                       std::optional<BinarySizes> sizes) {
    const CodePage *page = codePage.isEmpty() ? &usualCodePage(compiler) : CodePage::find(codePage);
    if (!page)
        return std::nullopt;
    // The compiler's defaults come first and the user's choices over them; the other way round,
    // of() would overwrite the choices.
    Dialect dialect = of(compiler, *page);
    dialect.binaryLimitedToPicture = !fullBinary;
    if (sizes)
        dialect.binarySizes = *sizes;
    return dialect;
}

int Dialect::binaryLength(bool native, int storedDigits) const {
    // GnuCOBOL gives a COMP-5 of one or two digits one byte whatever its binary sizes.
    const bool oneByte =
        binarySizes == BinarySizes::OneTwoFourEight || (compiler == Compiler::GnuCobol && native);
    // With sizes 2-4-8 under GnuCOBOL, two digits take 1 byte when native and 2 otherwise; five
    // digits take 4 bytes and ten take 8 in either case.
    if (storedDigits <= 2 && oneByte)
        return 1;
    return storedDigits <= 4 ? 2 : storedDigits <= 9 ? 4 : 8;
}

int Dialect::byteBinaryLength(int storedDigits) {
    std::uint64_t largest = 0; // 10^digits - 1; a binary item has at most 18 digits
    // Stops at 19 nines, the most that 64 bits hold. Four digits give 9999, which needs 2 bytes;
    // five give 99999, past 65535, which needs 3. The limit of 8 bytes below also keeps the shift
    // under 64.
    for (int i = 0; i < storedDigits && i < 19; ++i)
        largest = largest * 10 + 9;
    int bytes = 1;
    while (bytes < 8 && largest >> (8 * bytes) != 0)
        ++bytes;
    return bytes;
}

// Compares with a fresh dialect of the same compiler in its usual code page and writes only the
// differences. Code pages are compared by address. The zoned sign and the substitute get no word,
// as fromDescription() derives them from the compiler and the code page.
QString Dialect::description() const {
    const Dialect base = of(compiler, usualCodePage(compiler));
    QStringList words{compiler == Compiler::GnuCobol ? kGnuCobol : kIbm};
    if (codePage != base.codePage)
        words << QStringLiteral("codepage=") + codePage->name();
    if (binarySizes != base.binarySizes)
        words << QStringLiteral("binary-size=") +
                     (binarySizes == BinarySizes::TwoFourEight ? kTwoFourEight : kOneTwoFourEight);
    if (!binaryLimitedToPicture)
        words << QStringLiteral("binary=full");
    // One word sets both orders, so it is written only when they agree. GnuCOBOL set to big-endian
    // throughout gives binary-order=big, because its native order is little-endian by default.
    if (binaryOrder == nativeBinaryOrder &&
        (binaryOrder != base.binaryOrder || nativeBinaryOrder != base.nativeBinaryOrder))
        words << QStringLiteral("binary-order=") +
                     (binaryOrder == ByteOrder::BigEndian ? kBig : kLittle);
    return words.join(u' ');
}

std::optional<Dialect> Dialect::fromDescription(QStringView text, QString *error) {
    const QList<QStringView> words = text.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty() || (words.front() != kIbm && words.front() != kGnuCobol))
        return refuse(
            error,
            QStringLiteral("a dialect starts with ibm or gnucobol, not '%1'").arg(text.toString()));
    Dialect dialect = words.front() == kIbm ? ibm() : gnucobol();
    for (const QStringView word : words.sliced(1)) {
        const qsizetype equals = word.indexOf(u'=');
        // Without an equals sign the index is -1, for which left() returns the whole word; the
        // value is then empty.
        const QStringView key = word.left(equals);
        const QStringView value = equals < 0 ? QStringView() : word.sliced(equals + 1);
        if (key == u"codepage" && CodePage::find(value)) {
            // Takes over only what depends on the code page. Replacing the whole dialect would
            // lose a binary-size or binary-order word that came earlier, so the words may come in
            // any order.
            const Dialect base = of(dialect.compiler, *CodePage::find(value));
            dialect.codePage = base.codePage;
            dialect.zonedSign = base.zonedSign;
            dialect.substitute = base.substitute;
        } else if (key == u"binary-size" && binarySizesNamed(value)) {
            dialect.binarySizes = *binarySizesNamed(value);
        } else if (key == u"binary-order" && byteOrderNamed(value)) {
            dialect.setBinaryOrder(*byteOrderNamed(value));
        } else if (key == u"binary" && (value == u"full" || value == u"picture")) {
            dialect.binaryLimitedToPicture = value == u"picture";
        } else {
            return refuse(error, QStringLiteral("'%1' is not a part of a dialect: codepage=NAME, "
                                                "binary-size=2-4-8 or 1-2-4-8, binary=full, "
                                                "binary-order=big or little")
                                     .arg(word.toString()));
        }
    }
    return dialect;
}

} // namespace copybook
