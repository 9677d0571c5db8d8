// SPDX-License-Identifier: MIT
#include "converter/record_decoder.h"
#include "converter/record_encoder.h"
#include "copybook/reader.h"
#include "copybook/record_codec.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Any bytes either fail to read with a FieldError, or read as values that write without an
// error, and the written bytes read as the same numbers. The first writing may differ from the
// input (sign F for C, a negative zero, a hexadecimal float not normalised, a byte a code page
// does not map back), so from there on the bytes and values must stay as they are.
//
// The same holds of a record of segments: its first byte picks one of the views of its body,
// the others are passed over, and the record is as long as the bytes go, its segment's length
// when written.
//
// And through the converter, FILLER kept: a record decodes to a JSON line that encodes to the
// same bytes, or one of the two refuses it naming a field; where the bytes come back in a
// normalised form (a sign in its preferred form), that form decodes to the same line and
// encodes to itself.
namespace {

// Every usage and sign form, a table of variable length and a redefinition.
const char kCopybook[] = R"(
       01  EVERY-USAGE.
           05  TEXT-FIELD          PIC X(5).
           05  RIGHT-TEXT          PIC X(3) JUSTIFIED RIGHT.
           05  ZONED-UNSIGNED      PIC 9(3).
           05  ZONED-TRAILING      PIC S9(3)V99.
           05  ZONED-LEADING       PIC S9(2) SIGN LEADING.
           05  ZONED-SEPARATE      PIC S9(2) SIGN TRAILING SEPARATE.
           05  ZONED-LEAD-SEP      PIC S9V9 SIGN LEADING SEPARATE.
           05  ZONED-SCALED        PIC 99PP.
           05  PACKED-UNSIGNED     PIC 9(4) COMP-3.
           05  PACKED-SIGNED       PIC S9(7)V99 COMP-3.
           05  PACKED-WIDE         PIC S9(18) COMP-3.
           05  HALF-WORD           PIC S9(4) COMP.
           05  FULL-WORD           PIC 9(9) BINARY.
           05  DOUBLE-WORD         PIC S9(16)V99 COMP-4.
           05  NATIVE-HALF         PIC 9(4) COMP-5.
           05  NATIVE-DOUBLE       PIC S9(18) COMP-5.
           05  SHORT-REAL          COMP-1.
           05  LONG-REAL           COMP-2.
           05  EDITED              PIC ZZ9.99-.
           05  SPARE               PIC X(4).
           05  SPARE-NUMBER        REDEFINES SPARE PIC S9(7) COMP-3.
           05  LINE-COUNT          PIC 9 COMP-3.
           05  ORDER-LINE OCCURS 0 TO 3 DEPENDING ON LINE-COUNT.
               10  LINE-CODE       PIC XX.
               10  LINE-AMOUNT     PIC S9(3) COMP-3.
)";

// GnuCOBOL's usages, national text, and text that may mix double bytes.
const char kWide[] = R"(
       01  WIDE-RECORD.
           05  TINY                BINARY-CHAR.
           05  TINY-UNSIGNED       BINARY-CHAR UNSIGNED.
           05  SHORT-SIGNED        BINARY-SHORT.
           05  LONG-UNSIGNED       BINARY-LONG UNSIGNED.
           05  WIDEST              BINARY-DOUBLE.
           05  WIDEST-UNSIGNED     BINARY-DOUBLE UNSIGNED.
           05  UNSIGNED-PACKED     PIC 9(5) COMP-6.
           05  UNSIGNED-CENTS      PIC 9(4)V99 COMP-6.
           05  BYTES-BINARY        PIC X(3) COMP-X.
           05  DIGITS-BINARY       PIC S9(5) COMP-X.
           05  SHORT-FLOAT         FLOAT-SHORT.
           05  LONG-FLOAT          FLOAT-LONG.
           05  ADDRESS-OF          POINTER.
           05  SUBSCRIPT           INDEX.
           05  NATIONAL-TEXT       PIC N(3).
           05  MIXED-TEXT          PIC X(8).
           05  MIXED-RIGHT         PIC X(6) JUSTIFIED RIGHT.
)";

// Double bytes alone, which only the pages of East Asia hold, beside mixed text.
const char kDoubleBytes[] = R"(
       01  DOUBLE-BYTE-RECORD.
           05  DOUBLE-BYTES        PIC G(3).
           05  DOUBLE-RIGHT        PIC N(2) DISPLAY-1 JUSTIFIED RIGHT.
           05  MIXED-TEXT          PIC X(6).
)";

