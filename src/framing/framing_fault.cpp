// SPDX-License-Identifier: MIT
#include "framing/framing_fault.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace framing {
namespace {

QString unitName(Level level) {
    return level == Level::Record ? QStringLiteral("record") : QStringLiteral("block");
}

} // namespace

Fault faultAt(Level level, const char *bytes, std::size_t available) {
    const Step at = step(bytes, available);
    Fault fault{Fault::Kind::PastEnd, level, at.length, available};
    if (available < kDescriptorBytes)
        fault.kind = Fault::Kind::ShortWord;
    else if (at.status == Status::Bad)
        fault.kind = Fault::Kind::BadWord;
    std::memcpy(fault.word, bytes, std::min(available, kDescriptorBytes));
    return fault;
}

Fault shortFixed(std::size_t left, std::size_t recordLength) {
    return {Fault::Kind::ShortFixed, Level::Record, recordLength, left};
}

QString message(const Fault &fault) {
    const QString unit = unitName(fault.level);
    switch (fault.kind) {
    case Fault::Kind::BadWord:
        return QStringLiteral("not a %1 descriptor word: %2")
            .arg(unit, QString::fromLatin1(
                           QByteArray(reinterpret_cast<const char *>(fault.word), kDescriptorBytes)
                               .toHex(' ')
                               .toUpper()));
    case Fault::Kind::ShortWord:
        return QStringLiteral(
                   "a short last %1: %2 bytes left over, too few for a %1 descriptor word")
            .arg(unit)
            .arg(fault.left);
    case Fault::Kind::PastEnd:
        return QStringLiteral("a short last %1: its descriptor word gives %2 bytes, %3 are left")
            .arg(unit)
            .arg(fault.length)
            .arg(fault.left);
    case Fault::Kind::ShortFixed:
        return QStringLiteral("a short last record: %1 bytes left over, a record is %2 bytes")
            .arg(fault.left)
            .arg(fault.length);
    }
    return {};
}

} // namespace framing
