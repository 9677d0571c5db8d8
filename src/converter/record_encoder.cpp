// SPDX-License-Identifier: MIT
#include "record_encoder.h"

#include "converter/record_error.h"
#include "framing/framing_fault.h"

#include <algorithm>

namespace converter {
namespace {

using copybook::FieldError;
using copybook::kNone;
using Type = JsonLine::Type;

// Turns lines of JSON into framed records, one line at a time. convert cuts the chunk into lines,
// encodeText fills m_record from a line, and finishLine reports substitutions and frames the
// result. A line that its ordered shape does not take is parsed and walked from item 0, with
// occurrence, member and members calling one another down the layout and each returning the bytes
// it covered, so that the walk can place what follows. Counters and the segment field are read
// back from m_record, so they must be written before what depends on them. A refusal is thrown
// from any depth and caught in encodeText.
constexpr std::size_t kMaxDescribedLength = framing::kMostRecordBytes;

// An empty line counts as blank too, since all_of holds for no characters. The carriage return is
// in the list so that an empty line ending in CR LF is skipped as well.
bool isBlank(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    });
}

// The words carry their article because they are dropped straight into "expected %1, not %2".
const char *typeName(Type type) {
    switch (type) {
    case Type::Null:
        return "null";
    case Type::Boolean:
        return "a boolean";
    case Type::Number:
        return "a number";
    case Type::String:
        return "a string";
    case Type::Array:
        return "an array";
    case Type::Object:
        return "an object";
    }
    return "";
}

} // namespace

// The plan is held by reference and the length field by pointer, so both must outlive the encoder.
// The three view tables have a slot for every item, so an item number indexes them directly;
// m_marks has a byte for each byte of the largest record.
RecordEncoder::RecordEncoder(const RecordPlan &plan, Framing framing, ErrorPolicy policy,
                             const LengthFromField *lengthField)
    : m_plan(plan), m_framing(framing), m_policy(policy), m_lengthField(lengthField),
      m_blank(std::size_t(plan.record().maxLength()), plan.space()),
      m_walk(plan.record(), plan.codec().fields()), m_viewWritten(plan.record().items.size()),
      m_firstView(plan.record().items.size(), kNone), m_viewEnd(plan.record().items.size()),
      m_marks(std::size_t(plan.record().maxLength()), '\0') {
    // A record of a length field is as long as the line lays out, which the shape does not say.
    if (!lengthField)
        m_ordered = OrderedLine::compile(plan);
}

QString RecordEncoder::pathOf(int item) const {
    return m_walk.location(item, 0).name();
}

// Never returns: both kinds of exception end the line at hand, and encodeText turns them into its
// message.
void RecordEncoder::refuse(int item, const QString &reason) const {
    const copybook::Location where = m_walk.location(item, m_walk.startOf(item));
    // A field is named with its picture; a group or a table of groups by its path alone.
    if (m_plan.item(item).isGroup())
        throw RecordError(QStringLiteral("%1: %2").arg(where.name(), reason));
    throw FieldError::writing(where, reason);
}

// Writes one elementary field at offset base and returns its length. The JSON type must fit the
// picture: a numeric field given as "12" in quotes is refused, and so is a null.
int RecordEncoder::field(int index, int base, const JsonLine::Value &value) {
    const copybook::FieldCodec &codec = m_plan.field(index);
    const Type wanted = codec.isNumeric() ? Type::Number : Type::String;
    if (value.type != wanted) {
        refuse(index, QStringLiteral("expected %1, not %2")
                          .arg(QLatin1StringView(typeName(wanted)),
                               QLatin1StringView(typeName(value.type))));
    }
    // encode returns how many characters were substituted; a count other than zero is kept for
    // finishLine to report.
    const copybook::Location where = m_walk.location(index, base);
    if (const int substituted = codec.encode(value.text, m_record.data() + base, where))
        m_substitutions.emplace_back(where.name(), substituted);
    // Marks are needed only while a view is being written, where writeView must tell the bytes
    // written from those left alone.
    if (m_marking)
        std::fill_n(m_marks.begin() + base, codec.length(), '\1');
    // The larger end is kept because a view starts again at bytes already passed, and a shorter
    // one must not pull the end back.
    m_end = std::max(m_end, base + codec.length());
    return codec.length();
}

