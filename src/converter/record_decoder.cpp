// SPDX-License-Identifier: MIT
#include "record_decoder.h"

#include "converter/record_error.h"
#include "converter/text_escaping.h"

#include <algorithm>
#include <cstring>

namespace converter {
namespace {

using copybook::FieldError;
using copybook::kNone;
using copybook::ValueKind;

// Of a FILLER that decode warns of, the bytes that the warning shows.
constexpr int kShownFillerBytes = 16;

// Each writer is safe to cut back to an earlier size: what separates members is decided
// from the text already written, not from state of its own.
struct JsonOut {
    // Lets the templates below settle at compile time, with if constexpr, what differs between the
    // two formats.
    static constexpr bool kJson = true;
    OutputBuffer &text;
    const RecordPlan &plan;
    std::string &scratch;

    // Only an opening bracket needs no comma after it. A string value ends in its quote, so a
    // brace within the data is not taken for one.
    void separate() {
        const char last = text.back();
        if (last != '{' && last != '[')
            text.push(',');
    }
    void beginRecord() {}
    void endRecord() { text.push('\n'); }
    void key(int item) {
        separate();
        text.append(plan.plan(item).jsonKey);
    }
    void beginGroup() { text.push('{'); }
    void endGroup() { text.push('}'); }
    void beginTable() { text.push('['); }
    void element() {
        if (text.back() != '[')
            text.push(',');
    }
    void endTable() { text.push(']'); }
    // The value must not lie in scratch, which is cleared before the value is read; the decoder
    // passes m_value, a separate string. A number goes out unquoted, as decode wrote it.
    void value(ValueKind kind, std::string_view value) {
        if (kind == ValueKind::Text) {
            scratch.clear();
            appendJsonString(scratch, value);
            text.append(scratch);
        } else if (kind == ValueKind::Number) {
            text.append(value);
        } else {
            text.append("null");
        }
    }
    // JSON simply leaves out what is absent, while CSV has to keep its columns in place.
    void missing(int, int) {}
    // One null stands for the whole view, even if it is a table.
    void null(int, int) { text.append("null"); }
};

// Groups, tables and keys leave no trace in CSV: a row is its values in order, each followed by a
// comma. Anything skipped must therefore still write its commas, or the later values move to the
// wrong columns.
struct CsvOut {
    static constexpr bool kJson = false;
    OutputBuffer &text;
    const RecordPlan &plan;
    std::string &scratch;

