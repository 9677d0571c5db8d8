// SPDX-License-Identifier: MIT
#include "copybook/reader.h"
#include "copybook/record_codec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Any bytes either fail to read with a FieldError, or read as values that write without an
// error, and the written bytes read as the same numbers. The first writing may differ from the
// input (sign F for C, a negative zero, a hexadecimal float not normalised, a byte a code page
// does not map back), so from there on the bytes and values must stay as they are.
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

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

struct Codecs {
    Codecs()
        : copybook(copybook::read(QString::fromLatin1(kCopybook), QStringLiteral("every.cpy"))),
          record(copybook.records.front()) {
        copybook::Dialect wholeBinary = copybook::Dialect::ibm();
        wholeBinary.binaryLimitedToPicture = false;
        codecs.emplace_back(record, copybook::Dialect::ibm());
        codecs.emplace_back(record, wholeBinary);
        codecs.emplace_back(record, copybook::Dialect::ibm(*copybook::CodePage::find(u"273")));
        codecs.emplace_back(record, copybook::Dialect::gnucobol());
        codecs.emplace_back(record, copybook::Dialect::gnucobol(copybook::CodePage::ascii()));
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const Codecs codecs;
    if (size == 0)
        return 0;
    const copybook::RecordCodec &codec = codecs.codecs[data[0] % codecs.codecs.size()];
    const std::string_view bytes(reinterpret_cast<const char *>(data + 1), size - 1);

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