// Looks up the value an object gives for an item, or nullptr. Each success moves the hint on and
// counts in matched, which occurrence later compares with the number of keys.
const JsonLine::Value *RecordEncoder::find(const PlanItem &shown, const JsonLine::Value &object,
                                           Members &found) const {
    // Hidden items and FILLER groups have no key of their own, and a kept FILLER is not worth a
    // search in an object with no key that starts like one.
    if (shown.hidden || shown.transparent || (shown.fillerBytes && found.fillerKeys == 0))
        return nullptr;
    // From the member after the last one found, as the keys mostly come in order; round to
    // the first without a division, which would cost more than the search.
    for (int i = 0, at = found.hint; i < object.count; ++i, ++at) {
        // With 3 keys and the last one just found, the hint is 3, so the search starts again at
        // key 0. One subtraction is enough, as the loop makes no more than one round.
        if (at >= object.count)
            at -= object.count;
        // The search stops at the first key that fits, so a second copy of it stays unmatched and
        // leaves matched below the count of keys.
        if (m_line.memberKey(object, at).text == shown.name) {
            found.hint = at + 1;
            ++found.matched;
            return &m_line.memberValue(object, at);
        }
    }
    return nullptr;
}

// Writes one child of a group from the group's object and returns the bytes the child takes. The
// order of the tests matters: segment views come first, then what has no value to write, then
// FILLER groups and views, and only then plain members.
int RecordEncoder::member(int child, int start, const JsonLine::Value &object, Members &found) {
    const copybook::Item &inner = m_plan.item(child);
    const PlanItem &shown = m_plan.plan(child);
    const JsonLine::Value *given = find(shown, object, found);
    // This full size stands for views that are not written: 3 entries of 10 bytes take 30. m_end
    // is not moved for them.
    int extent = inner.length * inner.occursMax;
    // Of the views that are segments, only the one named by the record's segment field is written.
    // The field is decoded once for a line and the answer kept in m_segment; a value that names no
    // view throws.
    if (m_plan.isSegment(child)) {
        // The segment field comes before its views, so it is written already.
        if (m_segment == kNone)
            m_segment = m_plan.segmentOf(m_walk, m_scratch);
        if (child != m_segment)
            return extent;
        // A null counts as absent here, since the record has to hold the view its segment field
        // names.
        if (!given || given->type == Type::Null)
            refuse(child, QStringLiteral("the line lacks this field"));
        // Tells occurrence that these shared bytes have their value, so that it does not ask for
        // another view of them.
        m_viewWritten[std::size_t(shown.viewBase)] = 1;
        return members(child, start, *given);
    }
    if (shown.hidden || (shown.fillerBytes && !given)) {
        // FILLER keeps its blanks.
        extent = extentOf(m_plan, m_walk, child, start);
        // FILLER counts towards the end of the record although nothing is written to it, so a
        // segment that closes with FILLER keeps its full length.
        m_end = std::max(m_end, start + extent);
    } else if (shown.transparent) {
        // The same object is passed down because the fields of a FILLER group stand in its
        // parent's object. The plan makes no table transparent, so a single occurrence will do.
        extent = occurrence(child, start, object);
    } else if (shown.view) {
        // A view with no named field, given as {}, would write only blanks: never it.
        if (given && given->type != Type::Null && shown.writesBytes)
            extent = writeView(child, start, *given);
    } else if (!given && m_partial) {
        // The base's bytes stay as they are; the extent is still worked out so that the walk finds
        // where the next member starts.
        extent = extentOf(m_plan, m_walk, child, start);
    } else if (!given) {
        refuse(child, QStringLiteral("the line lacks this field"));
    } else {
        extent = write(child, start, *given);
    }
    return extent;
}

