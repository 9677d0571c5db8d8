// SPDX-License-Identifier: MIT
#include "record_source.h"

#include <converter/failure.h>

namespace call {

// Opens the input and hands out one record's bytes per call of next, until an empty result marks
// the end. Raw input is cut into pieces of the record's maximum length; otherwise each line that
// is not blank goes through the record encoder. Input that cannot be opened is a usage failure,
// while a short or unencodable record is a data failure, and both are thrown.
RecordSource::RecordSource(const converter::RecordPlan &plan, const QString &path, bool raw)
    : m_length(plan.record().maxLength()), m_raw(raw),
      m_name(path.isEmpty() ? QStringLiteral("standard input") : path),
      m_encoder(plan, converter::Framing::Fixed, converter::ErrorPolicy::Stop) {
    // Descriptor 0 is standard input. For a file, the comma expression sets the name before
    // opening.
    const bool opened = path.isEmpty()
                            ? m_file.open(0, QIODevice::ReadOnly)
                            : (m_file.setFileName(path), m_file.open(QIODevice::ReadOnly));
    if (!opened)
        throw converter::UsageFailure(
            QStringLiteral("%1: cannot read: %2").arg(m_name, m_file.errorString()));
}

std::optional<std::string> RecordSource::next() {
    if (m_raw) {
        std::string record(std::size_t(m_length), '\0');
        qint64 got = 0;
        // A pipe may deliver fewer bytes than asked for, so reading goes on until the record is
        // full or nothing more comes.
        while (got < m_length) {
            const qint64 part = m_file.read(record.data() + got, m_length - got);
            if (part <= 0)
                break;
            got += part;
        }
        // Nothing read at a record's start is the ordinary end of the input.
        if (got == 0)
            return std::nullopt;
        ++m_number;
        // Bytes left over at the end are refused, not padded. With records of 37 bytes, an input
        // of 80 gives two records and then fails on record 3 at byte 74, with 6 bytes.
        if (got < m_length) {
            throw converter::DataFailure(
                QStringLiteral("%1: record %2 at byte %3: %4 bytes, where the record has %5")
                    .arg(m_name)
                    .arg(m_number)
                    .arg(m_offset)
                    .arg(got)
                    .arg(m_length));
        }
        m_offset += m_length;
        return record;
    }
    for (;;) {
        // A pipe may be at its end for now only; an empty read is the end of the input.
        QByteArray line = m_file.readLine();
        if (line.isEmpty())
            return std::nullopt;
        // Counted before the blank test, so the number in a message is the line's place in the
        // input, blank lines included.
        ++m_number;
        // The last line may come without a newline, so it is removed only where present.
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        converter::Chunk chunk;
        chunk.fileName = m_name;
        chunk.firstUnit = m_number;
        chunk.fileOffset = m_offset;
        chunk.bytes.append(line.constData(), std::size_t(line.size()));
        m_offset += line.size() + 1;
        converter::ChunkResult result;
        m_encoder.convert(chunk, result);
        if (result.failed) {
            std::string message = result.diagnostics;
            // The message is later printed with a newline of its own, so the encoder's are
            // dropped.
            while (!message.empty() && message.back() == '\n')
                message.pop_back();
            throw converter::DataFailure(QString::fromStdString(message));
        }
        return std::string(result.output.data(), result.output.size());
    }
}

} // namespace call
