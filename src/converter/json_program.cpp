// SPDX-License-Identifier: MIT
#include "json_program.h"

#include "converter/record_error.h"
#include "converter/text_escaping.h"

namespace converter {
namespace {

using copybook::FieldError;
using copybook::ValueKind;

// Steps beyond this, for a record of many tables, cost more memory than the walk costs time.
constexpr std::size_t kMaxSteps = 1 << 16;

} // namespace

// Walks the layout once with each table unrolled to its largest count. The program keeps a pointer
// to the plan, and its steps point at the plan's codecs, so the plan must outlive it.
std::optional<JsonProgram> JsonProgram::compile(const RecordPlan &plan) {
    if (plan.isVariable())
        return std::nullopt;
    JsonProgram program(plan);
    // One slot per item, because runSteps picks a view's slot by the view's item number; slot 0
    // serves the record itself.
    program.m_failures.resize(plan.record().items.size());
    copybook::RecordWalk walk(plan.record());
    program.emitGroup(walk, 0, 0);
    // The newline joins the record's closing bracket in one literal. No field follows to carry
    // that literal, so it has to be flushed into a step of its own.
    program.literal("\n");
    program.flushLiteral();
    if (program.m_tooLarge)
        return std::nullopt;
    program.m_room = program.boundedRoom();
    return program;
}

std::size_t JsonProgram::boundedRoom() const {
    std::size_t room = 0;
    for (const Step &step : m_steps) {
        // Counted for every kind, since runSteps copies each step's literal through a bare
        // pointer. Value, View and Filler add nothing more: they write through the buffer and ask
        // for room again afterwards.
        room += std::size_t(step.literalSize);
        switch (step.kind) {
        case Kind::Text:
            room += RecordPlan::jsonTextRoom(step.codec->length());
            break;
        case Kind::Packed:
        case Kind::Binary:
            room += std::size_t(step.codec->quickNumberRoom());
            break;
        case Kind::Literal:
        case Kind::Value:
        case Kind::View:
        case Kind::Filler:
            break;
        }
    }
    return room;
}

// Consecutive calls grow one pending literal until field() takes it. A record of fields A and B
// becomes three steps: "{" with A's key, "," with B's key, and a last Literal step of "}" and the
// newline.
void JsonProgram::literal(std::string_view text) {
    // The pending text must stay one unbroken run at the end of m_literals, so nothing else may be
    // appended there while a literal is pending.
    if (m_pendingSize == 0)
        m_pendingStart = int(m_literals.size());
    m_literals += text;
    m_pendingSize += int(text.size());
}

// Hands the pending literal to the new step. The reference returned lasts only until the next step
// is added, as m_steps may then move, so callers fill in the rest at once.
JsonProgram::Step &JsonProgram::field(Kind kind, int item, int offset,
                                      std::span<const int> subscripts) {
    Step step{kind};
    step.literal = m_pendingStart;
    step.literalSize = m_pendingSize;
    m_pendingSize = 0;
    step.item = item;
    step.offset = offset;
    step.subscripts = int(m_subscripts.size());
    step.depth = int(subscripts.size());
    m_subscripts.insert(m_subscripts.end(), subscripts.begin(), subscripts.end());
    m_steps.push_back(step);
    // Once set it stays set: 65536 steps still pass, and the next one gives the program up.
    m_tooLarge = m_tooLarge || m_steps.size() > kMaxSteps;
    return m_steps.back();
}

void JsonProgram::flushLiteral() {
    if (m_pendingSize != 0)
        field(Kind::Literal, 0, 0, {});
}

// Each object starts its own first flag, so its first member gets no comma whatever came before
// the bracket.
void JsonProgram::emitGroup(copybook::RecordWalk &walk, int item, int base) {
    literal("{");
    bool first = true;
    emitMembers(walk, item, base, first);
    literal("}");
}

// The members of a group's object: its children's, and a FILLER group's fields in its place.
void JsonProgram::emitMembers(copybook::RecordWalk &walk, int item, int base, bool &first) {
    walk.members(item, base, [&](int child, int start) {
        const PlanItem &plan = m_plan->plan(child);
        // Noted before the hidden test, so a FILLER that the line leaves out is still listed. A
        // FILLER table is one entry here: 4 occurrences of 3 bytes give a length of 12.
        if (plan.watched) {
            const copybook::Item &filler = m_plan->item(child);
            m_watched.push_back({child, start, filler.length * filler.occursMax});
        }
        if (plan.transparent) {
            // Shares the caller's flag: the group has no brackets of its own, so its fields take
            // commas as if they were the parent's.
            emitMembers(walk, child, start, first);
        } else if (!plan.hidden && !m_tooLarge) {
            emitMember(walk, child, start, first);
            first = false;
        }
        return 0;
    });
}

void JsonProgram::emitMember(copybook::RecordWalk &walk, int item, int start, bool first) {
    const copybook::Item &entry = m_plan->item(item);
    std::string prefix = first ? std::string() : std::string(",");
    prefix += m_plan->plan(item).jsonKey;
    std::size_t view = 0;
    if (m_plan->plan(item).view) {
        // Kept as an index rather than a reference, because the steps added for the view's content
        // may move m_steps before its end is filled in.
        view = m_steps.size();
        Step &step = field(Kind::View, item, start, walk.subscripts());
        step.base = m_plan->plan(item).viewBase;
        // The prefix is stored twice for a view. This copy is for writing null; the one passed to
        // literal() below goes out with the view's first inner step, and so is cut away with it on
        // failure. field() has just emptied the pending literal, so appending here breaks no run.
        step.prefix = int(m_literals.size());
        step.prefixSize = int(prefix.size());
        m_literals += prefix;
    }
    literal(prefix);
    if (m_plan->plan(item).fillerBytes) {
        field(Kind::Filler, item, start, walk.subscripts()).end = entry.length * entry.occursMax;
    } else {
        emitOccurrences(walk, item, start);
    }
    if (m_plan->plan(item).view) {
        // The view's closing brackets are its own, skipped with it after a failure.
        flushLiteral();
        m_steps[view].end = int(m_steps.size());
    }
}

void JsonProgram::emitOccurrences(copybook::RecordWalk &walk, int item, int start) {
    const copybook::Item &entry = m_plan->item(item);
    if (entry.isTable())
        literal("[");
    // Past too many steps the program is given up: what is left is passed over.
    walk.occurrences(item, start, entry.occursMax, [&](int occurrence, int at) {
        if (m_tooLarge)
            return entry.length;
        if (occurrence != 0)
            literal(",");
        emitOccurrence(walk, item, at);
        return entry.length;
    });
    if (entry.isTable())
        literal("]");
}

void JsonProgram::emitOccurrence(copybook::RecordWalk &walk, int item, int base) {
    const copybook::Item &entry = m_plan->item(item);
    if (!entry.children.empty()) {
        emitGroup(walk, item, base);
        return;
    }
    const copybook::FieldCodec &codec = m_plan->field(item);
    // Plain text is tested first, then the two quick number forms; whatever is left goes through
    // the codec's decode.
    Kind kind = Kind::Value;
    if (m_plan->plan(item).plainText)
        kind = Kind::Text;
    else if (codec.quickNumber() == copybook::FieldCodec::QuickNumber::Packed)
        kind = Kind::Packed;
    else if (codec.quickNumber() == copybook::FieldCodec::QuickNumber::Binary)
        kind = Kind::Binary;
    Step &step = field(kind, item, base, walk.subscripts());
    step.justifiedRight = entry.justifiedRight;
    step.codec = &codec;
}

// The views and spans handed out point into this program's own storage, so they must not outlive
// it. After false, fields may hold the part gathered so far.
bool JsonProgram::fieldsInOrder(std::vector<LineField> &fields, std::string_view &after) const {
    fields.clear();
    for (const Step &step : m_steps) {
        const std::string_view before(m_literals.data() + step.literal,
                                      std::size_t(step.literalSize));
        if (step.kind == Kind::View || step.kind == Kind::Filler)
            return false;
        if (step.kind == Kind::Literal) {
            // Outside views, the sole flush is the one that ends compile, so this is the text
            // after the last field. Literal steps that close a view are not reached, as its View
            // step returns first.
            after = before;
            continue;
        }
        fields.push_back(
            {before, step.item, step.offset,
             std::span<const int>(m_subscripts.data() + step.subscripts, std::size_t(step.depth))});
    }
    return true;
}

// The record must cover the whole fixed length, as steps read it by offset from its start. The
// scratch strings and failure slots are members, so one program can do one run at a time.
void JsonProgram::run(std::string_view record, OutputBuffer &out, const ViewFailed &viewFailed) {
    m_record = record;
    const std::size_t mark = out.size();
    try {
        runSteps(0, m_steps.size(), out, viewFailed);
    } catch (...) {
        // Takes back the half-written line, so that the lines already in the buffer stay whole.
        out.truncate(mark);
        throw;
    }
}

void JsonProgram::runSteps(std::size_t from, std::size_t to, OutputBuffer &out,
                           const ViewFailed &viewFailed) {
    // A view's own steps keep their reasons in the view's slot, the record's in the first.
    ViewReads views(m_plan->record(), m_failures[from == 0 ? 0 : m_steps[from - 1].item]);
    // Room once for what every step writes the quick way; a step that goes the long way asks
    // for it again.
    out.reserveMore(m_room);
    // The steps write at cursor, ahead of the end that the buffer knows. Before any call that
    // appends to out, setEnd must tell it, and cursor must be taken from out.end() again
    // afterwards.
    char *cursor = out.end();
    for (std::size_t at = from; at < to; ++at) {
        const Step &step = m_steps[at];
        cursor = OutputBuffer::write(cursor, m_literals.data() + step.literal,
                                     std::size_t(step.literalSize));
        const char *const bytes = m_record.data() + step.offset;
        char *written = nullptr;
        switch (step.kind) {
        case Kind::Literal:
            break;
        case Kind::Text:
            cursor =
                m_plan->writeJsonText(cursor, bytes, step.codec->length(), step.justifiedRight);
            break;
        case Kind::Packed:
            written = step.codec->writeQuickPacked(bytes, cursor);
            // A null result leaves cursor where the literal ended, so the long way starts from the
            // same place.
            cursor = written ? written : decodeValue(step, cursor, out);
            break;
        case Kind::Binary:
            written = step.codec->writeQuickBinary(bytes, cursor);
            cursor = written ? written : decodeValue(step, cursor, out);
            break;
        case Kind::Value:
            cursor = decodeValue(step, cursor, out);
            break;
        case Kind::Filler:
            cursor = writeFiller(step, cursor, out);
            break;
        case Kind::View:
            // The literal before the view must be counted in the buffer before runView takes its
            // mark, or a failed view would cut it away too.
            out.setEnd(cursor);
            views.meet(step.base, step.offset);
            runView(views, step, at, out, viewFailed);
            out.reserveMore(m_room);
            cursor = out.end();
            // Skips the view's own steps, which runView has dealt with, less one for the loop's
            // increment. A View at step 4 with end 9 has run steps 5 to 8; at becomes 8 and the
            // loop goes on at 9.
            at = std::size_t(step.end) - 1;
            break;
        }
    }
    out.setEnd(cursor);
    views.close();
}

char *JsonProgram::decodeValue(const Step &step, char *cursor, OutputBuffer &out) {
    out.setEnd(cursor);
    const copybook::Location where{
        m_plan->record(), step.item, step.offset,
        std::span<const int>(m_subscripts.data() + step.subscripts, std::size_t(step.depth))};
    m_value.clear();
    const ValueKind kind = step.codec->decode(m_record.data() + step.offset, m_value, where);
    if (kind == ValueKind::Null) {
        out.append("null");
    } else if (kind == ValueKind::Text) {
        m_text.clear();
        appendJsonString(m_text, m_value);
        out.append(m_text);
    } else {
        // Neither null nor text: the decoded characters go out bare, without quotes or escaping.
        out.append(m_value);
    }
    // Asks for the full m_room again rather than what is left of it, which is more than the
    // remaining quick steps can need.
    out.reserveMore(m_room);
    return out.end();
}

char *JsonProgram::writeFiller(const Step &step, char *cursor, OutputBuffer &out) {
    out.setEnd(cursor);
    m_text.clear();
    appendHex(m_text, m_record.data() + step.offset, std::size_t(step.end));
    // The 2 is for the quotes around the text.
    out.reserveMore(m_text.size() + 2);
    out.push('"');
    out.append(m_text);
    out.push('"');
    out.reserveMore(m_room);
    return out.end();
}

// Apart from the loop of steps, so that the loop stays small enough for its fields' writers
// to be inlined in it.
void JsonProgram::runView(ViewReads &views, const Step &step, std::size_t at, OutputBuffer &out,
                          const ViewFailed &viewFailed) {
    // Taken after the View step's literal but before the view's key, so cutting back to it removes
    // the key as well, and viewIsNull writes the key anew.
    const std::size_t mark = out.size();
    try {
        runSteps(at + 1, std::size_t(step.end), out, viewFailed);
        views.read();
    } catch (const FieldError &error) {
        // A failure costs just this view, and the steps after it still run. Exceptions of other
        // types pass through to run, which drops the whole line.
        views.failed(viewIsNull(step, mark, out, viewFailed, error.message()));
    } catch (const RecordError &error) {
        views.failed(viewIsNull(step, mark, out, viewFailed, error.message()));
    }
}

// Returns the reason it was given, so that the caller can pass it straight on to views.failed; the
// reference is good no longer than the caught error's message.
const QString &JsonProgram::viewIsNull(const Step &step, std::size_t mark, OutputBuffer &out,
                                       const ViewFailed &viewFailed, const QString &reason) {
    out.truncate(mark);
    out.append(m_literals.data() + step.prefix, std::size_t(step.prefixSize));
    out.append("null");
    const copybook::Location where{
        m_plan->record(), step.item, step.offset,
        std::span<const int>(m_subscripts.data() + step.subscripts, std::size_t(step.depth))};
    viewFailed(where.name(), reason);
    return reason;
}

} // namespace converter