// Writes one occurrence of an item at base: an elementary item through field, a group from an
// object, child by child.
int RecordEncoder::occurrence(int index, int base, const JsonLine::Value &value) {
    const copybook::Item &entry = m_plan.item(index);
    if (entry.children.empty())
        return field(index, base, value);
    if (value.type != Type::Object) {
        refuse(index, QStringLiteral("expected an object, not %1")
                          .arg(QLatin1StringView(typeName(value.type))));
    }
    const PlanItem &plan = m_plan.plan(index);
    for (const int child : entry.children) {
        // The state of the views is kept by item number, and each entry of a table uses the same
        // numbers. Without this reset the second entry would be compared with the views of the
        // first.
        const int base = m_plan.plan(child).viewBase;
        if (base != kNone) {
            m_viewWritten[std::size_t(base)] = 0;
            m_firstView[std::size_t(base)] = kNone;
        }
    }
    Members found;
    // Kept FILLERs are looked for only in an object that may hold them: their keys, and only
    // theirs and those of fields under FILLER groups, start so.
    for (int i = 0; plan.keptFillers && i < value.count; ++i)
        found.fillerKeys += m_line.memberKey(value, i).text.starts_with("FILLER#");
    const int length = m_walk.members(
        index, base, [&](int child, int start) { return member(child, start, value, found); });
    // Checked only after every child is written, since any one of the views may supply the bytes.
    // Testing viewBase == child picks the redefined item alone, so a set of views is checked once.
    // With a base record the check is dropped, because its bytes stand in for what is missing.
    for (const int child : entry.children) {
        const PlanItem &shown = m_plan.plan(child);
        if (!m_partial && shown.view && !shown.hidden && shown.viewBase == child &&
            shown.namedView && !m_viewWritten[std::size_t(child)])
            refuse(child, QStringLiteral("the line gives no value for it or for a view of it"));
    }
    // A FILLER group's fields are its parent's, which checks them with its own.
    if (found.matched < value.count && !plan.transparent)
        checkKeys(index, value);
    return length;
}

// Called only when fewer members matched than there are keys, so its nested loops cost nothing on
// a plain line. That also happens on a good line whose object holds fields of a FILLER group,
// which are counted apart; then every key proves known and single, and nothing is thrown.
void RecordEncoder::checkKeys(int group, const JsonLine::Value &object) const {
    for (int i = 0; i < object.count; ++i) {
        const std::string_view key = m_line.memberKey(object, i).text;
        const int found = membersNamed(group, key);
        int seen = 0;
        // The key is counted along with its copies, so 1 means it is given once.
        for (int j = 0; j < object.count; ++j)
            seen += m_line.memberKey(object, j).text == key;
        if (found == 0 || seen > 1) {
            const QString name = QString::fromUtf8(key.data(), qsizetype(key.size()));
            // Item 0 is the record itself, which is named by the record's name rather than by a
            // path.
            const QString path = group == 0 ? m_plan.record().name() : pathOf(group);
            throw RecordError(found == 0
                                  ? QStringLiteral("\"%1\" is not a field of %2").arg(name, path)
                                  : QStringLiteral("\"%1\" is given twice in %2").arg(name, path));
        }
    }
}

// Kept FILLERs take their bytes in hexadecimal; all else goes through members, which also deals
// with tables.
int RecordEncoder::write(int item, int start, const JsonLine::Value &value) {
    return m_plan.plan(item).fillerBytes ? writeFiller(item, start, value)
                                         : members(item, start, value);
}

