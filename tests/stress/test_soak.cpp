// SPDX-License-Identifier: MIT
#include "components/registration.h"
#include "components/sample_commarea.h"
#include "platform/automation.h"
#include "support/sample_record.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

#include <unistd.h>

using automation::Object;

namespace {

// Sends a different record from one object through a buffer into another, 100,000 times, and fails
// at the first round whose length, data size or values differ. The objects and the buffer are made
// once and reused, so memory that keeps growing comes from the calls themselves. Resident size is
// noted after the settling rounds and again at the end, and the difference is held to a limit.
constexpr int kRounds = 100'000;
// Caches and allocator pools have settled by then; growth after it is what a leak looks like.
constexpr int kSettlingRounds = 1'000;
// Spread over the 99,000 rounds measured, 1 MiB is under 11 bytes a round, so even a small block
// lost each time goes over it.
constexpr qint64 kResidentGrowthLimit = 1024 * 1024;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed blocks in quarantine, so resident size grows without a leak;
// there LeakSanitizer is the check.
constexpr bool kResidentSizeIsTheProgramsOwn = false;
#else
constexpr bool kResidentSizeIsTheProgramsOwn = true;
#endif

// The second field of /proc/self/statm: resident pages.
qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/statm");
    // The file counts pages, so 2,500 pages of 4,096 bytes give 10,240,000.
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

const QDate kFirstDay(automation::kFirstYear, 1, 1);
// The added one counts both end days, so the remainder taken below can reach the last day as well.
const qint64 kDays = kFirstDay.daysTo(QDate(automation::kLastYear, 12, 31)) + 1;

// A different record each round, spread over every year and the whole 16-bit range.
SampleRecord recordOfRound(int round) {
    // Round 1 gives 37 days after the first day and -32761 years. As 7 and 65536 share no factor,
    // 65,536 rounds visit each 16-bit value once. The round number in the name keeps a record left
    // from an earlier round from passing as this one.
    return {QStringLiteral("Zoë %1").arg(round),
            QDateTime(kFirstDay.addDays(qint64(round) * 37 % kDays), QTime(0, 0), Qt::UTC),
            qint16(round * 7 % 65536 - 32768)};
}

void write(const Object &sample, const SampleRecord &record) {
    sample.set(QStringLiteral("Name"), record.name);
    sample.set(QStringLiteral("DateOfBirth"), record.dateOfBirth);
    // Wrapped as a qint16 so that the variant keeps the 16-bit type and is not widened to int.
    sample.set(QStringLiteral("YearsService"), QVariant::fromValue(record.yearsService));
}

SampleRecord read(const Object &sample) {
    return {sample.get(QStringLiteral("Name")).toString(),
            sample.get(QStringLiteral("DateOfBirth")).toDateTime(),
            sample.get(QStringLiteral("YearsService")).value<qint16>()};
}

} // namespace

class TestSoak : public QObject {
    Q_OBJECT

private slots:
    void roundTripsKeepRecordsAndMemory() {
        automation::Registry registry;
        registerComponents(registry);
        const Object object1 = registry.create(QStringLiteral("MoxBOS.Sample"));
        const Object object2 = registry.create(QStringLiteral("MoxBOS.Sample"));
        QVariant buffer = QVariant::fromValue(registry.create(QStringLiteral("Mox.Buffer")));

        qint64 settled = 0;
        for (int round = 1; round <= kRounds; ++round) {
            const SampleRecord record = recordOfRound(round);
            write(object1, record);
            object1.call(QStringLiteral("BuildMoxOBuf"), buffer);
            // Fetched from the variant after the call, so the checks look at what it holds by
            // then.
            const Object commArea = buffer.value<Object>();
            const qint16 length = commArea.get(QStringLiteral("length")).value<qint16>();
            const QByteArray data = commArea.get(QStringLiteral("Data")).toByteArray();
            object2.call(QStringLiteral("BuildObject"), buffer);
            if (length != kSampleCommAreaLength || data.size() != kSampleCommAreaLength ||
                !(read(object2) == record))
                QFAIL(qPrintable(QStringLiteral("round %1 did not come back").arg(round)));
            if (round == kSettlingRounds)
                settled = residentBytes();
        }
        const qint64 growth = residentBytes() - settled;
        qInfo("resident size grew by %lld bytes after the first %d rounds", growth,
              kSettlingRounds);
        // Growth is logged in either build but judged only where freed blocks are not held back.
        if (kResidentSizeIsTheProgramsOwn)
            QVERIFY2(growth <= kResidentGrowthLimit, "resident size grew by more than 1 MiB");
    }
};

QTEST_GUILESS_MAIN(TestSoak)
#include "test_soak.moc"
