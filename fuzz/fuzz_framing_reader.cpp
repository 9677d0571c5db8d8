// SPDX-License-Identifier: MIT
#include "converter/block_framing.h"
#include "converter/chunk_reader.h"

#include <QTemporaryFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Any bytes, read as spanned records or as records of a length field, give records that lie
// within what was read, each no longer than the reader allows; and spanned records written
// again in blocks of any size read back as the same records, with no fault.
namespace {

// Both the record length given to the reader and the greatest length a length field may give.
constexpr int kLongest = 300;

// Aborting is what makes the fuzzer keep the input as a failure.
[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The records given, each led by four bytes of its length, as the spanned blocks' writer
// takes them from the records' converter.
class GivenRecords final : public converter::ChunkConverter {
public:
    // Keeps a reference and no copy, so the vector must outlive the converter.
    explicit GivenRecords(const std::vector<std::string> &records) : m_records(records) {}
    // The chunk is ignored: the output is the same records whatever the encoder passes in.
    void convert(const converter::Chunk &, converter::ChunkResult &result) override {
        result.output.clear();
        for (const std::string &record : m_records) {
            const std::size_t length = record.size();
            // The high byte comes first: a record of 300 bytes is led by 00 00 01 2C.
            const char word[4] = {char(length >> 24), char(length >> 16), char(length >> 8),
                                  char(length)};
            result.output.append(word, 4);
            result.output.append(record);
        }
        result.units = std::int64_t(m_records.size());
    }

private:
    const std::vector<std::string> &m_records;
};

// The records of all chunks in the order read; faulted is set once any chunk carries a trailing
// error.
struct Read {
    std::vector<std::string> records;
    bool faulted = false;
};

Read readAll(const QString &path, converter::Unit unit,
             const std::optional<converter::LengthFromField> &field) {
    converter::ChunkReader reader({path}, unit, kLongest, 0, field);
    converter::Chunk chunk;
    Read read;
    // Below any offset, so a first record at 0 passes. It is kept across chunks, so the order is
    // checked over the whole file.
    std::int64_t lastOffset = -1;
    while (reader.next(chunk)) {
        read.faulted = read.faulted || !chunk.trailingError.empty();
        if (chunk.recordOffsets.size() != chunk.spans.size())
            fail("a record without its offset");
        for (std::size_t i = 0; i < chunk.spans.size(); ++i) {
            const converter::Span span = chunk.spans[i];
            // The offset is widened before the sum, so that a bad span cannot wrap round in a
            // narrower type and pass.
            if (std::size_t(span.offset) + span.length > chunk.bytes.size())
                fail("a record beyond the bytes read");
            // Offsets must rise strictly; two records at the same offset fail as well.
            if (chunk.recordOffsets[i] <= lastOffset)
                fail("records out of the file's order");
            lastOffset = chunk.recordOffsets[i];
            // Copied, because the same chunk is handed to the next read while the records are
            // compared much later.
            read.records.emplace_back(chunk.bytes.data() + span.offset, span.length);
        }
    }
    return read;
}

// The file is emptied first, or a shorter input would keep the tail of the one before. The flush
// matters because the reader opens the file by its path and would not see bytes still in the
// buffer.
void write(QTemporaryFile &file, const char *bytes, std::size_t size) {
    if (!file.resize(0) || !file.seek(0) || file.write(bytes, qint64(size)) != qint64(size) ||
        !file.flush())
        fail("cannot write the scratch file");
}

// Encodes the records into blocks of blockSize, puts them in the scratch file over the input, and
// reads them back. Here a fault is a failure, unlike in the first reading, since these blocks come
// from the encoder.
void spannedWrittenAgainReadsTheSame(QTemporaryFile &file, const std::vector<std::string> &records,
                                     std::size_t blockSize) {
    converter::SpannedEncoder encoder(std::make_unique<GivenRecords>(records), blockSize);
    converter::Chunk none;
    converter::ChunkResult result;
    encoder.convert(none, result);
    write(file, result.output.data(), result.output.size());
    const Read again = readAll(file.fileName(), converter::Unit::SpannedRecords, std::nullopt);
    if (again.faulted || again.records != records)
        fail("spanned records written again read back otherwise");
}

// Describes a length field in the record's first two bytes. The byte given moves the length by
// -128 to 127, with 128 for no change, so adjusted lengths that are too short or negative are
// tried too.
std::optional<converter::LengthFromField> lengthField(std::uint8_t adjust) {
    converter::LengthFromField field;
    field.length.field = QStringLiteral("LENGTH");
    field.length.fieldEnd = 2;
    field.length.adjust = int(adjust) - 128;
    field.length.longest = kLongest;
    // Reads the two bytes high byte first, so 01 2C is 300. A first byte of FF stands in for a
    // field that holds no number, so that the reader's refusal is reached as well.
    field.value = [](const char *bytes, QString &why) -> std::optional<long long> {
        if (bytes[0] == '\xFF') {
            why = QStringLiteral("not a number");
            return std::nullopt;
        }
        return (std::uint8_t(bytes[0]) << 8 | std::uint8_t(bytes[1]));
    };
    return field;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // One file serves every run of the process; write replaces its content each time.
    static QTemporaryFile file;
    if (!file.isOpen() && !file.open())
        fail("cannot open a scratch file");
    // The first two bytes steer the run and the rest is the file. The low bit of the first picks
    // the framing; the second gives the block size or the length's adjustment.
    if (size < 2)
        return 0;
    const bool spanned = data[0] & 1;
    // Gives 9 to 128: a byte of 250 leaves 10 and makes blocks of 19. Sizes this small make longer
    // records span several blocks.
    const std::size_t blockSize = 9 + data[1] % 120;
    write(file, reinterpret_cast<const char *>(data + 2), size - 2);
    if (!spanned) {
        const Read read =
            readAll(file.fileName(), converter::Unit::FieldLengthRecords, lengthField(data[1]));
        // A record holds its own length field, so it has at least two bytes. Whether the reading
        // faulted is not looked at, as arbitrary bytes may well give a bad length.
        for (const std::string &record : read.records)
            if (record.size() < 2 || record.size() > std::size_t(kLongest))
                fail("a record of a length its field cannot give");
        return 0;
    }
    const Read read = readAll(file.fileName(), converter::Unit::SpannedRecords, std::nullopt);
    // A whole segment may be longer than the layout, to be named by the records' converter;
    // a joined record may not.
    std::vector<std::string> joinable;
    for (const std::string &record : read.records) {
        if (record.size() > framing::kMostRecordBytes)
            fail("a spanned record longer than the reader allows");
        // Longer records are left out, because small blocks would split them into segments, and
        // the reader would then refuse the joined record.
        if (record.size() <= std::size_t(kLongest))
            joinable.push_back(record);
    }
    spannedWrittenAgainReadsTheSame(file, joinable, blockSize);
    return 0;
}