// Every view given is written; where an earlier view wrote the same bytes, the two agree.
// What each view writes is marked, so that bytes a view leaves alone (a FILLER it does not
// give) are no disagreement.
int RecordEncoder::writeView(int item, int start, const JsonLine::Value &value) {
    const int base = m_plan.plan(item).viewBase;
    const int first = m_firstView[std::size_t(base)];
    // Has a meaning only when first is set: occurrence resets the first view for each entry but
    // not this end.
    const int before = m_viewEnd[std::size_t(base)];
    const copybook::Item &entry = m_plan.item(item);
    // The most this view can write, cut off at the end of the record so that clearing the marks
    // stays inside the buffer.
    const auto room =
        std::size_t(std::min(entry.length * entry.occursMax, int(m_record.size()) - start));
    if (first != kNone) {
        // Saved before the new view overwrites them, as they are what it is compared with
        // afterwards.
        m_earlier.assign(m_record, std::size_t(start), std::size_t(before - start));
        m_earlierMarks.assign(m_marks, std::size_t(start), std::size_t(before - start));
    }
    // Cleared so that after the write the marks in this range are those of the new view alone.
    std::fill_n(m_marks.begin() + start, room, '\0');
    // A count rather than a flag, because a view may hold views of its own and the end of an inner
    // one must not stop the marking for the outer one.
    ++m_marking;
    const int extent = write(item, start, value);
    --m_marking;
    if (first == kNone) {
        m_firstView[std::size_t(base)] = item;
        m_viewEnd[std::size_t(base)] = start + extent;
    } else {
        // If the earlier view wrote "AB" and this one only the second byte, "B" passes and "C" is
        // refused. Bytes beyond the room of a shorter view kept both their marks and their values,
        // so they compare equal.
        for (std::size_t i = 0; i < m_earlier.size(); ++i) {
            char &mark = m_marks[std::size_t(start) + i];
            if (mark && m_earlierMarks[i] && m_record[std::size_t(start) + i] != m_earlier[i])
                refuse(item, QStringLiteral("its bytes differ from those of %1, a view of the "
                                            "same bytes given in the line")
                                 .arg(pathOf(first)));
            if (!mark && m_earlierMarks[i])
                m_record[std::size_t(start) + i] = m_earlier[i];
            // Marks of both views are joined, so a third view is checked against all bytes written
            // so far.
            mark = char(mark | m_earlierMarks[i]);
        }
        m_viewEnd[std::size_t(base)] = std::max(before, start + extent);
    }
    // A view with no named field, such as one of kept FILLERs alone, does not meet the need for a
    // value, but it does not undo an earlier view that did.
    m_viewWritten[std::size_t(base)] =
        m_viewWritten[std::size_t(base)] || m_plan.plan(item).namedField;
    return extent;
}

// Puts the raw bytes of a kept FILLER back without going through a codec: for 2 bytes, "40C1"
// gives 0x40 and 0xC1.
int RecordEncoder::writeFiller(int item, int start, const JsonLine::Value &value) {
    const int extent = extentOf(m_plan, m_walk, item, start);
    const std::string_view text = value.text;
    const auto digit = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : -1;
    };
    // The length must be exactly two digits a byte, so 3 bytes take 6 digits; shorter text is
    // refused rather than padded.
    const bool hex = value.type == Type::String && text.size() == 2 * std::size_t(extent) &&
                     std::all_of(text.begin(), text.end(), [&](char c) { return digit(c) >= 0; });
    if (!hex)
        refuse(item, QStringLiteral("expected a string of %1 bytes in hexadecimal").arg(extent));
    for (int i = 0; i < extent; ++i)
        m_record[std::size_t(start + i)] =
            char(digit(text[std::size_t(2 * i)]) << 4 | digit(text[std::size_t(2 * i + 1)]));
    if (m_marking)
        std::fill_n(m_marks.begin() + start, extent, '\1');
    m_end = std::max(m_end, start + extent);
    return extent;
}

// Goes down into FILLER groups, whose fields have their keys in this same object. Hidden items are
// not counted, so a key naming one is reported as unknown.
int RecordEncoder::membersNamed(int group, std::string_view key) const {
    int found = 0;
    for (const int child : m_plan.item(group).children) {
        const PlanItem &shown = m_plan.plan(child);
        if (shown.transparent)
            found += membersNamed(child, key);
        else
            found += !shown.hidden && shown.name == key;
    }
    return found;
}

