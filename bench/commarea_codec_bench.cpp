// SPDX-License-Identifier: MIT
// The CommArea codec on the record a new window starts with: directly, and as the window
// drives it, through the automation layer.

#include "components/buffer.h"
#include "components/registration.h"
#include "components/sample.h"
#include "components/sample_commarea.h"
#include "copybook/reader.h"
#include "copybook/record_codec.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

SampleRecord defaultRecord() {
    return {QStringLiteral("Your Name"), QDateTime(QDate(1996, 1, 1), QTime(0, 0), Qt::UTC), 0};
}

void encodeDirectly(benchmark::State &state) {
    const SampleRecord record = defaultRecord();
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeSampleCommArea(record));
}
BENCHMARK(encodeDirectly);

void decodeDirectly(benchmark::State &state) {
    const QByteArray commArea = encodeSampleCommArea(defaultRecord());
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeSampleCommArea(commArea));
}
BENCHMARK(decodeDirectly);

// One object writes the CommArea into the buffer and a second reads it back, as the
// window's two buttons do; the objects are created once, as the window creates them.
void roundTripThroughAutomation(benchmark::State &state) {
    automation::Registry registry;
    registerComponents(registry);
    const automation::Object writer = registry.create(QString::fromLatin1(kSampleProgId));
    const automation::Object reader = registry.create(QString::fromLatin1(kSampleProgId));
    const automation::Object buffer = registry.create(QString::fromLatin1(kBufferProgId));
    QVariant bufferArgument = QVariant::fromValue(buffer);
    const SampleRecord record = defaultRecord();
    for (auto _ : state) {
        writer.set(QStringLiteral("Name"), record.name);
        writer.set(QStringLiteral("DateOfBirth"), record.dateOfBirth);
        writer.set(QStringLiteral("YearsService"), QVariant::fromValue(record.yearsService));
        writer.call(QStringLiteral("BuildMoxOBuf"), bufferArgument);
        benchmark::DoNotOptimize(buffer.get(QStringLiteral("length")));
        benchmark::DoNotOptimize(buffer.get(QStringLiteral("Data")));
        reader.call(QStringLiteral("BuildObject"), bufferArgument);
        benchmark::DoNotOptimize(reader.get(QStringLiteral("Name")));
        benchmark::DoNotOptimize(reader.get(QStringLiteral("DateOfBirth")));
        benchmark::DoNotOptimize(reader.get(QStringLiteral("YearsService")));
    }
}
BENCHMARK(roundTripThroughAutomation);

// The copybook library on its own, as a converter drives it: every field of a record to text
// and back, for the Sample's 37 bytes and for a wide record of every usage.
struct RecordFixture {
    explicit RecordFixture(const copybook::Copybook &source)
        : copybook(source), codec(copybook.records.front(), copybook::Dialect::ibm(), cutting()),
          bytes(size_t(copybook.records.front().maxLength()), '\0') {
        codec.forEachField(bytes, [&](const copybook::Occurrence &occurrence) {
            const copybook::Item &item = copybook.records.front().items[size_t(occurrence.item)];
            const bool number = item.category == copybook::Category::Numeric ||
                                item.category == copybook::Category::FloatingPoint;
            const bool fractionOnly = item.digits - item.scalingPositions <= item.scale &&
                                      item.category == copybook::Category::Numeric;
            values.push_back(!number ? "Abc" : fractionOnly ? "0.1" : "1");
            codec.encode(occurrence, values.back(), bytes.data());
        });
    }

    // A text of three letters in a field of one.
    static copybook::CodecOptions cutting() {
        copybook::CodecOptions options;
        options.cutLongText = true;
        return options;
    }

    copybook::Copybook copybook;
    copybook::RecordCodec codec;
    std::string bytes;
    std::vector<std::string> values;
};

const RecordFixture &sampleRecord() {
    static const RecordFixture fixture(copybook::read(sampleCopybook(), QStringLiteral("sample")));
    return fixture;
}

const RecordFixture &wideRecord() {
    static const RecordFixture fixture(copybook::readFile(QStringLiteral(WIDE_COPYBOOK)));
    return fixture;
}

void decodeFields(benchmark::State &state, const RecordFixture &fixture) {
    std::string text;
    for (auto _ : state) {
        text.clear();
        fixture.codec.forEachField(fixture.bytes, [&](const copybook::Occurrence &occurrence) {
            fixture.codec.decode(occurrence, fixture.bytes, text);
        });
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(fixture.bytes.size()));
}

void encodeFields(benchmark::State &state, const RecordFixture &fixture) {
    std::string bytes = fixture.bytes;
    for (auto _ : state) {
        size_t next = 0;
        fixture.codec.forEachField(bytes, [&](const copybook::Occurrence &occurrence) {
            fixture.codec.encode(occurrence, fixture.values[next++], bytes.data());
        });
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
}

// What the Sample pays once, the first time it builds or reads a CommArea.
void readSampleCopybook(benchmark::State &state) {
    const QString text = sampleCopybook();
    for (auto _ : state)
        benchmark::DoNotOptimize(copybook::read(text, QStringLiteral("sample_commarea.cpy")));
}
BENCHMARK(readSampleCopybook);

void decodeSampleRecordFields(benchmark::State &state) {
    decodeFields(state, sampleRecord());
}
BENCHMARK(decodeSampleRecordFields);

void encodeSampleRecordFields(benchmark::State &state) {
    encodeFields(state, sampleRecord());
}
BENCHMARK(encodeSampleRecordFields);

void decodeWideRecordFields(benchmark::State &state) {
    decodeFields(state, wideRecord());
}
BENCHMARK(decodeWideRecordFields);

void encodeWideRecordFields(benchmark::State &state) {
    encodeFields(state, wideRecord());
}
BENCHMARK(encodeWideRecordFields);

} // namespace

BENCHMARK_MAIN();
