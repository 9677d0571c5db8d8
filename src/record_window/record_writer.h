// SPDX-License-Identifier: MIT
#pragma once

#include "converter/options.h"
#include "converter/record_decoder.h"
#include "converter/record_plan.h"
#include "record_window/field_layout.h"

#include <QIODevice>
#include <QStringList>

// Records as the window holds them, written as JSON lines or CSV by the converter's own
// decoder, so that what the window exports is what the converter writes for the same bytes.
// A record that does not convert is left out and said, as the converter says it.
class RecordWriter {
public:
    // For records of a file framed so; CSV starts with its header row.
    RecordWriter(const FieldLayout &layout, converter::OutputFormat format,
                 framing::Framing framing, QIODevice &out);

    // Writes the record of that number (from 1); false when it does not convert.
    bool write(qint64 number, const QByteArray &bytes);
    // Whether every byte reached the output.
    bool isWritten() const { return m_written; }
    qint64 count() const { return m_count; }
    // Why each record left out was, and each view written as null: "record N: why".
    const QStringList &problems() const { return m_problems; }

private:
    void put(std::string_view text);

    converter::RecordPlan m_plan;
    converter::RecordDecoder m_decoder;
    framing::Framing m_framing;
    QIODevice &m_out;
    converter::Chunk m_chunk;
    converter::ChunkResult m_result;
    bool m_written = true;
    qint64 m_count = 0;
    QStringList m_problems;
};