// The base is padded with spaces or cut to the largest record, because fields are written at
// offsets in a buffer of that size. Nothing clears m_partial again, so each later line starts from
// the base.
void RecordEncoder::setBase(std::string base) {
    base.resize(m_blank.size(), m_plan.space());
    m_blank = std::move(base);
    m_partial = true;
    // A line may leave fields out, which the shape does not allow for.
    m_ordered.reset();
}

// Writes all occurrences of an item. A table takes an array and anything else a single value.
int RecordEncoder::members(int index, int start, const JsonLine::Value &value) {
    const copybook::Item &entry = m_plan.item(index);
    if (!entry.isTable())
        return occurrence(index, start, value);
    if (value.type != Type::Array) {
        refuse(index, QStringLiteral("expected an array, not %1")
                          .arg(QLatin1StringView(typeName(value.type))));
    }
    // The counter comes before its table, so the walk reads the count just written.
    const int count = m_walk.countOf(index);
    // The length of the array never sets the counter. With a counter of 3 and 2 elements the line
    // is refused, and the message names the counter.
    if (value.count != count && entry.dependingOn == kNone) {
        refuse(
            index,
            QStringLiteral("the array has %1 elements, the table %2").arg(value.count).arg(count));
    } else if (value.count != count) {
        refuse(index, QStringLiteral("the array has %1 elements, but %2 is %3")
                          .arg(value.count)
                          .arg(m_plan.item(entry.dependingOn).name)
                          .arg(count));
    }
    // The lambda's parameter hides the method of the same name, hence the this-> in the call.
    return m_walk.occurrences(index, start, count, [&](int occurrence, int at) {
        return this->occurrence(index, at, m_line.element(value, occurrence));
    });
}

// Encodes a parsed line from a fresh copy of the blank or base record. m_record keeps its full
// size; the length returned says how much of it counts.
int RecordEncoder::encodeLine(const JsonLine::Value &root) {
    m_record = m_blank;
    // The walk reads counters and the segment field from m_record, so it begins only once the copy
    // is in place.
    m_walk.begin(m_record);
    m_segment = kNone;
    m_end = 0;
    m_substitutions.clear();
    const int length = occurrence(0, 0, root);
    // A record of segments ends with its segment's view; any other, at its layout's length.
    return m_plan.segments().base == kNone ? length : m_end;
}

// Each check comes before the first append, so a refused record leaves nothing in the output.
QString RecordEncoder::appendRecord(std::size_t length, OutputBuffer &out) const {
    switch (m_framing) {
    case Framing::Rdw:
    case Framing::Vb:
        if (length > kMaxDescribedLength)
            return QStringLiteral(
                       "the record's %1 bytes are more than a record descriptor word can give")
                .arg(length);
        // The descriptor word counts its own bytes as well as those of the record.
        framing::appendWord(out, length + kDescriptorBytes);
        break;
    // Here the length is of the record alone, high byte first: 300 is written as 0, 0, 1, 44.
    case Framing::Vbs: {
        // Only the blocks' writer reads this length, which may pass a descriptor word's.
        const char word[kDescriptorBytes] = {char(length >> 24), char(length >> 16),
                                             char(length >> 8), char(length)};
        out.append(word, kDescriptorBytes);
        break;
    }
    case Framing::Fixed:
        // Without a length field the whole buffer goes out, so records have one size even where a
        // counted table is short.
        if (!m_lengthField) {
            out.append(m_record);
            return {};
        }
        if (const QString refused = lengthRefused(length); !refused.isEmpty())
            return refused;
        break;
    }
    out.append(m_record.data(), length);
    return {};
}

// Reads the field back from the encoded bytes. A value of 96 with an adjustment of 4 agrees with a
// record of 100 bytes. m_lengthField must be set, which appendRecord tests first.
QString RecordEncoder::lengthRefused(std::size_t length) const {
    QString why;
    const std::optional<long long> value = m_lengthField->value(m_record.data(), why);
    if (!value)
        return framing::lengthNotNumber(m_lengthField->length.field, why);
    const framing::FieldLength &field = m_lengthField->length;
    if (*value + field.adjust == (long long)(length))
        return {};
    return framing::lengthDisagrees(framing::lengthGives(field.field, *value, field.adjust),
                                    length);
}

