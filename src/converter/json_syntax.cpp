// SPDX-License-Identifier: MIT
#include "json_syntax.h"

namespace converter {
namespace {

// Checks that a line is one JSON value without building anything: only a position moves along the
// text. check starts value, which picks a method by the first character, and container calls value
// again for what it holds. Each of these returns false once a fault is stored, and its caller
// returns at once, so the first fault is the one reported. scanNumber keeps no state of its own
// and counts columns from the start of its text, which number turns into columns of the line.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the UTF-8 sequence at text[pos], or 0 when it is not valid UTF-8.
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned codePoint = 0;
    // The lead byte's top bits give the length and its low bits the first part of the code point.
    // A continuation byte in the lead's place, such as 0x80, matches no pattern and ends as 0.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (pos + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Six bits from each further byte: E2 82 AC starts as 0x2, becomes 0x82 and ends as
        // 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // The smallest code point that needs each length, indexed by length. C0 80 decodes to 0, below
    // 0x80, and is refused as longer than it need be; surrogates and values past 0x10FFFF are
    // refused too.
    static constexpr unsigned kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

// A recursive descent over the line that stops at its first fault.
class Checker {
public:
    explicit Checker(std::string_view line) : m_line(line) {}

    JsonFault check() {
        skipBlanks();
        if (!value(0))
            return m_fault;
        skipBlanks();
        if (m_pos != m_line.size())
            fail("unexpected text after the value");
        return m_fault;
    }

private:
    // The column is that of m_pos, counted in bytes, so a caller must leave m_pos on the character
    // at fault.
    bool fail(const char *message) {
        m_fault = {message, int(m_pos) + 1};
        return false;
    }

    bool at(char c) const { return m_pos < m_line.size() && m_line[m_pos] == c; }

    void skipBlanks() {
        while (at(' ') || at('\t') || at('\r') || at('\n'))
            ++m_pos;
    }

    // Only the word's own length is compared, so in "truex" the x is left for the caller to
    // refuse. A mismatch is reported at the word's first character.
    bool literal(std::string_view word) {
        if (m_line.substr(m_pos, word.size()) != word)
            return fail("expected a value");
        m_pos += word.size();
        return true;
    }

    // The outermost value has depth 0. A value at depth 200 is still read, and one at 201 is
    // refused before the recursion goes further.
    bool value(int depth) {
        if (depth > kMaxJsonDepth)
            return fail("nested too deeply");
        if (m_pos >= m_line.size())
            return fail("expected a value");
        switch (m_line[m_pos]) {
        case '"':
            return string();
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        case '[':
        case '{':
            return container(depth);
        default:
            return (m_line[m_pos] == '-' || isDigit(m_line[m_pos])) ? number()
                                                                    : fail("expected a value");
        }
    }

    bool container(int depth) {
        const bool isObject = m_line[m_pos] == '{';
        const char close = isObject ? '}' : ']';
        ++m_pos;
        skipBlanks();
        // The empty container is settled here, before the loop, so that after a comma another
        // member is required: "[1,]" fails at its bracket. Keys are not compared with each other,
        // so a repeated key passes.
        if (at(close)) {
            ++m_pos;
            return true;
        }
        for (;;) {
            skipBlanks();
            if (isObject) {
                if (!at('"'))
                    return fail("expected a key");
                if (!string())
                    return false;
                skipBlanks();
                if (!at(':'))
                    return fail("expected ':' after a key");
                ++m_pos;
                skipBlanks();
            }
            if (!value(depth + 1))
                return false;
            skipBlanks();
            if (at(',')) {
                ++m_pos;
                continue;
            }
            if (at(close)) {
                ++m_pos;
                return true;
            }
            return fail(isObject ? "expected ',' or '}'" : "expected ',' or ']'");
        }
    }

