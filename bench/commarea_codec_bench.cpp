// The CommArea codec on the record a new window starts with: directly, and as the window
// drives it, through the automation layer.

#include "components/buffer.h"
#include "components/registration.h"
#include "components/sample.h"
#include "components/sample_commarea.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