std::optional<int> RecordEncoder::encodeText(std::string_view line, std::size_t readableAfter,
                                             const Chunk &chunk, std::int64_t lineNumber,
                                             QString &error) {
    // The quick way, for lines laid out as expected. If it fails, whatever it left in m_record
    // does not matter, since encodeLine copies the blank again.
    if (m_ordered) {
        m_record = m_blank;
        if (m_ordered->encode(line, m_record.data())) {
            // Drops the list of the line before, which finishLine would otherwise report under
            // this line's number.
            m_substitutions.clear();
            return int(m_record.size());
        }
    }
    if (!m_line.parse(line, readableAfter)) {
        error = QStringLiteral("%1: line %2, column %3: not JSON: %4")
                    .arg(chunk.fileName)
                    .arg(lineNumber)
                    .arg(m_line.errorColumn())
                    .arg(QString::fromStdString(m_line.error()));
        return std::nullopt;
    }
    try {
        return encodeLine(m_line.root());
    } catch (const FieldError &failure) {
        error = QStringLiteral("%1: line %2: %3")
                    .arg(chunk.fileName)
                    .arg(lineNumber)
                    .arg(failure.message());
    } catch (const RecordError &failure) {
        error = QStringLiteral("%1: line %2: %3")
                    .arg(chunk.fileName)
                    .arg(lineNumber)
                    .arg(failure.message());
    }
    return std::nullopt;
}

// Substitutions are reported before the framing, so their lines appear even when the record is
// then refused for its length.
bool RecordEncoder::finishLine(int length, const Chunk &chunk, std::int64_t lineNumber,
                               ChunkResult &result, QString &error) const {
    for (const auto &[field, count] : m_substitutions)
        result.diagnostics += QStringLiteral("%1: line %2: %3: %4 characters that code page %5 "
                                             "lacks were written as its substitution character\n")
                                  .arg(chunk.fileName)
                                  .arg(lineNumber)
                                  .arg(field)
                                  .arg(count)
                                  .arg(m_plan.codePage().name())
                                  .toStdString();
    const QString refused = appendRecord(std::size_t(length), result.output);
    if (refused.isEmpty())
        return true;
    error = QStringLiteral("%1: line %2: %3").arg(chunk.fileName).arg(lineNumber).arg(refused);
    return false;
}

void RecordEncoder::convert(const Chunk &chunk, ChunkResult &result) {
    result.output.clear();
    result.diagnostics.clear();
    result.failed = false;
    result.stopped = false;
    result.units = 0;
    std::size_t pos = 0;
    // The number advances in the loop header, so lines skipped by continue are counted too.
    for (std::int64_t lineNumber = chunk.firstUnit; pos < chunk.bytes.size(); ++lineNumber) {
        std::size_t newline = chunk.bytes.find('\n', pos);
        if (newline == std::string::npos)
            newline = chunk.bytes.size();
        const std::string_view line(chunk.bytes.data() + pos, newline - pos);
        // The rest of the chunk's buffer, the reader's room included, is read ahead into.
        const std::size_t readableAfter = chunk.bytes.capacity() - newline;
        // Moved on before any continue. After a last line with no newline this is one past the
        // end, which ends the loop.
        pos = newline + 1;
        // A blank line is no record, as call takes it; its number still counts.
        if (isBlank(line))
            continue;
        QString error;
        const std::optional<int> length = encodeText(line, readableAfter, chunk, lineNumber, error);
        if (length && finishLine(*length, chunk, lineNumber, result, error)) {
            ++result.units;
            continue;
        }
        result.diagnostics += error.toStdString();
        result.diagnostics += '\n';
        result.failed = true;
        // Records already encoded stay in the output; the rest of the chunk, and its trailing
        // error, are left alone.
        if (m_policy == ErrorPolicy::Stop) {
            result.stopped = true;
            return;
        }
    }
    result.addTrailingError(chunk.trailingError, m_policy == ErrorPolicy::Stop);
}

} // namespace converter
