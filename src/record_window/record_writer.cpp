// SPDX-License-Identifier: MIT
#include "record_window/record_writer.h"

RecordWriter::RecordWriter(const FieldLayout &layout, converter::OutputFormat format,
                           framing::Framing framing, QIODevice &out)
    : m_plan(*layout.record(), layout.dialect(), copybook::CodecOptions{}),
      m_decoder(m_plan, format, converter::ErrorPolicy::Skip), m_framing(framing), m_out(out) {
    m_chunk.fileName = QStringLiteral("record");
    m_chunk.fileOffset = 0;
    if (format == converter::OutputFormat::Csv)
        put(m_plan.csvHeader());
}

void RecordWriter::put(std::string_view text) {
    m_written = m_written && m_out.write(text.data(), qint64(text.size())) == qint64(text.size());
}

bool RecordWriter::write(qint64 number, const QByteArray &bytes) {
    // A record of fixed length goes as the converter reads one of a fixed-length file; any
    // other as one its descriptor word gave, whose length is checked against its layout.
    const bool fixed =
        m_framing == framing::Framing::Fixed && bytes.size() == m_plan.record().maxLength();
    m_chunk.firstUnit = number;
    m_chunk.bytes.clear();
    m_chunk.spans.clear();
    if (!fixed) {
        m_chunk.bytes.append("\0\0\0\0", converter::kDescriptorBytes);
        m_chunk.spans.push_back(
            {std::uint32_t(converter::kDescriptorBytes), std::uint32_t(bytes.size())});
    }
    m_chunk.bytes.append(bytes.constData(), std::size_t(bytes.size()));
    m_decoder.convert(m_chunk, m_result);
    put(m_result.output.view());
    // The decoder names the record by its place in a file; the window by its number.
    const QString place = QStringLiteral("record: record %1 at byte 0: ").arg(number);
    for (const QString &line :
         QString::fromStdString(m_result.diagnostics).split(u'\n', Qt::SkipEmptyParts)) {
        const QString why = line.startsWith(place) ? line.mid(place.size()) : line;
        m_problems << QStringLiteral("record %1: %2").arg(number).arg(why);
    }
    m_count += m_result.units;
    return m_result.units == 1;
}
