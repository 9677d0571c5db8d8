// SPDX-License-Identifier: MIT
// The converter's own decode and encode loops on one thread beside loops written by hand for
// the Sample alone, both over records and lines already in memory, in chunks of the size the
// converter reads, timing only the loops. Each pair runs the two one after the other, the order
// alternating, and prints one line: what, then the loop's and the converter's seconds.
//
//   converter_loop_bench TABLES COPYBOOK PAIRS
#include "sample_loops.h"

#include "converter/json_line.h"
#include "converter/record_decoder.h"
#include "converter/record_encoder.h"
#include "copybook/reader.h"

#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using converter::Chunk;
using converter::ChunkResult;

// The distinct block is written kCopies times over, so a run works on 2,000,000 records.
constexpr int kDistinctRecords = 100'000;
constexpr int kCopies = 20;
// What the converter's reader puts in one chunk.
constexpr std::size_t kChunkBytes = 128 * 1024;

// Marked noreturn because callers carry straight on after the check, as main does when it uses the
// tables.
[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "converter_loop_bench: %s\n", what);
    std::exit(1);
}

// The records converter_bench.py generates: a name, a packed date, a halfword.
std::string sampleRecords(const unsigned char *latin1) {
    // Inverts the page: latin1 gives a character for each byte, this gives the byte for each
    // character. It relies on each character code appearing once in the table, so that every entry
    // is filled.
    unsigned char fromLatin1[256];
    for (int byte = 0; byte < 256; ++byte)
        fromLatin1[latin1[byte]] = static_cast<unsigned char>(byte);
    std::string block;
    for (int i = 0; i < kDistinctRecords; ++i) {
        // The longest name, with i at 99999, has 27 characters, so the resize to 30 only pads and
        // never cuts a digit.
        std::string name = "EMPLOYEE " + std::to_string(i) + " OF THE BENCH";
        name.resize(30, ' ');
        for (char &c : name)
            c = char(fromLatin1[static_cast<unsigned char>(c)]);
        // Days stop at 28, so every month gets a valid date: i = 0 gives 19000101 and i = 99999
        // gives 19990412.
        const int date = 19000000 + (i % 100) * 10000 + (1 + i % 12) * 100 + 1 + i % 28;
        char packed[11];
        // Nine digits and the sign nibble F are spelled as ten hex characters, then read in pairs:
        // 19000101 becomes 019000101F, the bytes 01 90 00 10 1F.
        std::snprintf(packed, sizeof packed, "0%08dF", date);
        for (int at = 0; at < 5; ++at)
            name += char(std::strtol(std::string(packed + 2 * at, 2).c_str(), nullptr, 16));
        // Runs from -9999 to 9999 and is stored high byte first in two's complement: -9999 becomes
        // D8 F1.
        const int years = i % 19999 - 9999;
        name += char((years >> 8) & 0xFF);
        name += char(years & 0xFF);
        block += name;
    }
    std::string records;
    for (int copy = 0; copy < kCopies; ++copy)
        records += block;
    return records;
}

Chunk chunkOf(std::string_view bytes, std::int64_t firstUnit) {
    Chunk chunk;
    chunk.fileName = QStringLiteral("bench");
    chunk.firstUnit = firstUnit;
    chunk.fileOffset = 0;
    // The JSON parser reads ahead past each line, as the reader lets it.
    chunk.bytes.reserveMore(bytes.size() + converter::JsonLine::kReadAhead);
    chunk.bytes.append(bytes);
    return chunk;
}

std::vector<Chunk> recordChunks(const std::string &records) {
    // Rounded down to whole records so that none is split between chunks: at 37 bytes, 3542
    // records or 131054 bytes. The last chunk may be shorter, as substr stops at the end.
    const std::size_t perChunk = kChunkBytes / SAMPLE_RECORD * SAMPLE_RECORD;
    std::vector<Chunk> chunks;
    for (std::size_t at = 0; at < records.size(); at += perChunk)
        chunks.push_back(chunkOf(std::string_view(records).substr(at, perChunk), 0));
    return chunks;
}

// Whole lines, a chunk's worth at a time.
std::vector<Chunk> lineChunks(const std::string &lines) {
    std::vector<Chunk> chunks;
    for (std::size_t at = 0; at < lines.size();) {
        // The search starts a full chunk ahead, so a chunk can pass kChunkBytes by part of a line.
        // Capping the start at the last byte lets the final newline still be found; empty input
        // never enters the loop, so size() - 1 cannot wrap.
        std::size_t end = lines.find('\n', std::min(lines.size() - 1, at + kChunkBytes));
        end = end == std::string::npos ? lines.size() : end + 1;
        chunks.push_back(chunkOf(std::string_view(lines).substr(at, end - at), 1));
        at = end;
    }
    return chunks;
}