// A header and three views of different lengths, each a record type of its own.
const char kSegments[] = R"(
       01  SEGMENT-RECORD.
           05  SEGMENT-TYPE        PIC X.
           05  SEGMENT-LONG.
               10  LONG-TEXT       PIC X(6).
               10  LONG-AMOUNT     PIC S9(5)V99 COMP-3.
               10  LONG-COUNT      PIC 9.
               10  LONG-ITEM       PIC 9 OCCURS 2.
           05  SEGMENT-SHORT REDEFINES SEGMENT-LONG.
               10  SHORT-NUMBER    PIC S9(4) COMP.
           05  SEGMENT-ZONED REDEFINES SEGMENT-LONG.
               10  FILLER          PIC X.
               10  ZONED           PIC S9(5).
)";

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Every dialect over one copybook: the mainframe's in two code pages, with binary truncation
// off, in text transfer, in pages of double bytes and little-endian; GnuCOBOL's, and big-endian.
struct Codecs {
    // With double bytes, only in the pages that have them.
    explicit Codecs(const char *text, bool doubleBytes = false)
        : copybook(copybook::read(QString::fromLatin1(text), QStringLiteral("every.cpy"))),
          record(copybook.records.front()) {
        if (doubleBytes) {
            for (const char16_t *page : {u"930", u"939", u"1364", u"1371", u"1388", u"1390"})
                codecs.emplace_back(record,
                                    copybook::Dialect::ibm(*copybook::CodePage::find(page)));
            return;
        }
        copybook::Dialect wholeBinary = copybook::Dialect::ibm();
        wholeBinary.binaryLimitedToPicture = false;
        codecs.emplace_back(record, copybook::Dialect::ibm());
        codecs.emplace_back(record, wholeBinary);
        codecs.emplace_back(record, copybook::Dialect::ibm(*copybook::CodePage::find(u"1141")));
        codecs.emplace_back(record, copybook::Dialect::ibm(copybook::CodePage::ascii()));
        codecs.emplace_back(record, copybook::Dialect::gnucobol());
        codecs.emplace_back(record, copybook::Dialect::gnucobol(copybook::CodePage::ascii()));
        // Pages of double bytes, and every binary item in the other byte order.
        copybook::Dialect bigEndian = copybook::Dialect::gnucobol();
        bigEndian.setBinaryOrder(copybook::ByteOrder::BigEndian);
        copybook::Dialect littleEndian = copybook::Dialect::ibm(*copybook::CodePage::find(u"939"));
        littleEndian.setBinaryOrder(copybook::ByteOrder::LittleEndian);
        codecs.emplace_back(record, copybook::Dialect::ibm(*copybook::CodePage::find(u"930")));
        codecs.emplace_back(record, copybook::Dialect::ibm(*copybook::CodePage::find(u"1388")));
        codecs.emplace_back(record, bigEndian);
        codecs.emplace_back(record, littleEndian);
    }

    copybook::Copybook copybook;
    const copybook::Record &record;
    std::vector<copybook::RecordCodec> codecs;
};

struct Value {
    copybook::ValueKind kind;
    std::string text;

    friend bool operator==(const Value &, const Value &) = default;
};

// The values of every occurrence but redefinitions, in order; false when the bytes do not read.
bool read(const copybook::RecordCodec &codec, std::string_view bytes, std::vector<Value> &values) {
    values.clear();
    try {
        codec.forEachField(bytes, [&](const copybook::Occurrence &occurrence) {
            if (occurrence.redefining)
                return;
            Value &value = values.emplace_back();
            value.kind = codec.decode(occurrence, bytes, value.text);
        });
    } catch (const copybook::FieldError &) {
        return false;
    }
    return true;
}

std::string write(const copybook::RecordCodec &codec, const std::vector<Value> &values) {
    std::string bytes(static_cast<size_t>(codec.record().maxLength()), '\0');
    size_t next = 0;
    try {
        const int length = codec.forEachField(bytes, [&](const copybook::Occurrence &occurrence) {
            if (occurrence.redefining)
                return;
            if (next == values.size())
                fail("writing visits more fields than reading did");
            codec.encode(occurrence, values[next++].text, bytes.data());
        });
        bytes.resize(static_cast<size_t>(length));
    } catch (const copybook::FieldError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        fail("values that were read do not write");
    }
    if (next != values.size())
        fail("writing visits fewer fields than reading did");
    return bytes;
}