    void beginRecord() {}
    void endRecord() {
        // Drops the comma after the last value only: "A" and an empty field stand as "A,," and
        // become "A,", still two columns.
        if (!text.empty() && text.back() == ',')
            text.truncate(text.size() - 1);
        text.append("\r\n");
    }
    void key(int) {}
    void beginGroup() {}
    void endGroup() {}
    void beginTable() {}
    void element() {}
    void endTable() {}
    void value(ValueKind kind, std::string_view value) {
        if (kind != ValueKind::Null) {
            scratch.clear();
            appendCsvField(scratch, value);
            text.append(scratch);
        }
        text.push(',');
    }
    // Occurrences beyond a table's count, and views that do not decode: empty fields.
    void missing(int item, int occurrences) {
        // An item of 3 columns missing 2 occurrences takes 6 commas. Room is reserved first, since
        // they are written straight past the buffer's end.
        const std::size_t count = std::size_t(plan.plan(item).columns) * std::size_t(occurrences);
        text.reserveMore(count);
        char *out = text.end();
        std::memset(out, ',', count);
        text.setEnd(out + count);
    }
    void null(int item, int occurrences) { missing(item, occurrences); }
};

} // namespace

// The plan is kept by reference and must outlive the decoder. m_failures has a slot for each item,
// which occurrence picks by the group's index.
RecordDecoder::RecordDecoder(const RecordPlan &plan, OutputFormat format, ErrorPolicy policy)
    : m_plan(plan), m_format(format), m_policy(policy),
      m_walk(plan.record(), plan.codec().fields()), m_failures(plan.record().items.size()) {
    // The program has no choice of segment.
    if (format == OutputFormat::JsonLines && plan.segments().base == kNone)
        m_program = JsonProgram::compile(plan);
    // Handed to the compiled program, to word a failed view as member does. It captures this and
    // writes through m_diagnostics, so it works only while convert runs and the decoder stays
    // where it is.
    m_viewFailed = [this](const QString &view, const QString &reason) {
        *m_diagnostics += prefix();
        *m_diagnostics += QStringLiteral("%1 is null: %2\n").arg(view, reason).toStdString();
    };
}

// Writes one occurrence of an item at base and returns the bytes it takes, from which the walk
// places what follows. A group comes back here for its children through member and occurrences.
template <typename Out> int RecordDecoder::occurrence(int index, int base, Out &out) {
    const copybook::Item &entry = m_plan.item(index);
    const PlanItem &plan = m_plan.plan(index);
    if (entry.children.empty()) {
        const copybook::FieldCodec &codec = m_plan.field(index);
        // Returns before decoding, so bad data in a hidden field does not refuse the record.
        if (plan.hidden)
            return codec.length();
        // A record of full length has room for every item, so the check is spared there; in a
        // shorter one it must come before the bytes are read.
        if (!m_complete)
            m_walk.require(index, base, codec.length());
        // Plain text goes straight to the output without m_value. CSV has its own quoting and
        // takes the way below.
        if constexpr (Out::kJson) {
            if (plan.plainText) {
                m_plan.appendJsonText(out.text, m_bytes.data() + base, codec.length(),
                                      entry.justifiedRight);
                return codec.length();
            }
        }
        m_value.clear();
        // May throw when the key is already written; member or reject then cuts the output back.
        const ValueKind kind =
            codec.decode(m_bytes.data() + base, m_value, m_walk.location(index, base));
        out.value(kind, m_value);
        return codec.length();
    }
    // A FILLER group's named fields are members of its parent's object.
    const bool object = !plan.hidden && !plan.transparent;
    if (object)
        out.beginGroup();
    ViewReads views(m_plan.record(), m_failures[std::size_t(index)]);
    const int length = m_walk.members(index, base, [&](int child, int start) {
        const copybook::Item &inner = m_plan.item(child);
        const PlanItem &shown = m_plan.plan(child);
        // Hidden bytes of fixed length are passed over; of variable length, walked.
        if (shown.hidden && !shown.variable) {
            // The item is not shown, but its bytes may be worth a warning.
            if (shown.watched)
                watchFiller(child, start);
            // The extent counts every occurrence: 10 bytes occurring 3 times pass 30.
            return inner.length * inner.occursMax;
        }
        // The segment is worked out when the first one is met and then kept for the record;
        // walkRecord forgets it again.
        if (m_plan.isSegment(child)) {
            if (m_segment == kNone)
                m_segment = m_plan.segmentOf(m_walk, m_scratch);
            // Other segments are not decoded, as their bytes belong to the chosen one; they leave
            // empty CSV fields and no JSON member.
            if (child != m_segment) {
                out.missing(child, inner.occursMax);
                return inner.length * inner.occursMax;
            }
            // The record's own segment is its data: one that does not read is a bad record.
            return occurrences(child, start, out);
        }
        if (shown.view && !shown.hidden)
            views.meet(shown.viewBase, start);
        return member(child, start, out, views);
    });
    views.close();
    if (object)
        out.endGroup();
    return length;
}

// Writes one child of a group. A view that does not decode becomes null with a diagnostic, and the
// record goes on; a failure in anything else passes through to the enclosing view or, with none,
// to convert, which refuses the record.
template <typename Out>
int RecordDecoder::member(int index, int start, Out &out, ViewReads &views) {
    const PlanItem &plan = m_plan.plan(index);
    if (plan.fillerBytes)
        return fillerBytes(index, start, out);
    if (!plan.view || plan.hidden)
        return occurrences(index, start, out);
    // Output size and walk depth are noted before the attempt, since a throw can come from deep
    // inside the view with half of it written.
    const std::size_t mark = out.text.size();
    const int depth = m_walk.depth();
    QString failure;
    try {
        const int extent = occurrences(index, start, out);
        views.read();
        return extent;
    } catch (const FieldError &error) {
        failure = error.message();
    } catch (const RecordError &error) {
        failure = error.message();
    }
    // The exception left the walk at the depth where it was thrown; it has to be back at this
    // group's before location is asked and the next child is walked.
    m_walk.unwind(depth);
    // Cuts off the view's key along with its partial value, so the key is written anew:
    // {"A":1,"B":{"C": goes back to {"A":1 and then gains ,"B":null.
    out.text.truncate(mark);
    out.key(index);
    const copybook::Item &entry = m_plan.item(index);
    out.null(index, entry.occursMax);
    const QString view = m_walk.location(index, start).name();
    *m_diagnostics += prefix();
    *m_diagnostics += QStringLiteral("%1 is null: %2\n").arg(view, failure).toStdString();
    views.failed(failure);
    // How far the view really reached is unknown after a failure, so its greatest extent is given.
    return entry.length * entry.occursMax;
}

// Writes a kept FILLER as hexadecimal text, two digits a byte, so that bytes of no character
// survive.
template <typename Out> int RecordDecoder::fillerBytes(int index, int start, Out &out) {
    const int extent = extentOf(m_plan, m_walk, index, start);
    // A record that ends within it gives it back no more than one that ends before it.
    if (start + extent > int(m_bytes.size())) {
        // CSV still needs the column; in JSON the member is left out.
        if constexpr (!Out::kJson)
            out.missing(index, 1);
        return extent;
    }
    m_value.clear();
    appendHex(m_value, m_bytes.data() + start, std::size_t(extent));
    out.key(index);
    out.value(ValueKind::Text, m_value);
    return extent;
}

// Only notes the FILLER, as the record may yet be refused; warnOfFillers speaks once it has been
// converted. One already warned of, cut off by the record's end or all spaces is not noted.
void RecordDecoder::watchFiller(int item, int start) {
    const int length = m_plan.item(item).length * m_plan.item(item).occursMax;
    if (m_plan.fillerWarned(item) || start + length > int(m_bytes.size()) ||
        m_plan.isSpaces(m_bytes.data() + start, length))
        return;
    m_fillers.push_back({item, start});
}

// Reads the noted bytes out of m_bytes, so it must run before convert moves on to the next record.
void RecordDecoder::warnOfFillers(std::string &diagnostics) {
    for (const auto &[item, start] : m_fillers) {
        // Asked again although watchFiller looked, because one item can be noted several times in
        // a record, as a FILLER inside a table is.
        if (!m_plan.firstFillerWarning(item))
            continue;
        // All occurrences together: 4 of 10 bytes make 40, of which the message shows the first 16
        // and " ...".
        const int length = m_plan.item(item).length * m_plan.item(item).occursMax;
        diagnostics += prefix();
        diagnostics +=
            QStringLiteral("%1 at offset %2 holds bytes other than spaces (%3), which encode "
                           "writes back as spaces; --keep-filler keeps them\n")
                .arg(copybook::Location{m_plan.record(), item, start}.name())
                .arg(start)
                .arg(QString::fromLatin1(
                         QByteArray(m_bytes.data() + start, std::min(length, kShownFillerBytes))
                             .toHex(' ')
                             .toUpper()) +
                     (length > kShownFillerBytes ? QStringLiteral(" ...") : QString()))
                .toStdString();
    }
    m_fillers.clear();
}

// Writes the key once, then either the single value or the table as an array. Hidden and
// transparent items write neither key nor brackets, but their occurrences are walked all the same.
template <typename Out> int RecordDecoder::occurrences(int index, int start, Out &out) {
    const PlanItem &plan = m_plan.plan(index);
    const copybook::Item &entry = m_plan.item(index);
    const bool shown = !plan.hidden && !plan.transparent;
    if (shown)
        out.key(index);
    if (!entry.isTable())
        return occurrence(index, start, out);
    const int count = m_walk.countOf(index);
    if (shown)
        out.beginTable();
    const int extent = m_walk.occurrences(index, start, count, [&](int, int at) {
        if (shown)
            out.element();
        return occurrence(index, at, out);
    });
    if (shown) {
        out.endTable();
        // With 3 occurrences of at most 5, CSV gets empty fields for the other 2, so each row
        // keeps the same columns.
        out.missing(index, entry.occursMax - count);
    }
    return extent;
}

// Converts one record by walking its layout from item 0, the record itself, which has no key. It
// serves both formats, and JSON records that the compiled program does not take.
template <typename Out> void RecordDecoder::walkRecord(Out &out) {
    m_walk.begin(m_bytes);
    m_segment = kNone;
    out.beginRecord();
    // A record shorter than its layout holds what lies inside it; the views that do not fit
    // are null, and an item of no view that is cut is refused by the walk.
    const int length = occurrence(0, 0, out);
    // Only a record whose length the file gave can be too long: 84 bytes against a layout of 80
    // are refused, while 76 are not refused here.
    if (m_checkLength && int(m_bytes.size()) > length) {
        throw RecordError(QStringLiteral("the record holds %1 bytes, its layout %2")
                              .arg(m_bytes.size())
                              .arg(length));
    }
    out.endRecord();
}

// Names the current record from what convert sets before decoding it: with a first unit of 101,
// index 2 is record 103.
std::string RecordDecoder::prefix() const {
    return QStringLiteral("%1: record %2 at byte %3: ")
        .arg(m_chunk->fileName)
        .arg(m_chunk->firstUnit + m_recordIndex)
        .arg(m_chunk->fileOffset + m_recordOffset)
        .toStdString();
}

void RecordDecoder::convert(const Chunk &chunk, ChunkResult &result) {
    result.output.clear();
    result.diagnostics.clear();
    result.failed = false;
    result.stopped = false;
    result.units = 0;
    // Both pointers are to the caller's objects and hold only for this call; prefix and the view
    // diagnostics depend on them.
    m_chunk = &chunk;
    m_diagnostics = &result.diagnostics;
    m_checkLength = !chunk.spans.empty();
    const std::size_t fixedLength = std::size_t(m_plan.record().maxLength());
    // Without spans the records lie end to end at the layout's greatest length: 250 bytes at 100
    // each are 2 records, and the remaining 50 are not decoded in this loop.
    const std::size_t records =
        chunk.spans.empty() ? chunk.bytes.size() / fixedLength : chunk.spans.size();
    const std::span<const JsonProgram::Watched> watched =
        m_program ? std::span(m_program->watchedFillers())
                  : std::span<const JsonProgram::Watched>();
    for (std::size_t i = 0; i < records; ++i) {
        const std::size_t offset = chunk.spans.empty() ? i * fixedLength : chunk.spans[i].offset;
        const std::size_t length = chunk.spans.empty() ? fixedLength : chunk.spans[i].length;
        m_bytes = std::string_view(chunk.bytes.data() + offset, length);
        m_recordIndex = std::int64_t(i);
        // Kept relative to the chunk, because prefix adds the chunk's file offset back. Record
        // offsets count from the file's start, so it is taken off them; a span's record is placed
        // at its descriptor word.
        m_recordOffset =
            !chunk.recordOffsets.empty()
                ? chunk.recordOffsets[i] - chunk.fileOffset
                : std::int64_t(chunk.spans.empty() ? offset : offset - kDescriptorBytes);
        m_complete = length >= fixedLength;
        // Both sizes are taken before anything of this record is written, so that reject can
        // remove it and leave the earlier records whole.
        const std::size_t mark = result.output.size();
        const std::size_t diagnosticsMark = result.diagnostics.size();
        try {
            // The compiled program takes only full-length records from chunks without spans; short
            // ones and those with a length to check need the walk.
            if (m_program && m_complete && !m_checkLength) {
                m_program->run(m_bytes, result.output, m_viewFailed);
                const char *const bytes = m_bytes.data();
                // The walk notes FILLERs as it passes them. The program's way does not go through
                // occurrence, so its list is checked here, after run has accepted the record.
                for (const JsonProgram::Watched &filler : watched)
                    if (!m_plan.isSpaces(bytes + filler.offset, filler.length))
                        watchFiller(filler.item, filler.offset);
            } else if (m_format == OutputFormat::Csv) {
                CsvOut writer{result.output, m_plan, m_scratch};
                walkRecord(writer);
            } else {
                JsonOut writer{result.output, m_plan, m_scratch};
                walkRecord(writer);
            }
            // Reached only if nothing was thrown, so refused records are neither counted nor
            // warned of for their FILLERs.
            ++result.units;
            if (!m_fillers.empty())
                warnOfFillers(result.diagnostics);
        } catch (const FieldError &error) {
            reject(result, mark, diagnosticsMark, error.message());
        } catch (const RecordError &error) {
            reject(result, mark, diagnosticsMark, error.message());
        }
        // Drops what a refused record had noted; those offsets would otherwise be read against the
        // next record's bytes.
        m_fillers.clear();
        // failed stays set for the chunk, but under Stop the first refused record already returns
        // here, before the trailing error is added.
        if (result.failed && m_policy == ErrorPolicy::Stop) {
            result.stopped = true;
            return;
        }
    }
    result.addTrailingError(chunk.trailingError, m_policy == ErrorPolicy::Stop);
}

// Takes back all the record wrote, its view diagnostics included, and leaves a single line saying
// why it was refused. prefix still names that record, as the loop has not moved on.
void RecordDecoder::reject(ChunkResult &result, std::size_t mark, std::size_t diagnosticsMark,
                           const QString &message) const {
    result.output.truncate(mark);
    result.diagnostics.resize(diagnosticsMark);
    result.diagnostics += prefix();
    result.diagnostics += message.toStdString();
    result.diagnostics += '\n';
    result.failed = true;
}

} // namespace converter