double seconds(auto &&loop) {
    const auto start = std::chrono::steady_clock::now();
    loop();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Joins the output in chunk order, untimed. main uses it to make the JSON lines and to check the
// encoder, so a chunk that fails ends the program before any timing.
std::string converted(converter::ChunkConverter &converter, const std::vector<Chunk> &chunks) {
    std::string all;
    ChunkResult result;
    for (const Chunk &chunk : chunks) {
        converter.convert(chunk, result);
        if (result.failed)
            fail(result.diagnostics.c_str());
        all += result.output.view();
    }
    return all;
}

// Holds the chunks by reference, so both vectors must outlive it. The output buffers are allocated
// here once, which keeps their allocation out of the timed loops.
struct Loops {
    const std::vector<Chunk> &records;
    const std::vector<Chunk> &lines;
    // Room for a full chunk of records with every line at its longest; each chunk overwrites the
    // one before.
    std::vector<char> text = std::vector<char>(kChunkBytes / SAMPLE_RECORD * SAMPLE_LONGEST_LINE);
    std::vector<unsigned char> bytes = std::vector<unsigned char>(kChunkBytes * 2);
    ChunkResult result{};
    // Adds up what every loop returns, and main reads it at the end, so the compiler cannot drop
    // the work as unused.
    std::size_t sink = 0;

    void handDecode() {
        for (const Chunk &chunk : records)
            sink += sampleDecode(reinterpret_cast<const unsigned char *>(chunk.bytes.data()),
                                 chunk.bytes.size() / SAMPLE_RECORD, text.data());
    }
    void handEncode() {
        for (const Chunk &chunk : lines)
            sink += sampleEncode(chunk.bytes.data(), chunk.bytes.size(), bytes.data());
    }
    // Leaves result.failed unread inside the timing; main has already put the same chunks through
    // converted(), which stops on a failure.
    void ours(converter::ChunkConverter &converter, const std::vector<Chunk> &chunks) {
        for (const Chunk &chunk : chunks) {
            converter.convert(chunk, result);
            sink += result.output.size();
        }
    }
    // Even indexes run the hand-written loop first and odd ones the converter, so that neither
    // gains from always running second. The printed order stays the same: hand, then converter.
    void pair(const char *what, int index, auto hand, auto own) {
        double handSeconds = 0;
        double ownSeconds = 0;
        if (index % 2 == 0) {
            handSeconds = seconds(hand);
            ownSeconds = seconds(own);
        } else {
            ownSeconds = seconds(own);
            handSeconds = seconds(hand);
        }
        std::printf("%s %.6f %.6f\n", what, handSeconds, ownSeconds);
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 4)
        fail("usage: converter_loop_bench TABLES COPYBOOK PAIRS");
    QFile tables(QString::fromLocal8Bit(argv[1]));
    if (!tables.open(QIODevice::ReadOnly))
        fail("cannot read the tables");
    const QByteArray table = tables.readAll();
    if (table.size() != 512)
        fail("the tables are not 512 bytes");
    // Points into table's own storage, the second 256 bytes, so table has to stay alive and
    // unchanged while latin1 is in use.
    const auto *latin1 = reinterpret_cast<const unsigned char *>(table.constData() + 256);
    sampleLoopsInit(latin1);

    const copybook::Copybook book = copybook::readFile(QString::fromLocal8Bit(argv[2]));
    const converter::RecordPlan plan(book.records.front(), copybook::Dialect::ibm(), {});
    converter::RecordDecoder decoder(plan, converter::OutputFormat::JsonLines,
                                     converter::ErrorPolicy::Stop);
    converter::RecordEncoder encoder(plan, converter::Framing::Fixed, converter::ErrorPolicy::Stop);

    const std::string records = sampleRecords(latin1);
    // The :: is needed because the new variable already hides the function of the same name within
    // its own initializer; lineChunks below is the same.
    const std::vector<Chunk> recordChunks = ::recordChunks(records);
    const std::string lines = converted(decoder, recordChunks);
    const std::vector<Chunk> lineChunks = ::lineChunks(lines);

    // Both loops give the same bytes, or the comparison means nothing.
    std::string handLines(records.size() / SAMPLE_RECORD * SAMPLE_LONGEST_LINE, '\0');
    // The buffer starts at the largest possible size and is cut to the length sampleDecode
    // returns, so the comparison covers length as well as content.
    handLines.resize(sampleDecode(reinterpret_cast<const unsigned char *>(records.data()),
                                  records.size() / SAMPLE_RECORD, handLines.data()));
    if (handLines != lines)
        fail("the hand-written decode writes other lines than the converter");
    std::string handRecords(records.size(), '\0');
    // sampleEncode returns a count of records, not bytes, hence the division.
    if (sampleEncode(lines.data(), lines.size(),
                     reinterpret_cast<unsigned char *>(handRecords.data())) !=
            records.size() / SAMPLE_RECORD ||
        handRecords != records)
        fail("the hand-written encode writes other records than the input");
    if (converted(encoder, lineChunks) != records)
        fail("the converter's encode writes other records than the input");

    // A header line before the pairs: the number of records, their bytes, and the bytes of the
    // same records as JSON lines.
    std::printf("records %zu %zu %zu\n", records.size() / SAMPLE_RECORD, records.size(),
                lines.size());
    Loops loops{recordChunks, lineChunks};
    const int pairs = std::atoi(argv[3]);
    for (int index = 0; index < pairs; ++index) {
        loops.pair(
            "decode", index, [&] { loops.handDecode(); },
            [&] { loops.ours(decoder, recordChunks); });
        loops.pair(
            "encode", index, [&] { loops.handEncode(); }, [&] { loops.ours(encoder, lineChunks); });
    }
    // The exit status is 1 when the loops produced nothing, as when PAIRS is 0 and no pair runs.
    return loops.sink == 0;
}