// Calls each(item, offset) for every field of the record's header and of the one view of
// its body, walking the bytes; returns where the last one ends.
template <typename Each>
int forEachSegmentField(const copybook::RecordCodec &codec, std::string_view bytes, int view,
                        Each &&each) {
    const copybook::Record &record = codec.record();
    copybook::RecordWalk walk(record, codec.fields());
    walk.begin(bytes);
    int end = 0;
    const auto occurrence = [&](const auto &self, int item, int at) -> int {
        const copybook::Item &entry = record.items[size_t(item)];
        if (entry.children.empty()) {
            walk.require(item, at, entry.length);
            each(item, at, walk);
            end = std::max(end, at + entry.length);
            return entry.length;
        }
        return walk.members(item, at, [&](int child, int start) {
            const copybook::Item &inner = record.items[size_t(child)];
            if (item == 0 && child != view && child != 1)
                return inner.length * inner.occursMax;
            return walk.occurrences(child, start, walk.countOf(child),
                                    [&](int, int where) { return self(self, child, where); });
        });
    };
    occurrence(occurrence, 0, 0);
    return end;
}

bool readSegment(const copybook::RecordCodec &codec, std::string_view bytes, int view,
                 std::vector<Value> &values) {
    values.clear();
    try {
        forEachSegmentField(codec, bytes, view, [&](int item, int at, const auto &walk) {
            Value &value = values.emplace_back();
            value.kind =
                codec.field(item).decode(bytes.data() + at, value.text, walk.location(item, at));
        });
    } catch (const copybook::FieldError &) {
        return false;
    }
    return true;
}

std::string writeSegment(const copybook::RecordCodec &codec, int view,
                         const std::vector<Value> &values) {
    std::string bytes(static_cast<size_t>(codec.record().maxLength()), '\0');
    size_t next = 0;
    try {
        const int end =
            forEachSegmentField(codec, bytes, view, [&](int item, int at, const auto &walk) {
                if (next == values.size())
                    fail("writing a segment visits more fields than reading did");
                codec.field(item).encode(values[next++].text, bytes.data() + at,
                                         walk.location(item, at));
            });
        bytes.resize(static_cast<size_t>(end));
    } catch (const copybook::FieldError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        fail("values of a segment that were read do not write");
    }
    return bytes;
}

// The views of the body are items 2 on, after the header's type; the first byte picks one.
int segmentFuzz(const Codecs &codecs, const uint8_t *data, size_t size) {
    const copybook::RecordCodec &codec = codecs.codecs[data[0] % codecs.codecs.size()];
    const std::string_view bytes(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::vector<copybook::Item> &items = codec.record().items;
    std::vector<int> views;
    for (int child : items.front().children)
        if (child != 1)
            views.push_back(child);
    const int view = views[(data[0] / codecs.codecs.size()) % views.size()];
    std::vector<Value> values;
    if (!readSegment(codec, bytes, view, values))
        return 0;
    const std::string written = writeSegment(codec, view, values);
    std::vector<Value> again;
    if (!readSegment(codec, written, view, again))
        fail("a written segment does not read");
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i].kind == copybook::ValueKind::Number && again[i] != values[i])
            fail("a number of a segment read back as another");
    if (writeSegment(codec, view, again) != written)
        fail("the values read from a written segment wrote other bytes");
    return 0;
}

// Views of every length, FILLER groups whose fields share a name, kept FILLERs and a table of
// variable length.
const char kRoundTrip[] = R"(
       01  ROUND-TRIP.
           05  R-CODE              PIC X(5).
           05  R-CODE-N REDEFINES R-CODE PIC S9(5).
           05  R-AMOUNT            PIC S9(3) COMP-3.
           05  R-AMOUNT-TEXT REDEFINES R-AMOUNT PIC X(4).
           05  FILLER.
               10  R-FLAG          PIC X.
               10  FILLER          PIC X(2).
           05  FILLER.
               10  R-FLAG          PIC 9 COMP-3.
           05  R-GROUP.
               10  R-G-ONE         PIC 9(2).
               10  R-G-TWO         PIC S9(4) COMP.
           05  R-GROUP-VIEW REDEFINES R-GROUP.
               10  R-GV-TEXT       PIC X(3).
               10  FILLER          PIC X.
           05  FILLER              PIC X(2).
           05  R-COUNT             PIC 9.
           05  R-LINE OCCURS 0 TO 3 DEPENDING ON R-COUNT.
               10  R-LINE-CODE     PIC X.
               10  FILLER          PIC X.
               10  R-LINE-RATE     PIC SV99 COMP-3.
)";

// One record or line through the converter's own decoder or encoder, led by a descriptor word.
struct Converter {
    explicit Converter(const copybook::Dialect &dialect)
        : copybook(copybook::read(QString::fromLatin1(kRoundTrip), QStringLiteral("round.cpy"))),
          plan(copybook.records.front(), dialect, {}, {}, true),
          decoder(plan, converter::OutputFormat::JsonLines, converter::ErrorPolicy::Stop),
          encoder(plan, converter::Framing::Rdw, converter::ErrorPolicy::Stop) {}