    // Moves m_pos only when all four digits are good, so a fault points at the first of them. For
    // "00e9" unit goes 0, 0, 14, 233.
    bool hex4(unsigned &unit) {
        if (m_pos + 4 > m_line.size())
            return fail("expected four hexadecimal digits after \\u");
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_line[m_pos + i];
            unsigned digit = 0;
            if (isDigit(c))
                digit = unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = unsigned(c - 'A' + 10);
            else
                return fail("expected four hexadecimal digits after \\u");
            unit = unit * 16 + digit;
        }
        m_pos += 4;
        return true;
    }

    // Starts on the character after the backslash, which string has already found to exist.
    bool escape() {
        switch (m_line[m_pos++]) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
            return true;
        case 'u': {
            unsigned unit = 0;
            if (!hex4(unit))
                return false;
            if (unit >= 0xDC00 && unit <= 0xDFFF)
                return fail("a lone low surrogate");
            if (unit < 0xD800 || unit > 0xDBFF)
                return true;
            if (m_line.substr(m_pos, 2) != "\\u")
                return fail("a high surrogate without its low surrogate");
            m_pos += 2;
            unsigned low = 0;
            if (!hex4(low))
                return false;
            if (low < 0xDC00 || low > 0xDFFF)
                return fail("a high surrogate without its low surrogate");
            return true;
        }
        default:
            // Steps back so that the column is the unknown character's own.
            --m_pos;
            return fail("an unknown escape in a string");
        }
    }

    bool string() {
        ++m_pos;
        while (m_pos < m_line.size()) {
            const auto c = static_cast<unsigned char>(m_line[m_pos]);
            if (c == '"') {
                ++m_pos;
                return true;
            }
            if (c < 0x20)
                return fail("a control character in a string");
            if (c == '\\') {
                // A backslash that ends the line has nothing to escape and is reported as a
                // missing closing quote.
                if (++m_pos >= m_line.size())
                    break;
                if (!escape())
                    return false;
                continue;
            }
            const std::size_t length = utf8SequenceLength(m_line, m_pos);
            if (length == 0)
                return fail("a string that is not UTF-8");
            m_pos += length;
        }
        return fail("a string without its closing quote");
    }

    bool number() {
        JsonFault fault;
        const std::size_t length = scanNumber(m_line.substr(m_pos), fault);
        if (fault) {
            // m_pos counts from 0 and the fault's column from 1, so the sum is a column from 1:
            // position 5 and column 3 give 8.
            m_fault = {fault.message, int(m_pos) + fault.column};
            return false;
        }
        m_pos += length;
        return true;
    }

    std::string_view m_line;
    std::size_t m_pos = 0;
    JsonFault m_fault;
};

} // namespace

// Stops at the first character that cannot go on with the number and leaves it to the caller. On a
// fault the length returned is only where the scan stopped, and success does not clear fault, so
// the caller passes an empty one and tests it first.
std::size_t scanNumber(std::string_view text, JsonFault &fault) {
    std::size_t pos = 0;
    auto failed = [&](const char *message) {
        fault = {message, int(pos) + 1};
        return pos;
    };
    auto digits = [&] {
        const std::size_t from = pos;
        while (pos < text.size() && isDigit(text[pos]))
            ++pos;
        return pos - from;
    };
    if (pos < text.size() && text[pos] == '-')
        ++pos;
    // A zero is taken alone, without the digits after it. In "012" the 1 is thus still unread at
    // the last check, which reports it at column 2.
    if (pos < text.size() && text[pos] == '0')
        ++pos;
    else if (digits() == 0)
        return failed("expected a digit");
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        if (digits() == 0)
            return failed("expected a digit after '.'");
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            ++pos;
        if (digits() == 0)
            return failed("expected a digit in the exponent");
    }
    if (pos < text.size() && isDigit(text[pos]))
        return failed("a number with a leading zero");
    return pos;
}

JsonFault findJsonFault(std::string_view line) {
    return Checker(line).check();
}

} // namespace converter
