// SPDX-License-Identifier: MIT
#include "chunk_reader.h"

#include "converter/failure.h"
#include "converter/json_line.h"
#include "framing/framing_fault.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace converter {
namespace {

// Cuts the inputs into chunks of whole units, one file after another, with unit numbers and
// offsets that restart for each file. The constructor opens everything, then next() picks the
// reading method for the unit and moves to the next file when a chunk comes back empty. Bytes past
// the last whole unit wait in m_carry for the following call. A framing fault travels in the
// chunk's trailingError, behind the good units before it. For fixed records of a regular file only
// a range is handed out, and loadDeferredBytes must fill it before the bytes are used.
const QString kStandardInput = QStringLiteral("standard input");

} // namespace

// How the reader splits the files the framing gives into units: a block of vb is read as one
// unit led by its descriptor word.
Unit unitOf(Framing framing, bool lengthField) {
    // lengthField matters only to fixed framing; the others have descriptor words to give their
    // lengths.
    switch (framing) {
    case Framing::Fixed:
        return lengthField ? Unit::FieldLengthRecords : Unit::FixedRecords;
    case Framing::Rdw:
        return Unit::RdwRecords;
    case Framing::Vb:
        return Unit::Blocks;
    case Framing::Vbs:
        return Unit::SpannedRecords;
    }
    return Unit::FixedRecords;
}

