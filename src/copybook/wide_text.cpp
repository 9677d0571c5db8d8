// SPDX-License-Identifier: MIT
// Text beyond single bytes: national (UTF-16 big-endian), double-byte characters of a code
// page, and mixed text that shifts between single and double bytes. Slower than the single-
// byte text of the other items, it never cuts a character in two.
#include "copybook/field_codec.h"

#include <QStringView>

#include <algorithm>

namespace copybook {

namespace {

constexpr char kShiftOut = '\x0E';
constexpr char kShiftIn = '\x0F';
constexpr std::string_view kNationalBlank("\x00\x20", 2);
constexpr std::string_view kDoubleByteBlank("\x40\x40", 2);

// UTF-8 text of UTF-16 big-endian; false for a surrogate that is not half of a pair.
bool appendNational(std::string_view bytes, std::string &out) {
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) << 8 |
                                        static_cast<unsigned char>(bytes[2 * i + 1]));
    for (size_t i = 0; i < text.size(); ++i) {
        const bool pair = i + 1 < text.size() && QChar::isHighSurrogate(text[i]) &&
                          QChar::isLowSurrogate(text[i + 1]);
        if (pair)
            ++i;
        else if (QChar::isSurrogate(text[i]))
            return false;
    }
    out += QStringView(text).toUtf8().toStdString();
    return true;
}

std::string nationalOf(std::string_view utf8) {
    std::string bytes;
    for (const char16_t unit : CodePage::utf16(utf8)) {
        bytes += static_cast<char>(unit >> 8);
        bytes += static_cast<char>(unit & 0xFF);
    }
    return bytes;
}

// The UTF-8 text without its last character.
std::string_view withoutLastCharacter(std::string_view utf8) {
    size_t end = utf8.size();
    while (end > 0 && (static_cast<unsigned char>(utf8[end - 1]) & 0xC0) == 0x80)
        --end;
    return utf8.substr(0, end > 0 ? end - 1 : 0);
}

} // namespace

std::string FieldCodec::blank() const {
    if (m_kind == Kind::National)
        return std::string(kNationalBlank);
    if (m_kind == Kind::Dbcs)
        return std::string(kDoubleByteBlank);
    return std::string(1, m_dialect.codePage->space());
}

bool FieldCodec::decodeWideText(const char *bytes, std::string &out, const Location &where) const {
    const CodePage &page = *m_dialect.codePage;
    std::string_view text(bytes, size_t(m_length));
    if (m_kind == Kind::MixedText && text.find(kShiftOut) == std::string_view::npos)
        return decodeText(bytes, out, where);
    if (m_kind == Kind::Dbcs && !page.hasDoubleBytes())
        return invalid(
            bytes, where,
            qPrintable(
                QStringLiteral("code page %1 has no double-byte characters").arg(page.name())));
    // Mixed text ends in single bytes, as it would not write back otherwise; so the blanks
    // that pad it are single bytes.
    const size_t shiftIn = text.rfind(kShiftIn);
    if (m_kind == Kind::MixedText &&
        (shiftIn == std::string_view::npos || text.rfind(kShiftOut) > shiftIn))
        return invalid(bytes, where, "a shift-out without its shift-in");
    const std::string pad = blank();
    const std::string_view lowValue("\0\0", pad.size());
    const auto padded = [&](std::string_view unit) {
        return unit == pad || (m_options.trimLowValues && unit == lowValue);
    };
    if (!m_options.keepTrailingBlanks) {
        const size_t unit = pad.size();
        if (m_justifiedRight)
            while (text.size() >= unit && padded(text.substr(0, unit)))
                text.remove_prefix(unit);
        else
            while (text.size() >= unit && padded(text.substr(text.size() - unit)))
                text.remove_suffix(unit);
    }
    const size_t at = out.size();
    const bool read = m_kind == Kind::National ? appendNational(text, out)
                      : m_kind == Kind::Dbcs   ? page.appendDoubleByteUtf8(text, out)
                                               : page.appendMixedUtf8(text, out);
    if (read)
        return true;
    out.resize(at);
    return invalid(
        bytes, where,
        m_kind == Kind::National ? "not UTF-16 text"
        : m_kind == Kind::Dbcs
            ? qPrintable(
                  QStringLiteral("not double-byte characters of code page %1").arg(page.name()))
            : qPrintable(QStringLiteral("not mixed text of code page %1").arg(page.name())));
}

std::string FieldCodec::encodeWide(std::string_view value, int *substituted,
                                   const Location &where) const {
    const CodePage &page = *m_dialect.codePage;
    if (m_kind == Kind::National)
        return nationalOf(value);
    if (m_kind == Kind::MixedText)
        return page.encodeMixed(value, substituted);
    if (!page.hasDoubleBytes() && !value.empty())
        throw FieldError::writing(
            where, QStringLiteral("code page %1 has no double-byte characters").arg(page.name()));
    std::string bytes;
    QString missing;
    if (!page.encodeDoubleBytes(value, bytes, &missing))
        throw FieldError::writing(where, QStringLiteral("'%1' has no double-byte form in code "
                                                        "page %2")
                                             .arg(missing, page.name()));
    return bytes;
}

int FieldCodec::encodeWideText(std::string_view value, char *bytes, const Location &where) const {
    const qsizetype size = qsizetype(value.size());
    if (m_kind == Kind::MixedText && !m_justifiedRight && size <= m_length &&
        m_dialect.codePage->encodeAscii(value, bytes, size) == size) {
        std::fill(bytes + size, bytes + m_length, m_dialect.codePage->space());
        return 0;
    }
    int substituted = 0;
    std::string encoded = encodeWide(value, &substituted, where);
    if (qsizetype(encoded.size()) > m_length && !m_options.cutLongText) {
        const QString what = m_kind == Kind::MixedText
                                 ? QStringLiteral("%1 bytes, shift-out and shift-in included,")
                                 : QStringLiteral("%1 bytes of characters");
        throw FieldError::writing(
            where,
            (what + QStringLiteral(" do not fit in %2 bytes")).arg(encoded.size()).arg(m_length));
    }
    // Whole characters, as many as fit with their shift pair.
    for (std::string_view kept = value; qsizetype(encoded.size()) > m_length;) {
        kept = withoutLastCharacter(kept);
        substituted = 0;
        encoded = encodeWide(kept, &substituted, where);
    }
    const std::string pad = blank();
    const size_t room = size_t(m_length) - encoded.size();
    char *const start = m_justifiedRight ? bytes + room : bytes;
    std::copy(encoded.begin(), encoded.end(), start);
    char *const padding = m_justifiedRight ? bytes : bytes + encoded.size();
    for (size_t i = 0; i < room; ++i)
        padding[i] = pad[i % pad.size()];
    return substituted;
}

} // namespace copybook
