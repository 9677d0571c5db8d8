// SPDX-License-Identifier: MIT
#include "ordered_line.h"

#include "converter/json_program.h"
#include "converter/json_syntax.h"
#include "converter/record_error.h"

#include <cstring>

namespace converter {
namespace {

// A string's byte that stands for itself: printable ASCII, no quote, no escape. Any other
// string is left to the general parse, which checks its UTF-8 and reads its escapes.
bool isPlain(char c) {
    // A byte of 0x80 or above fails one of the two bounds whether char is signed or not: it is
    // either negative or past 0x7F.
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
}

// Moves at past text only on a match. The size is compared first, so that memcmp never reads
// beyond end.
bool take(const char *&at, const char *end, const char *text, int size) {
    if (end - at < size || std::memcmp(at, text, std::size_t(size)) != 0)
        return false;
    at += size;
    return true;
}

} // namespace

std::optional<OrderedLine> OrderedLine::compile(const RecordPlan &plan) {
    if (plan.segments().base != copybook::kNone)
        return std::nullopt;
    const std::optional<JsonProgram> program = JsonProgram::compile(plan);
    std::vector<JsonProgram::LineField> fields;
    std::string_view after;
    // The newline must be there, since the last byte of after is cut off below.
    if (!program || !program->fieldsInOrder(fields, after) || !after.ends_with('\n'))
        return std::nullopt;
    OrderedLine line(plan);
    for (const JsonProgram::LineField &each : fields) {
        Field field;
        // Kept as a place in m_text, not as a pointer, because the text may move as it grows. Two
        // fields led by {"A": and ,"B": get the places 0 and 5, each with a size of 5.
        field.before = int(line.m_text.size());
        field.beforeSize = int(each.before.size());
        line.m_text += each.before;
        field.item = each.item;
        field.offset = each.offset;
        field.number = plan.field(each.item).isNumeric();
        // The subscripts of all fields lie end to end in one vector; a field with none gets a
        // depth of 0 and an empty span.
        field.subscripts = int(line.m_subscripts.size());
        field.depth = int(each.subscripts.size());
        line.m_subscripts.insert(line.m_subscripts.end(), each.subscripts.begin(),
                                 each.subscripts.end());
        line.m_fields.push_back(field);
    }
    // The line as the encoder sees it has no newline.
    after.remove_suffix(1);
    const std::size_t afterAt = line.m_text.size();
    line.m_text += after;
    line.m_after = std::string_view(line.m_text).substr(afterAt);
    return line;
}

bool OrderedLine::encode(std::string_view line, char *record) const {
    const char *at = line.data();
    const char *const end = at + line.size();
    for (const Field &field : m_fields) {
        if (!take(at, end, m_text.data() + field.before, field.beforeSize))
            return false;
        std::string_view value;
        if (field.number) {
            JsonFault fault;
            // The scan is given the whole rest of the line, and the length it returns is what
            // moves the cursor on to the next key.
            const std::size_t length =
                scanNumber(std::string_view(at, std::size_t(end - at)), fault);
            if (fault || length == 0)
                return false;
            value = std::string_view(at, length);
            at += length;
        } else {
            if (at == end || *at != '"')
                return false;
            // The value leaves out its quotes and is passed on as it lies, since plain bytes hold
            // no escape to undo. The loop may end at a quote, an escape, a byte that is not plain
            // or the end; only the quote is accepted.
            const char *const from = ++at;
            while (at != end && isPlain(*at))
                ++at;
            if (at == end || *at != '"')
                return false;
            value = std::string_view(from, std::size_t(at - from));
            ++at;
        }
        if (!encodeValue(field, value, record))
            return false;
    }
    // Bytes left over after the closing text make the line fail too.
    return take(at, end, m_after.data(), int(m_after.size())) && at == end;
}

bool OrderedLine::encodeValue(const Field &field, std::string_view value, char *record) const {
    const copybook::Location where{
        m_plan->record(), field.item, field.offset,
        std::span<const int>(m_subscripts.data() + field.subscripts, std::size_t(field.depth))};
    // A refused value is not reported here: the exception becomes false, so that the caller can
    // turn to the general parse.
    try {
        return m_plan->field(field.item).encode(value, record + field.offset, where) == 0;
    } catch (const copybook::FieldError &) {
        return false;
    } catch (const RecordError &) {
        return false;
    }
}

} // namespace converter
