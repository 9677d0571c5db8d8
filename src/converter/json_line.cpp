// SPDX-License-Identifier: MIT
#include "json_line.h"

namespace converter {
namespace {

// Deeper than any record nests (49 levels, each a table too), shallow enough for the stack.
constexpr int kMaxDepth = 200;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

void appendUtf8(std::string &out, unsigned codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// The length of the UTF-8 sequence at text[pos], or 0 when it is not valid UTF-8.
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned codePoint = 0;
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
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    static constexpr unsigned kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

bool JsonLine::parse(std::string_view line) {
    m_line = line;
    m_pos = 0;
    m_values.clear();
    m_children.clear();
    m_pending.clear();
    m_strings.clear();
    m_strings.reserve(line.size());
    m_error.clear();
    m_errorColumn = 0;
    skipBlanks();
    if (parseValue(0) < 0)
        return false;
    skipBlanks();
    if (m_pos != m_line.size())
        return fail("unexpected text after the value");
    return true;
}

bool JsonLine::fail(const char *message) {
    m_error = message;
    m_errorColumn = static_cast<int>(m_pos) + 1;
    return false;
}

void JsonLine::skipBlanks() {
    while (m_pos < m_line.size()) {
        const char c = m_line[m_pos];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return;
        ++m_pos;
    }
}

int JsonLine::parseValue(int depth) {
    if (depth > kMaxDepth) {
        fail("nested too deeply");
        return -1;
    }
    if (m_pos >= m_line.size()) {
        fail("expected a value");
        return -1;
    }
    const int index = static_cast<int>(m_values.size());
    m_values.emplace_back();
    const char c = m_line[m_pos];
    auto literal = [&](std::string_view word, Type type, bool boolean) {
        if (m_line.substr(m_pos, word.size()) != word)
            return fail("expected a value");
        m_pos += word.size();
        m_values[index].type = type;
        m_values[index].boolean = boolean;
        return true;
    };
    bool ok = false;
    if (c == '"') {
        std::string_view text;
        ok = parseString(text);
        m_values[index].type = Type::String;
        m_values[index].text = text;
    } else if (c == '-' || isDigit(c)) {
        std::string_view text;
        ok = parseNumber(text);
        m_values[index].type = Type::Number;
        m_values[index].text = text;
    } else if (c == 't') {
        ok = literal("true", Type::Boolean, true);
    } else if (c == 'f') {
        ok = literal("false", Type::Boolean, false);
    } else if (c == 'n') {
        ok = literal("null", Type::Null, false);
    } else if (c == '[' || c == '{') {
        const bool isObject = c == '{';
        const char close = isObject ? '}' : ']';
        ++m_pos;
        const std::size_t pendingStart = m_pending.size();
        skipBlanks();
        if (m_pos < m_line.size() && m_line[m_pos] == close) {
            ++m_pos;
            ok = true;
        } else {
            for (;;) {
                skipBlanks();
                if (isObject) {
                    if (m_pos >= m_line.size() || m_line[m_pos] != '"')
                        return fail("expected a key"), -1;
                    const int key = parseValue(depth + 1);
                    if (key < 0)
                        return -1;
                    m_pending.push_back(key);
                    skipBlanks();
                    if (m_pos >= m_line.size() || m_line[m_pos] != ':')
                        return fail("expected ':' after a key"), -1;
                    ++m_pos;
                    skipBlanks();
                }
                const int element = parseValue(depth + 1);
                if (element < 0)
                    return -1;
                m_pending.push_back(element);
                skipBlanks();
                if (m_pos < m_line.size() && m_line[m_pos] == ',') {
                    ++m_pos;
                    continue;
                }
                if (m_pos < m_line.size() && m_line[m_pos] == close) {
                    ++m_pos;
                    ok = true;
                    break;
                }
                return fail(isObject ? "expected ',' or '}'" : "expected ',' or ']'"), -1;
            }
        }
        Value &value = m_values[index];
        value.type = isObject ? Type::Object : Type::Array;
        value.first = static_cast<int>(m_children.size());
        const auto pendingCount = m_pending.size() - pendingStart;
        value.count = static_cast<int>(isObject ? pendingCount / 2 : pendingCount);
        m_children.insert(m_children.end(), m_pending.begin() + pendingStart, m_pending.end());
        m_pending.resize(pendingStart);
    } else {
        fail("expected a value");
    }
    return ok ? index : -1;
}

bool JsonLine::parseHex4(unsigned &unit) {
    if (m_pos + 4 > m_line.size())
        return fail("expected four hexadecimal digits after \\u");
    unit = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = m_line[m_pos + i];
        unsigned digit = 0;
        if (isDigit(c))
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return fail("expected four hexadecimal digits after \\u");
        unit = unit * 16 + digit;
    }
    m_pos += 4;
    return true;
}

bool JsonLine::parseString(std::string_view &text) {
    ++m_pos;
    const std::size_t start = m_pos;
    // Plain strings, the usual case, are views into the line.
    while (m_pos < m_line.size()) {
        const auto c = static_cast<unsigned char>(m_line[m_pos]);
        if (c == '"') {
            text = m_line.substr(start, m_pos - start);
            ++m_pos;
            return true;
        }
        if (c == '\\')
            break;
        if (c < 0x20)
            return fail("a control character in a string");
        const std::size_t length = utf8SequenceLength(m_line, m_pos);
        if (length == 0)
            return fail("a string that is not UTF-8");
        m_pos += length;
    }
    const std::size_t decodedStart = m_strings.size();
    m_strings.append(m_line.data() + start, m_pos - start);
    while (m_pos < m_line.size()) {
        const auto c = static_cast<unsigned char>(m_line[m_pos]);
        if (c == '"') {
            text = std::string_view(m_strings).substr(decodedStart);
            ++m_pos;
            return true;
        }
        if (c < 0x20)
            return fail("a control character in a string");
        if (c != '\\') {
            const std::size_t length = utf8SequenceLength(m_line, m_pos);
            if (length == 0)
                return fail("a string that is not UTF-8");
            m_strings.append(m_line.data() + m_pos, length);
            m_pos += length;
            continue;
        }
        if (++m_pos >= m_line.size())
            break;
        const char escape = m_line[m_pos++];
        switch (escape) {
        case '"':
        case '\\':
        case '/':
            m_strings += escape;
            break;
        case 'b':
            m_strings += '\b';
            break;
        case 'f':
            m_strings += '\f';
            break;
        case 'n':
            m_strings += '\n';
            break;
        case 'r':
            m_strings += '\r';
            break;
        case 't':
            m_strings += '\t';
            break;
        case 'u': {
            unsigned unit = 0;
            if (!parseHex4(unit))
                return false;
            if (unit >= 0xDC00 && unit <= 0xDFFF)
                return fail("a lone low surrogate");
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                unsigned low = 0;
                if (m_line.substr(m_pos, 2) != "\\u")
                    return fail("a high surrogate without its low surrogate");
                m_pos += 2;
                if (!parseHex4(low))
                    return false;
                if (low < 0xDC00 || low > 0xDFFF)
                    return fail("a high surrogate without its low surrogate");
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8(m_strings, unit);
            break;
        }
        default:
            --m_pos;
            return fail("an unknown escape in a string");
        }
    }
    return fail("a string without its closing quote");
}

bool JsonLine::parseNumber(std::string_view &text) {
    const std::size_t start = m_pos;
    auto digits = [&] {
        const std::size_t from = m_pos;
        while (m_pos < m_line.size() && isDigit(m_line[m_pos]))
            ++m_pos;
        return m_pos - from;
    };
    if (m_line[m_pos] == '-')
        ++m_pos;
    if (m_pos < m_line.size() && m_line[m_pos] == '0') {
        ++m_pos;
    } else if (digits() == 0) {
        return fail("expected a digit");
    }
    if (m_pos < m_line.size() && m_line[m_pos] == '.') {
        ++m_pos;
        if (digits() == 0)
            return fail("expected a digit after '.'");
    }
    if (m_pos < m_line.size() && (m_line[m_pos] == 'e' || m_line[m_pos] == 'E')) {
        ++m_pos;
        if (m_pos < m_line.size() && (m_line[m_pos] == '+' || m_line[m_pos] == '-'))
            ++m_pos;
        if (digits() == 0)
            return fail("expected a digit in the exponent");
    }
    if (m_pos < m_line.size() && isDigit(m_line[m_pos]))
        return fail("a number with a leading zero");
    text = m_line.substr(start, m_pos - start);
    return true;
}

} // namespace converter
