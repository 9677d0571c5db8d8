// SPDX-License-Identifier: MIT
#include "copybook/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>

namespace copybook {

namespace {

struct Known {
    const char *name;
    const char *icuName;
    const char *language = nullptr; // for the pages of double-byte characters
};

// The short name first: it is the one names() lists.
// The EBCDIC pages of each country, their euro forms 1140-1149, then the PC's.
constexpr Known kKnown[] = {
    {"037", "IBM037"},
    {"273", "IBM273"},
    {"277", "IBM277"},
    {"278", "IBM278"},
    {"280", "IBM280"},
    {"284", "IBM284"},
    {"285", "IBM285"},
    {"297", "IBM297"},
    {"500", "IBM500"},
    {"871", "IBM871"},
    {"875", "IBM875"},
    {"1025", "IBM1025"},
    {"1026", "IBM1026"},
    {"1047", "IBM1047"},
    {"1140", "IBM01140"},
    {"1141", "IBM01141"},
    {"1142", "IBM01142"},
    {"1143", "IBM01143"},
    {"1144", "IBM01144"},
    {"1145", "IBM01145"},
    {"1146", "IBM01146"},
    {"1147", "IBM01147"},
    {"1148", "IBM01148"},
    {"1149", "IBM01149"},
    {"ascii", "US-ASCII"},
    {"latin1", "ISO-8859-1"},
    // The EBCDIC pages of East Asia, with double-byte characters between shift-out and shift-in.
    {"930", "ibm-930_P120-1999", "Japanese, katakana"},
    {"939", "ibm-939_P120-1999", "Japanese, Latin"},
    {"1390", "ibm-1390_P110-2003", "Japanese, katakana, with the euro"},
    {"1399", "ibm-1399_P110-2003", "Japanese, Latin, with the euro"},
    {"933", "ibm-933_P110-1995", "Korean"},
    {"1364", "ibm-1364_P110-2007", "Korean, with the euro"},
    {"935", "ibm-935_P110-1999", "Simplified Chinese"},
    {"1388", "ibm-1388_P103-2001", "Simplified Chinese, GBK"},
    {"937", "ibm-937_P110-1999", "Traditional Chinese"},
    {"1371", "ibm-1371_P100-1999", "Traditional Chinese, with the euro"},
};

constexpr size_t kPageCount = std::size(kKnown);

// Each code page is built the first time it is asked for: a program that uses one pays for
// one, and nothing is built before a record is converted.
const CodePage &pageAt(size_t index) {
    static std::array<std::once_flag, kPageCount> built;
    static std::array<std::unique_ptr<CodePage>, kPageCount> pages;
    std::call_once(built[index], [index] {
        const Known &known = kKnown[index];
        pages[index] = std::make_unique<CodePage>(
            QString::fromLatin1(known.name), QString::fromLatin1(known.icuName),
            known.language ? QString::fromLatin1(known.language) : QString());
    });
    return *pages[index];
}

// "IBM01140", "ibm-1140", "cp1140", "CCSID1140" all name code page 1140.
QString shortName(QStringView name) {
    QString lower = name.toString().toLower().remove(u'-').remove(u'_');
    for (const QStringView prefix : {u"ibm", u"cp", u"ccsid"}) {
        if (lower.startsWith(prefix)) {
            lower.remove(0, prefix.size());
            break;
        }
    }
    bool numeric = !lower.isEmpty();
    for (const QChar c : lower)
        numeric = numeric && c.isDigit();
    if (numeric) {
        while (lower.size() > 3 && lower.startsWith(u'0'))
            lower.remove(0, 1);
        while (lower.size() < 3)
            lower.prepend(u'0');
        return lower;
    }
    if (lower == u"usascii" || lower == u"ascii")
        return QStringLiteral("ascii");
    if (lower == u"latin1" || lower == u"iso88591" || lower == u"l1")
        return QStringLiteral("latin1");
    return lower;
}

// The number of bytes a UTF-8 sequence starting with this byte should have; 0 for a byte
// that cannot start one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The next code point of UTF-8 text, or U+FFFD for one byte that is not well-formed UTF-8.
char32_t nextCodePoint(const unsigned char *&at, const unsigned char *end) {
    const unsigned char lead = *at++;
    const int length = sequenceLength(lead);
    if (length == 1)
        return lead;
    if (length == 0 || end - at < length - 1)
        return 0xFFFD;
    char32_t code = lead & (0x7F >> length);
    for (int i = 0; i < length - 1; ++i) {
        if ((at[i] & 0xC0) != 0x80)
            return 0xFFFD;
        code = code << 6 | (at[i] & 0x3F);
    }
    // Overlong forms and surrogates are not well-formed.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0xFFFD;
    at += length - 1;
    return code;
}

} // namespace

CodePage::CodePage(QString name, QString icuName, QString language)
    : m_name(std::move(name)), m_icuName(std::move(icuName)), m_language(std::move(language)) {
    const QByteArray icu = m_icuName.toLatin1();
    QStringDecoder decoder(icu.constData());
    QStringEncoder encoder(icu.constData());
    m_fromLatin1.fill(-1);
    std::array<char, 256> bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes[size_t(byte)] = static_cast<char>(byte);
    // One call each way for all 256 bytes costs a fraction of 256 calls. It gives the same
    // tables whenever each byte decodes as one character that encodes as one byte, as in every
    // single-byte code page; anything else is converted again byte by byte.
    const QString decoded = decoder(QByteArrayView(bytes.data(), bytes.size()));
    const bool oneCharacterEach =
        decoded.size() == 256 &&
        std::none_of(decoded.cbegin(), decoded.cend(), [](QChar c) { return c.isSurrogate(); });
    const QByteArray back = oneCharacterEach ? encoder(decoded) : QByteArray();
    if (oneCharacterEach && back.size() == 256) {
        const QByteArray utf8 = decoded.toUtf8();
        qsizetype at = 0;
        for (int byte = 0; byte < 256; ++byte) {
            const int length = sequenceLength(static_cast<unsigned char>(utf8[at]));
            setByte(static_cast<unsigned char>(byte), decoded[byte].unicode(),
                    QByteArrayView(utf8.constData() + at, length),
                    back[byte] == bytes[size_t(byte)]);
            at += length;
        }
    } else {
        // Each byte from the single-byte state: a converter of double bytes keeps its shift.
        for (int byte = 0; byte < 256; ++byte) {
            const char raw = bytes[size_t(byte)];
            const QString one = QStringDecoder(icu.constData())(QByteArrayView(&raw, 1));
            char16_t character = one.size() == 1 ? one.front().unicode() : u'\uFFFD';
            const QByteArray oneBack = QStringEncoder(icu.constData())(QStringView(&character, 1));
            const bool mapsBack = oneBack.size() == 1 && oneBack.front() == raw;
            // ICU decodes a byte of no character as its substitution, U+001A in EBCDIC.
            if (character == u'\u001A' && !mapsBack)
                character = u'\uFFFD';
            setByte(static_cast<unsigned char>(byte), character, QString(QChar(character)).toUtf8(),
                    mapsBack);
        }
    }
    std::sort(m_fromOther.begin(), m_fromOther.end());
    m_definesEveryByte =
        std::find(m_toUnicode.begin(), m_toUnicode.end(), u'\uFFFD') == m_toUnicode.end();
    const auto byteOf = [&](char16_t character) {
        return static_cast<char>(fromUnicode(character));
    };
    m_space = byteOf(u' ');
    m_zero = byteOf(u'0');
    m_plus = byteOf(u'+');
    m_minus = byteOf(u'-');
    const bool ebcdic = m_zero == '\xF0';
    // A private-use character is in none of these code pages; ICU writes its substitution.
    const QByteArray substitution = encoder(u"\uE000");
    m_substitute = substitution.size() == 1 ? substitution.front() : ebcdic ? '\x3F' : '\x1A';
}

void CodePage::setByte(unsigned char byte, char16_t character, QByteArrayView utf8, bool mapsBack) {
    m_toUnicode[byte] = character;
    Utf8 &form = m_utf8[byte];
    std::copy_n(utf8.data(), utf8.size(), form.bytes.begin());
    form.size = static_cast<unsigned char>(utf8.size());
    // Only a character that ICU writes back as this same byte maps back to it: a byte that
    // decodes as the replacement character does not.
    if (!mapsBack)
        return;
    if (character < m_fromLatin1.size())
        m_fromLatin1[character] = static_cast<std::int16_t>(byte);
    else
        m_fromOther.emplace_back(character, byte);
}

const CodePage *CodePage::find(QStringView name) {
    const QString wanted = shortName(name);
    for (size_t index = 0; index < kPageCount; ++index) {
        if (QLatin1StringView(kKnown[index].name) == wanted ||
            shortName(QString::fromLatin1(kKnown[index].icuName)) == wanted)
            return &pageAt(index);
    }
    return nullptr;
}

QStringList CodePage::names() {
    QStringList names;
    for (const Known &known : kKnown)
        names << QString::fromLatin1(known.name);
    return names;
}

const CodePage &CodePage::ibm037() {
    return pageAt(0);
}

const CodePage &CodePage::ascii() {
    return *find(u"ascii");
}

const CodePage &CodePage::latin1() {
    return *find(u"latin1");
}

int CodePage::fromOther(char32_t character) const {
    const auto found = std::lower_bound(m_fromOther.begin(), m_fromOther.end(), character,
                                        [](const std::pair<char32_t, unsigned char> &entry,
                                           char32_t c) { return entry.first < c; });
    return found != m_fromOther.end() && found->first == character ? found->second : -1;
}

void CodePage::appendUtf8(std::string_view bytes, std::string &out) const {
    const size_t start = out.size();
    out.resize(start + 3 * bytes.size());
    char *write = out.data() + start;
    for (const char byte : bytes) {
        const Utf8 &form = m_utf8[static_cast<unsigned char>(byte)];
        // Three bytes are always there to copy; only form.size of them count.
        std::copy_n(form.bytes.begin(), 3, write);
        write += form.size;
    }
    out.resize(static_cast<size_t>(write - out.data()));
}

QString CodePage::toQString(std::string_view bytes) const {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char byte : bytes)
        *out++ = m_toUnicode[static_cast<unsigned char>(byte)];
    return text;
}

