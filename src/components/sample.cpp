// SPDX-License-Identifier: MIT
#include "components/sample.h"

#include "components/buffer.h"
#include "platform/automation.h"

namespace {

// Moves a Sample's properties to and from a buffer's Data property as CommArea bytes. Both
// directions first pass their argument through one check, which accepts only a non-null object
// reference with the buffer's ProgID.
automation::Object bufferArgument(const QVariant &argument, const QString &method) {
    const auto buffer = argument.value<automation::Object>();
    if (argument.metaType() != QMetaType::fromType<automation::Object>() || buffer.isNull() ||
        buffer.progId() != QLatin1StringView(kBufferProgId))
        throw automation::Error(
            QStringLiteral("Type mismatch: '%1' takes a %2").arg(method, kBufferProgId));
    return buffer;
}

} // namespace

void Sample::BuildMoxOBuf(QVariant &buffer) {
    // The argument is checked before the record is encoded, and Data is set last, so a record that
    // does not encode leaves the buffer unchanged.
    bufferArgument(buffer, QStringLiteral("BuildMoxOBuf"))
        .set(QStringLiteral("Data"), encodeSampleCommArea({m_name, m_dateOfBirth, m_yearsService}));
}

void Sample::BuildObject(QVariant &buffer) {
    const SampleRecord record =
        decodeSampleCommArea(bufferArgument(buffer, QStringLiteral("BuildObject"))
                                 .get(QStringLiteral("Data"))
                                 .toByteArray());
    m_name = record.name;
    m_dateOfBirth = record.dateOfBirth;
    m_yearsService = record.yearsService;
}
