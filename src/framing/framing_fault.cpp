// SPDX-License-Identifier: MIT
#include "framing/framing_fault.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace framing {
namespace {

QString unitName(Level level) {
    switch (level) {
    case Level::Record:
        return QStringLiteral("record");
    case Level::Block:
        return QStringLiteral("block");
    case Level::Segment:
        return QStringLiteral("segment");
    }
    return {};
}

QString segmentName(Segment segment) {
    switch (segment) {
    case Segment::Whole:
        return QStringLiteral("a whole segment");
    case Segment::First:
        return QStringLiteral("a first segment");
    case Segment::Last:
        return QStringLiteral("a last segment");
    case Segment::Middle:
        return QStringLiteral("a middle segment");
    }
    return {};
}

Step stepAt(Level level, const char *bytes, std::size_t available) {
    if (level != Level::Segment)
        return step(bytes, available);
    const SegmentStep segment = segmentStep(bytes, available);
    return {segment.status, segment.length};
}

} // namespace

Fault faultAt(Level level, const char *bytes, std::size_t available) {
    const Step at = stepAt(level, bytes, available);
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

QString withoutFirst(Segment begunWith) {
    return QStringLiteral("a spanned record without its first segment: it begins with %1")
        .arg(segmentName(begunWith));
}

QString withoutLast(Segment followedBy) {
    return QStringLiteral("a spanned record without its last segment: %1 follows it")
        .arg(segmentName(followedBy));
}

QString endsInsideSpanned() {
    return QStringLiteral("a spanned record without its last segment: the file ends inside it");
}

QString brokenInsideSpanned() {
    return QStringLiteral(
        "a spanned record without its last segment: a broken descriptor word cuts it off");
}

QString longerThanLayout(std::size_t length, std::size_t longest) {
    return QStringLiteral("the record holds %1 bytes, more than its layout's longest, %2")
        .arg(length)
        .arg(longest);
}

QString lengthGives(const QString &field, long long value, long long adjust) {
    const QString gives =
        QStringLiteral("the length field %1 gives %2 bytes").arg(field).arg(value + adjust);
    if (adjust == 0)
        return gives;
    return QStringLiteral("%1 (%2 %3 %4)")
        .arg(gives)
        .arg(value)
        .arg(adjust < 0 ? QStringLiteral("less") : QStringLiteral("plus"))
        .arg(adjust < 0 ? -adjust : adjust);
}

QString lengthNotNumber(const QString &field, const QString &why) {
    return QStringLiteral("the length field %1 does not read as a whole number: %2")
        .arg(field, why);
}

QString lengthUnderField(const QString &gives, std::size_t fieldEnd) {
    return QStringLiteral("%1, fewer than the %2 bytes up to the field's own end")
        .arg(gives)
        .arg(fieldEnd);
}

QString lengthOverLayout(const QString &gives, std::size_t longest) {
    return QStringLiteral("%1, more than the layout's longest record, %2").arg(gives).arg(longest);
}

QString lengthPastEnd(const QString &gives, std::size_t left) {
    return QStringLiteral("a short last record: %1, %2 are left").arg(gives).arg(left);
}

QString lengthFieldCut(const QString &field, std::size_t left, std::size_t fieldEnd) {
    return QStringLiteral(
               "a short last record: %1 bytes left over, too few for the length field %2, "
               "which ends at byte %3")
        .arg(left)
        .arg(field)
        .arg(fieldEnd);
}

QString lengthDisagrees(const QString &gives, std::size_t length) {
    return QStringLiteral("%1, but the record is %2").arg(gives).arg(length);
}

} // namespace framing
