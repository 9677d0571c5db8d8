// SPDX-License-Identifier: MIT
#include "components/buffer.h"
#include "components/registration.h"
#include "components/sample.h"
#include "platform/automation.h"

#include <QDateTime>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Any bytes given to BuildObject either fail with automation::Error and leave the object as it
// was, or give a record that BuildMoxOBuf writes into bytes that BuildObject reads back the same.
namespace {

using Properties = QVariantList;

// The values stand in the order of the indexes that write uses, so whole lists can be compared and
// kBefore serves as both input and expected result.
Properties read(const automation::Object &sample) {
    return {sample.get(QStringLiteral("Name")), sample.get(QStringLiteral("DateOfBirth")),
            sample.get(QStringLiteral("YearsService"))};
}

void write(const automation::Object &sample, const Properties &properties) {
    sample.set(QStringLiteral("Name"), properties[0]);
    sample.set(QStringLiteral("DateOfBirth"), properties[1]);
    sample.set(QStringLiteral("YearsService"), properties[2]);
}

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

struct Components {
    Components() { registerComponents(registry); }

    automation::Object create(const char *progId) const {
        return registry.create(QString::fromLatin1(progId));
    }

    automation::Registry registry;
};

// Distinct from any record the bytes could hold: the name is longer than the layout keeps.
const Properties kBefore{QStringLiteral("An object that no CommArea can rebuild"),
                         QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC),
                         QVariant::fromValue(qint16(-1))};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Static, so the components are registered once for the whole process. The buffers and samples
    // are still created anew for each input, so no property values carry over between runs.
    static const Components components;
    // Input past Buffer::kMaxLength is dropped, so the Data set below never exceeds that limit.
    const QByteArray bytes(reinterpret_cast<const char *>(data),
                           static_cast<qsizetype>(std::min<size_t>(size, Buffer::kMaxLength)));

    QVariant buffer = QVariant::fromValue(components.create(kBufferProgId));
    // value returns a copy of the Object, so this reaches the buffer passed to BuildObject only
    // because copies refer to the same component.
    buffer.value<automation::Object>().set(QStringLiteral("Data"), bytes);
    const automation::Object sample = components.create(kSampleProgId);
    write(sample, kBefore);
    // Only this first call may refuse. An Error from the later calls is not caught and ends the
    // process, so a record that decodes but cannot be written or read again counts as a failure.
    try {
        sample.call(QStringLiteral("BuildObject"), buffer);
    } catch (const automation::Error &) {
        if (read(sample) != kBefore)
            fail("a CommArea that was refused changed the object");
        return 0;
    }
    const Properties decoded = read(sample);

    QVariant rewritten = QVariant::fromValue(components.create(kBufferProgId));
    sample.call(QStringLiteral("BuildMoxOBuf"), rewritten);
    const automation::Object copy = components.create(kSampleProgId);
    copy.call(QStringLiteral("BuildObject"), rewritten);
    // Records are compared, not bytes, so input that encodes the same values differently passes.
    if (read(copy) != decoded)
        fail("the CommArea written from a decoded record decodes to another record");
    return 0;
}