bool loadDeferredBytes(Chunk &chunk, std::string &error) {
    if (chunk.deferredBytes == 0)
        return true;
    chunk.bytes.resizeForOverwrite(chunk.deferredBytes);
    std::size_t done = 0;
    while (done < chunk.deferredBytes) {
        // pread takes its own offset and leaves the file's position alone, so several threads can
        // read ranges through the same handle. It may return less than asked, hence the loop.
        const ssize_t got = ::pread(chunk.readHandle, chunk.bytes.data() + done,
                                    chunk.deferredBytes - done, off_t(chunk.readOffset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero bytes before the range is complete means the file has shrunk since its size was
        // taken.
        if (got <= 0) {
            error = QStringLiteral("%1: cannot read: %2")
                        .arg(chunk.fileName, got < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                                     : QStringLiteral("the file became shorter"))
                        .toStdString();
            return false;
        }
        done += std::size_t(got);
    }
    return true;
}

ChunkReader::ChunkReader(const QStringList &inputs, Unit unit, int recordLength,
                         std::size_t maxLineBytes, std::optional<LengthFromField> lengthField)
    : m_unit(unit), m_recordLength(recordLength), m_maxLineBytes(maxLineBytes),
      m_lengthField(std::move(lengthField)) {
    const QStringList names = inputs.isEmpty() ? QStringList{QStringLiteral("-")} : inputs;
    for (const QString &name : names) {
        auto file = std::make_unique<QFile>();
        if (name == QLatin1StringView("-")) {
            if (!file->open(0, QIODevice::ReadOnly | QIODevice::Unbuffered))
                throw UsageFailure(QStringLiteral("cannot read standard input"));
            m_names.push_back(kStandardInput);
            m_sizes.push_back(-1);
            m_totalBytes = -1;
        } else {
            file->setFileName(name);
            if (QFileInfo(name).isDir() ||
                !file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
                throw UsageFailure(
                    QStringLiteral("%1: cannot open: %2").arg(name, file->errorString()));
            }
            m_names.push_back(name);
            const bool regular = QFileInfo(name).isFile();
            m_sizes.push_back(regular ? file->size() : -1);
            // One input of unknown size makes the total -1 for good, whatever regular files come
            // before or after it.
            if (m_totalBytes >= 0)
                m_totalBytes = regular ? m_totalBytes + file->size() : -1;
        }
        m_files.push_back(std::move(file));
    }
}

ChunkReader::~ChunkReader() = default;

bool ChunkReader::openNext() {
    // Files stay open until the end: a thread may still be reading a range of the last one.
    if (m_open)
        ++m_current;
    if (m_current >= m_files.size())
        return false;
    m_open = true;
    m_ended = false;
    m_abandoned = false;
    m_skippingLine = false;
    // Nothing of the last file may leak into this one, neither carried bytes nor a half-skipped
    // line.
    m_carry.clear();
    m_unitNumber = 1;
    m_fileOffset = 0;
    m_spanned.blocks.spans.clear();
    m_spanned.blocks.trailingError.clear();
    m_spanned.block = 0;
    m_spanned.nextBlock = 1;
    m_spanned.nextOffset = 0;
    m_spanned.ended = false;
    m_spanned.state = Spanned::State::None;
    return true;
}

void ChunkReader::fill(OutputBuffer &buffer, std::size_t wanted) {
    QFile &file = *m_files[m_current];
    // A pipe may give fewer bytes than asked, so reading goes on until wanted is reached. The end
    // is noticed only by a read of zero bytes: a file that ends exactly at wanted leaves m_ended
    // false until the next call.
    while (!m_ended && buffer.size() < wanted) {
        const std::size_t start = buffer.size();
        buffer.resizeForOverwrite(wanted);
        const qint64 got = file.read(buffer.data() + start, qint64(wanted - start));
        if (got < 0) {
            throw DataFailure(
                QStringLiteral("%1: cannot read: %2").arg(m_names[m_current], file.errorString()));
        }
        buffer.truncate(start + std::size_t(got));
        m_bytesRead += got;
        if (got == 0)
            m_ended = true;
    }
}

bool ChunkReader::next(Chunk &chunk) {
    for (;;) {
        if (!m_open && !openNext())
            return false;
        chunk.fileName = m_names[m_current];
        chunk.firstUnit = m_unitNumber;
        chunk.fileOffset = m_fileOffset;
        chunk.bytes.clear();
        chunk.spans.clear();
        chunk.trailingError.clear();
        chunk.deferredBytes = 0;
        chunk.recordOffsets.clear();
        // An abandoned file leaves the chunk empty, which leads to openNext() below; a fault in
        // one file does not keep the next from being read.
        if (!m_abandoned) {
            switch (m_unit) {
            case Unit::FixedRecords:
                nextFixed(chunk);
                break;
            case Unit::RdwRecords:
            case Unit::Blocks:
                m_abandoned = !nextDescribed(
                    chunk, m_unit == Unit::Blocks ? framing::Level::Block : framing::Level::Record,
                    m_unitNumber);
                break;
            case Unit::SpannedRecords:
                nextSpanned(chunk);
                break;
            case Unit::FieldLengthRecords:
                nextFieldLength(chunk);
                break;
            case Unit::Lines:
                nextLines(chunk);
                break;
            }
        }
        // Joined records are not the file's bytes; each has its offset.
        if (m_unit != Unit::SpannedRecords)
            m_fileOffset += std::int64_t(chunk.bytes.size() + chunk.deferredBytes);
        // A chunk with only an error still counts, since the caller has to report it. Deferred
        // bytes count too, as bytes is still empty then.
        if (!chunk.bytes.empty() || chunk.deferredBytes != 0 || !chunk.trailingError.empty())
            return true;
        if (!openNext())
            return false;
    }
}

void ChunkReader::nextFixed(Chunk &chunk) {
    const auto length = std::size_t(m_recordLength);
    // At least one record, even when it is longer than a chunk. With records of 300 bytes a chunk
    // takes 131072 / 300 = 436 of them.
    const std::size_t records = std::max<std::size_t>(1, kChunkBytes / length);
    std::size_t whole = 0;
    std::size_t leftOver = 0;
    if (m_sizes[m_current] >= 0) {
        // A regular file: the converting thread reads the range itself, so that reading is
        // spread over the threads too.
        const auto remaining = std::size_t(m_sizes[m_current] - m_fileOffset);
        whole = std::min(records, remaining / length);
        const std::size_t after = remaining - whole * length;
        // A remainder of a whole record or more is only data for later chunks. A file of 1000
        // bytes with records of 300 gives whole = 3 and leftOver = 100, reported as record 4 at
        // byte 900.
        leftOver = after < length ? after : 0;
        chunk.readHandle = m_files[m_current]->handle();
        chunk.readOffset = m_fileOffset;
        chunk.deferredBytes = whole * length;
        m_bytesRead += std::int64_t(chunk.deferredBytes);
    } else {
        fill(chunk.bytes, records * length);
        whole = chunk.bytes.size() / length;
        leftOver = chunk.bytes.size() - whole * length;
    }
    if (leftOver != 0) {
        chunk.trailingError = QStringLiteral("%1: record %2 at byte %3: %4")
                                  .arg(chunk.fileName)
                                  .arg(m_unitNumber + std::int64_t(whole))
                                  .arg(m_fileOffset + std::int64_t(whole * length))
                                  .arg(framing::message(framing::shortFixed(leftOver, length)))
                                  .toStdString();
        // Bytes read here hold the part record too; deferred ones are read up to it only.
        if (chunk.deferredBytes == 0)
            chunk.bytes.truncate(whole * length);
        m_abandoned = true;
    }
    m_unitNumber += std::int64_t(whole);
}

bool ChunkReader::nextDescribed(Chunk &chunk, framing::Level level, std::int64_t &unitNumber) {
    chunk.bytes.swap(m_carry);
    m_carry.clear();
    // A carry larger than a chunk is walked first as it is; more is read only if it holds no whole
    // unit.
    std::size_t wanted = std::max(kChunkBytes, chunk.bytes.size());
    for (;;) {
        fill(chunk.bytes, wanted);
        std::size_t pos = 0;
        const std::size_t size = chunk.bytes.size();
        const char *bytes = chunk.bytes.data();
        framing::Step step{framing::Status::Cut, 0};
        while ((step = framing::step(bytes + pos, size - pos)).status == framing::Status::Whole) {
            // The word's length counts the word itself, so a unit of length 84 at pos gives a span
            // of 80 bytes from pos + 4.
            chunk.spans.push_back({std::uint32_t(pos + kDescriptorBytes),
                                   std::uint32_t(step.length - kDescriptorBytes)});
            pos += step.length;
        }
        // With pos at size the units ended exactly with the bytes, which is no fault even at the
        // end of the file.
        const bool incomplete = pos < size && step.status == framing::Status::Cut;
        if (incomplete && chunk.spans.empty() && !m_ended) {
            // Not even one whole unit yet: one longer than a chunk.
            wanted = size + kChunkBytes;
            continue;
        }
        // A cut unit is a fault only at the end of the file; before that its bytes are carried
        // over and completed by the next call.
        const bool broken = step.status == framing::Status::Bad || (incomplete && m_ended);
        if (broken) {
            chunk.trailingError =
                QStringLiteral("%1: %2 %3 at byte %4: %5")
                    .arg(chunk.fileName, level == framing::Level::Block ? QStringLiteral("block")
                                                                        : QStringLiteral("record"))
                    .arg(unitNumber + std::int64_t(chunk.spans.size()))
                    .arg(chunk.fileOffset + std::int64_t(pos))
                    .arg(framing::message(framing::faultAt(level, bytes + pos, size - pos)))
                    .toStdString();
        } else {
            m_carry.append(chunk.bytes.data() + pos, size - pos);
        }
        // Dropping the tail keeps the chunk to whole units, and lets next() advance the file
        // offset to where the carry begins.
        chunk.bytes.truncate(pos);
        unitNumber += std::int64_t(chunk.spans.size());
        return !broken;
    }
}

void ChunkReader::skipLongLine() {
    // The line's bytes are dropped as they come, up to its newline.
    std::string scratch;
    for (;;) {
        // The carry starts inside the refused line. What follows the newline is the start of the
        // next line and stays there.
        const std::size_t newline = m_carry.find('\n');
        if (newline != std::string::npos) {
            m_carry.dropFront(newline + 1);
            m_skippingLine = false;
            return;
        }
        m_carry.clear();
        // m_skippingLine stays set at the end of the file; openNext() clears it for the next one.
        if (m_ended)
            return;
        fill(m_carry, kChunkBytes);
    }
}

void ChunkReader::refuseLongLine(Chunk &chunk) {
    chunk.trailingError = QStringLiteral("%1: line %2: longer than %3 bytes, the longest line "
                                         "that the record can give")
                              .arg(chunk.fileName)
                              .arg(m_unitNumber)
                              .arg(m_maxLineBytes)
                              .toStdString();
    // Reached only when the long line is the chunk's first, so the bytes handed to the carry begin
    // with that line and m_unitNumber is its number.
    m_carry.swap(chunk.bytes);
    chunk.bytes.clear();
    ++m_unitNumber;
    m_skippingLine = true;
    skipLongLine();
}

void ChunkReader::nextLines(Chunk &chunk) {
    if (m_skippingLine)
        skipLongLine();
    chunk.bytes.swap(m_carry);
    m_carry.clear();
    // The chunk ends after its last whole line; every byte is searched for a newline once,
    // however long the line that is being read.
    std::size_t lineStart = 0;
    std::size_t searched = 0;
    std::int64_t lines = 0;
    for (;;) {
        // The target moves ahead of what has been searched: after 131072 bytes without a newline
        // it becomes 196608, so a long line keeps growing in place.
        fill(chunk.bytes, std::max(kChunkBytes, searched + kChunkBytes / 2));
        const char *bytes = chunk.bytes.data();
        const std::size_t size = chunk.bytes.size();
        bool tooLong = false;
        while (searched < size) {
            const auto *newline =
                static_cast<const char *>(std::memchr(bytes + searched, '\n', size - searched));
            const std::size_t end = newline ? std::size_t(newline - bytes) : size;
            // Tested on an unfinished line too, so one without a newline is refused without being
            // read whole. A line of exactly m_maxLineBytes, its newline not counted, still passes.
            if (end - lineStart > m_maxLineBytes) {
                tooLong = true;
                break;
            }
            if (!newline) {
                searched = size;
                break;
            }
            lineStart = searched = end + 1;
            ++lines;
        }
        // When whole lines come before the long one they are given first; the long line is carried
        // over and refused as the first line of the next call.
        if (tooLong && lines == 0)
            return refuseLongLine(chunk);
        if (tooLong || m_ended || (lines != 0 && size >= kChunkBytes)) {
            // With "a\nb" at the end of the file, lineStart is 2 and size 3: "b" becomes the
            // second line and nothing is carried.
            if (m_ended && !tooLong && lineStart < size) {
                // The last line, without its newline.
                lineStart = size;
                ++lines;
            }
            m_carry.append(chunk.bytes.data() + lineStart, size - lineStart);
            chunk.bytes.truncate(lineStart);
            // Room after the last line, so that each line is parsed where it is.
            chunk.bytes.reserveMore(JsonLine::kReadAhead);
            m_unitNumber += lines;
            return;
        }
    }
}

} // namespace converter
