// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Single-byte code pages for record text, built once from ICU (through QStringDecoder and
// QStringEncoder) into lookup tables, so that converting a byte is one lookup.
//
//     const copybook::CodePage *page = copybook::CodePage::find(u"1140");
//     std::string utf8;
//     page->appendUtf8(bytes, utf8);                    // bytes -> UTF-8
//     int lost = page->encode(u"Zoë €", out, capacity, page->substitute());
//
// Every code page holds its 256 bytes as ICU decodes them. Encoding maps back only the
// characters that ICU maps back to the same byte; any other character is written as the
// substitution byte the caller gives, and counted.
namespace copybook {

class CodePage {
public:
    // "037", "IBM037", "cp037", "ibm-037", "1140", "1047", "ascii", "latin1", "ISO-8859-1"...
    // case-insensitively; nullptr for a name that is not one of the supported code pages.
    static const CodePage *find(QStringView name);
    // The code pages by their short names, "037" first, for a command line's help.
    // Each is built on its first use; find() builds one.
    static QStringList names();
    static const CodePage &ibm037();
    static const CodePage &ascii();
    static const CodePage &latin1();

    // The short name ("037", "ascii") and the name ICU knows it by ("IBM037", "US-ASCII").
    const QString &name() const { return m_name; }
    const QString &icuName() const { return m_icuName; }
    // The language a page of double-byte characters serves ("Japanese, katakana"); empty for
    // a single-byte page.
    const QString &language() const { return m_language; }
    // Whether it has double-byte characters: an EBCDIC page of East Asia, whose text items
    // mix single bytes with double-byte characters between X'0E' and X'0F'.
    bool hasDoubleBytes() const { return !m_language.isEmpty(); }

    char16_t toUnicode(unsigned char byte) const { return m_toUnicode[byte]; }
    // Whether the byte has a character here; ICU decodes one that has none as U+FFFD.
    bool defines(unsigned char byte) const { return m_toUnicode[byte] != u'\uFFFD'; }
    // Whether every byte has a character, as in the EBCDIC pages and latin1.
    bool definesEveryByte() const { return m_definesEveryByte; }
    // The UTF-8 form of one byte's character.
    std::string_view utf8(unsigned char byte) const {
        return {m_utf8[byte].bytes.data(), m_utf8[byte].size};
    }
    void appendUtf8(std::string_view bytes, std::string &out) const;
    QString toQString(std::string_view bytes) const;

    // The byte of a character, or -1 when the code page does not hold it.
    int fromUnicode(char32_t character) const {
        if (character < m_fromLatin1.size())
            return m_fromLatin1[character];
        return fromOther(character);
    }
    // The bytes of the space character and of the digit 0, and ICU's substitution byte.
    char space() const { return m_space; }
    char zero() const { return m_zero; }
    char plus() const { return m_plus; }
    char minus() const { return m_minus; }
    char substitute() const { return m_substitute; }
    // Whether its digits are F0-F9, as in every EBCDIC code page.
    bool isEbcdic() const { return m_zero == '\xF0'; }

    // Writes the first characters (code points) of the text, at most capacity of them; a
    // character the code page lacks, or a lone surrogate, becomes substitute. Returns the
    // bytes written; adds the characters substituted to *substituted when it is given.
    qsizetype encode(QStringView text, char *out, qsizetype capacity, char substitute,
                     int *substituted = nullptr) const;
    // The same for UTF-8 text; a byte that is not part of well-formed UTF-8 is one character.
    qsizetype encode(std::string_view utf8, char *out, qsizetype capacity, char substitute,
                     int *substituted = nullptr) const;
    // The UTF-16 of UTF-8 text, a byte order mark kept; a byte that is not part of
    // well-formed UTF-8 is U+FFFD.
    static std::u16string utf16(std::string_view utf8);
    // The characters (code points) of UTF-8 text, as encode counts them.
    static qsizetype characterCount(std::string_view utf8);
    // Writes the leading ASCII characters of UTF-8 text that the code page holds, at most
    // capacity of them, one lookup each; returns how many. The common case of encode.
    qsizetype encodeAscii(std::string_view utf8, char *out, qsizetype capacity) const {
        const qsizetype count = std::min(qsizetype(utf8.size()), capacity);
        for (qsizetype i = 0; i < count; ++i) {
            const auto character = static_cast<unsigned char>(utf8[size_t(i)]);
            const std::int16_t byte = character < 0x80 ? m_fromLatin1[character] : -1;
            if (byte < 0)
                return i;
            out[i] = static_cast<char>(byte);
        }
        return count;
    }

    // Through ICU's converter, for the pages with double bytes. Mixed text: appends the UTF-8
    // text of single bytes and, between shift-out and shift-in, double bytes; false when a
    // byte or a pair is not a character.
    bool appendMixedUtf8(std::string_view bytes, std::string &out) const;
    // Double-byte characters alone, with no shift bytes, as DISPLAY-1 holds them.
    bool appendDoubleByteUtf8(std::string_view bytes, std::string &out) const;
    // The mixed text of UTF-8 text, shift pairs included and ending in single bytes; a
    // character the page lacks is ICU's substitution, counted in *substituted.
    std::string encodeMixed(std::string_view utf8, int *substituted = nullptr) const;
    // Appends the double bytes of UTF-8 text; false, naming the first character that has no
    // double-byte form in *missing, when one has none.
    bool encodeDoubleBytes(std::string_view utf8, std::string &out, QString *missing) const;

    CodePage(QString name, QString icuName, QString language = {});

private:
    struct Utf8 {
        std::array<char, 3> bytes;
        unsigned char size;
    };
    int fromOther(char32_t character) const;
    void setByte(unsigned char byte, char16_t character, QByteArrayView utf8, bool mapsBack);

    QString m_name;
    QString m_icuName;
    QString m_language;
    char m_space = ' ';
    char m_zero = '0';
    char m_plus = '+';
    char m_minus = '-';
    char m_substitute = '?';
    bool m_definesEveryByte = true;
    std::array<char16_t, 256> m_toUnicode{};
    std::array<Utf8, 256> m_utf8{};
    std::array<std::int16_t, 256> m_fromLatin1{};
    // The characters past U+00FF that the code page holds, sorted by character.
    std::vector<std::pair<char32_t, unsigned char>> m_fromOther;
};

} // namespace copybook