qsizetype CodePage::encode(QStringView text, char *out, qsizetype capacity, char substitute,
                           int *substituted) const {
    const char16_t *unit = text.utf16();
    const char16_t *const end = unit + text.size();
    qsizetype written = 0;
    // Characters of the first 256 that the code page holds, the common case, one lookup each.
    for (const qsizetype quick = std::min(text.size(), capacity); written < quick; ++written) {
        const char16_t character = unit[written];
        if (character >= m_fromLatin1.size() || m_fromLatin1[character] < 0)
            break;
        out[written] = static_cast<char>(m_fromLatin1[character]);
    }
    unit += written;
    int lost = 0;
    while (unit != end && written < capacity) {
        char32_t character = *unit++;
        if (QChar::isHighSurrogate(character) && unit != end && QChar::isLowSurrogate(*unit))
            character = QChar::surrogateToUcs4(char16_t(character), *unit++);
        const int byte = QChar::isSurrogate(character) ? -1 : fromUnicode(character);
        lost += byte < 0 ? 1 : 0;
        out[written++] = byte < 0 ? substitute : static_cast<char>(byte);
    }
    if (substituted)
        *substituted += lost;
    return written;
}

qsizetype CodePage::encode(std::string_view utf8, char *out, qsizetype capacity, char substitute,
                           int *substituted) const {
    auto at = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto end = at + utf8.size();
    qsizetype written = 0;
    int lost = 0;
    while (at != end && written < capacity) {
        const int byte = *at < 0x80 ? m_fromLatin1[*at++] : fromUnicode(nextCodePoint(at, end));
        lost += byte < 0 ? 1 : 0;
        out[written++] = byte < 0 ? substitute : static_cast<char>(byte);
    }
    if (substituted)
        *substituted += lost;
    return written;
}

qsizetype CodePage::characterCount(std::string_view utf8) {
    auto at = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto end = at + utf8.size();
    qsizetype count = 0;
    while (at != end) {
        nextCodePoint(at, end);
        ++count;
    }
    return count;
}

} // namespace copybook
