// SPDX-License-Identifier: MIT
#include "record_choice.h"

#include "converter/record_decoder.h"
#include "converter/record_encoder.h"
#include "converter/record_error.h"

namespace converter {
namespace {

// Adds what one record's or line's converter made of it to the chunk's result; false when the
// run ends there.
bool gather(ChunkResult &result, const ChunkResult &part) {
    // Output and diagnostics are taken over even from a part that stopped, so the reason for the
    // stop reaches the result before the caller returns.
    result.output.append(part.output.data(), part.output.size());
    result.diagnostics += part.diagnostics;
    result.failed = result.failed || part.failed;
    result.units += part.units;
    // Assigned, not or-ed like failed: both callers return at the first true, so no earlier true
    // can be lost here.
    result.stopped = part.stopped;
    return !part.stopped;
}

// gather only appends, adds and ors, so whatever the result held before would otherwise be counted
// into this chunk.
void reset(ChunkResult &result) {
    result.output.clear();
    result.diagnostics.clear();
    result.failed = false;
    result.stopped = false;
    result.units = 0;
}

// One record or line of a chunk as a chunk of its own, numbered and placed as in the file.
Chunk partOf(const Chunk &chunk, std::int64_t unit, std::size_t from, std::size_t to) {
    // The bytes are copied, and spans, record offsets and trailing error keep their defaults. The
    // callers report the chunk's trailing error once, after the last part, rather than with each
    // part.
    Chunk part;
    part.fileName = chunk.fileName;
    // A chunk whose first unit is 1001 gives its unit 4 the number 1005, so messages count through
    // the file.
    part.firstUnit = chunk.firstUnit + unit;
    part.fileOffset = chunk.fileOffset + std::int64_t(from);
    part.bytes.append(chunk.bytes.view().substr(from, to - from));
    return part;
}

// A record or line refused before any record's converter has seen it.
void refuse(ChunkResult &part, const QString &diagnostic, ErrorPolicy policy) {
    // The callers use one part for all their records, so what the previous converter left in it is
    // replaced here field by field.
    part.output.clear();
    part.units = 0;
    part.diagnostics = (diagnostic + u'\n').toStdString();
    part.failed = true;
    part.stopped = policy == ErrorPolicy::Stop;
}

} // namespace

// Compares text exactly and takes the first match: "1" does not find an entry "01". The number
// returned indexes plans and, equally, the converters built from them.
int RecordChoice::planOf(std::string_view value) const {
    for (const auto &[known, plan] : values)
        if (known == value)
            return plan;
    // The field is an index into the first plan's record, so only that record can give its name.
    const copybook::Location where{plans.front()->record(), field, 0};
    throw RecordError(
        QStringLiteral("%1 is \"%2\", which no --segment names")
            .arg(where.name(), QString::fromUtf8(value.data(), qsizetype(value.size()))));
}

// The choice is held by reference and must outlive the converter. The converters are made in the
// order of the plans, so that the number from planOf picks the right one.
RecordChoiceDecoder::RecordChoiceDecoder(const RecordChoice &choice, ErrorPolicy policy)
    : m_choice(choice), m_policy(policy) {
    for (const auto &plan : choice.plans)
        m_converters.push_back(
            std::make_unique<RecordDecoder>(*plan, OutputFormat::JsonLines, policy));
}

// The record's type is not known yet, so the field is read where the first plan has it, whatever
// the record turns out to be. A field of 2 bytes at offset 4 needs a record of at least 6.
int RecordChoiceDecoder::choose(std::string_view record, std::string &scratch) const {
    const RecordPlan &first = *m_choice.plans.front();
    const copybook::Item &field = first.item(m_choice.field);
    const copybook::Location where{first.record(), m_choice.field, field.offset};
    if (field.offset + field.length > int(record.size()))
        throw RecordError(QStringLiteral("the record ends before %1 at offset %2")
                              .arg(where.name())
                              .arg(field.offset));
    scratch.clear();
    first.field(m_choice.field).decode(record.data() + field.offset, scratch, where);
    return m_choice.planOf(scratch);
}

void RecordChoiceDecoder::convert(const Chunk &chunk, ChunkResult &result) {
    reset(result);
    std::string scratch;
    ChunkResult part;
    for (std::size_t i = 0; i < chunk.spans.size(); ++i) {
        const Span &span = chunk.spans[i];
        // A span starts at the record's data, past its descriptor word. The copy starts
        // kDescriptorBytes earlier, so the part's only span begins at kDescriptorBytes, and
        // RecordDecoder, which subtracts that again, reports exactly the part's file offset.
        Chunk one = partOf(chunk, std::int64_t(i), span.offset - kDescriptorBytes,
                           std::size_t(span.offset) + span.length);
        one.spans.push_back(Span{std::uint32_t(kDescriptorBytes), span.length});
        // A joined record is named where its first segment is.
        if (!chunk.recordOffsets.empty())
            one.fileOffset = chunk.recordOffsets[i];
        int plan = 0;
        try {
            plan = choose(chunk.bytes.view().substr(span.offset, span.length), scratch);
        } catch (const std::exception &error) {
            // Wider than the encoder's catch, because choose decodes a field here as well as
            // looking up its value.
            refuse(part,
                   QStringLiteral("%1: record %2 at byte %3: %4")
                       .arg(one.fileName)
                       .arg(one.firstUnit)
                       .arg(one.fileOffset)
                       .arg(QString::fromUtf8(error.what())),
                   m_policy);
            if (!gather(result, part))
                return;
            continue;
        }
        // RecordDecoder's convert clears the result it is given, so nothing of the previous record
        // is gathered twice.
        m_converters[std::size_t(plan)]->convert(one, part);
        if (!gather(result, part))
            return;
    }
    result.addTrailingError(chunk.trailingError, m_policy == ErrorPolicy::Stop);
}

RecordChoiceEncoder::RecordChoiceEncoder(const RecordChoice &choice, Framing records,
                                         ErrorPolicy policy)
    : m_choice(choice), m_policy(policy) {
    for (const auto &plan : choice.plans)
        m_converters.push_back(std::make_unique<RecordEncoder>(*plan, records, policy));
}

// Reads the line that m_line parsed last, so root must come from that parse. Only the outermost
// object's members are searched, under the name the first plan gives the field; of duplicate keys
// the first counts.
int RecordChoiceEncoder::choose(const JsonLine::Value &root) const {
    const RecordPlan &first = *m_choice.plans.front();
    const std::string &name = first.plan(m_choice.field).name;
    if (root.type == JsonLine::Type::Object)
        for (int i = 0; i < root.count; ++i)
            if (m_line.memberKey(root, i).text == name)
                return m_choice.planOf(m_line.memberValue(root, i).text);
    // Reached too when the line's root is no object, such as an array or a bare number.
    throw RecordError(QStringLiteral("the line lacks %1, which tells its record")
                          .arg(QString::fromStdString(name)));
}

void RecordChoiceEncoder::convert(const Chunk &chunk, ChunkResult &result) {
    reset(result);
    ChunkResult part;
    std::size_t pos = 0;
    // A newline at the chunk's end starts no further line: "a\nb\n" gives two. An empty line
    // between others is still numbered and handed on.
    for (std::int64_t line = 0; pos < chunk.bytes.size(); ++line) {
        std::size_t newline = chunk.bytes.find('\n', pos);
        // The last line may lack its newline and then runs to the end of the chunk.
        if (newline == std::string::npos)
            newline = chunk.bytes.size();
        Chunk one = partOf(chunk, line, pos, newline);
        pos = newline + 1;
        // A line that is not JSON, or names no record, is refused by the first record's
        // converter, or here.
        int plan = 0;
        if (m_line.parse(one.bytes.view())) {
            try {
                plan = choose(m_line.root());
            } catch (const RecordError &error) {
                refuse(part,
                       QStringLiteral("%1: line %2: %3")
                           .arg(one.fileName)
                           .arg(one.firstUnit)
                           .arg(error.message()),
                       m_policy);
                if (!gather(result, part))
                    return;
                continue;
            }
        }
        // The converter gets the line's bytes, without its newline, and not the parse made above.
        m_converters[std::size_t(plan)]->convert(one, part);
        if (!gather(result, part))
            return;
    }
    result.addTrailingError(chunk.trailingError, m_policy == ErrorPolicy::Stop);
}

} // namespace converter