    // The record's JSON line, or false with what the decoder said.
    bool decode(std::string_view record, std::string &out) {
        converter::Chunk chunk = emptyChunk();
        chunk.bytes.reserveMore(record.size() + converter::kDescriptorBytes);
        chunk.bytes.resizeForOverwrite(converter::kDescriptorBytes + record.size());
        std::copy(record.begin(), record.end(), chunk.bytes.end() - std::ptrdiff_t(record.size()));
        chunk.spans.push_back(
            {std::uint32_t(converter::kDescriptorBytes), std::uint32_t(record.size())});
        return run(decoder, chunk, out);
    }
    // The line's record, or false with what the encoder said.
    bool encode(std::string_view line, std::string &out) {
        converter::Chunk chunk = emptyChunk();
        // The JSON parser reads ahead past the line.
        chunk.bytes.reserveMore(line.size() + converter::JsonLine::kReadAhead);
        chunk.bytes.resizeForOverwrite(line.size());
        std::copy(line.begin(), line.end(), chunk.bytes.end() - std::ptrdiff_t(line.size()));
        if (!run(encoder, chunk, out))
            return false;
        out.erase(0, converter::kDescriptorBytes);
        return true;
    }
    static converter::Chunk emptyChunk() {
        converter::Chunk chunk;
        chunk.fileName = QStringLiteral("fuzz");
        chunk.firstUnit = 1;
        chunk.fileOffset = 0;
        return chunk;
    }
    bool run(converter::ChunkConverter &converter, const converter::Chunk &chunk,
             std::string &out) {
        converter::ChunkResult result;
        converter.convert(chunk, result);
        if (result.failed) {
            out = result.diagnostics;
            return false;
        }
        out.assign(result.output.view());
        return true;
    }
    // A refusal names the field it is about.
    void refusedByName(const std::string &message) const {
        for (const copybook::Item &item : plan.record().items)
            if (message.find(item.name.toStdString() + ' ') != std::string::npos ||
                message.find(item.name.toStdString() + ':') != std::string::npos)
                return;
        std::fprintf(stderr, "%s\n", message.c_str());
        fail("a refusal names no field");
    }

    copybook::Copybook copybook;
    converter::RecordPlan plan;
    converter::RecordDecoder decoder;
    converter::RecordEncoder encoder;
};

int roundTripFuzz(Converter &converter, const uint8_t *data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char *>(data), size);
    // The record as long as its counts make it, so that its length is no normalisation.
    try {
        bytes = bytes.substr(0, size_t(converter.plan.codec().length(bytes)));
    } catch (const copybook::FieldError &) {
        return 0;
    }
    std::string line;
    if (!converter.decode(bytes, line)) {
        converter.refusedByName(line);
        return 0;
    }
    std::string written;
    if (!converter.encode(line, written)) {
        converter.refusedByName(written);
        return 0;
    }
    if (written == bytes)
        return 0;
    std::string again;
    if (!converter.decode(written, again) || again != line)
        fail("the bytes encode wrote decode as another line: something was lost");
    std::string rewritten;
    if (!converter.encode(again, rewritten) || rewritten != written)
        fail("a normalised record does not come back as itself");
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const Codecs every(kCopybook);
    static const Codecs wide(kWide);
    static const Codecs doubleBytes(kDoubleBytes, true);
    static const Codecs segments(kSegments);
    static Converter ebcdic(copybook::Dialect::ibm());
    static Converter ascii(copybook::Dialect::gnucobol());
    if (size < 2)
        return 0;
    // The last byte's low bits pick the copybook, so that all grow from the same inputs.
    if (data[size - 1] & 1)
        return segmentFuzz(segments, data, size - 1);
    const int book = data[size - 1] >> 1 & 3;
    if (book == 3)
        return roundTripFuzz(data[0] & 1 ? ascii : ebcdic, data + 1, size - 2);
    const Codecs *const books[] = {&every, &wide, &doubleBytes};
    const Codecs &codecs = *books[book];
    const copybook::RecordCodec &codec = codecs.codecs[data[0] % codecs.codecs.size()];
    const std::string_view bytes(reinterpret_cast<const char *>(data + 1), size - 2);

    std::vector<Value> values;
    if (!read(codec, bytes, values))
        return 0;
    const std::string written = write(codec, values);
    std::vector<Value> again;
    if (!read(codec, written, again))
        fail("written bytes do not read");
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i].kind == copybook::ValueKind::Number && again[i] != values[i])
            fail("a number read back as another");
    const std::string rewritten = write(codec, again);
    if (rewritten != written)
        fail("the values read from written bytes wrote other bytes");
    std::vector<Value> last;
    if (!read(codec, rewritten, last) || last != again)
        fail("rewritten bytes read as other values");
    return 0;
}
