// SPDX-License-Identifier: MIT
#include "copybook/record_compare.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace copybook {
namespace {

// The bytes of a field, or empty where the record does not hold them all.
QByteArrayView bytesOf(QByteArrayView record, const FieldText &field) {
    if (field.offset < 0 || field.length < 0 || field.offset + field.length > record.size())
        return {};
    return record.sliced(field.offset, field.length);
}

// Offset and length are left out, so one value found at two different offsets still counts as the
// same.
bool sameValue(const FieldText &a, const FieldText &b) {
    return a.kind == b.kind && a.value == b.value && a.error == b.error;
}

// Where the records' bytes differ, first to last; nullopt when they do not.
std::optional<FieldDifference> differingBytes(QByteArrayView a, QByteArrayView b) {
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype first = 0;
    while (first < common && a[first] == b[first])
        ++first;
    if (first == common && a.size() == b.size())
        return std::nullopt;
    // With unequal sizes the difference runs to the end of the longer record: AB against ABCD
    // gives offset 2, length 2. With equal sizes the matching tail is trimmed: ABCD against ABXD
    // gives offset 2, length 1.
    qsizetype end = std::max(a.size(), b.size());
    if (a.size() == b.size())
        while (end > first && a[end - 1] == b[end - 1])
            --end;
    FieldDifference difference;
    difference.bytesOnly = true;
    difference.offset = int(first);
    difference.length = int(end - first);
    return difference;
}

// Collects the differences in the order compare is called. It holds a reference and views, so the
// record and both byte buffers must outlive it.
class Matcher {
public:
    Matcher(const Record &record, QByteArrayView a, QByteArrayView b)
        : m_record(record), m_bytesA(a), m_bytesB(b) {}

    // A pair of occurrences of one path; either may be missing.
    void compare(const FieldText *a, const FieldText *b) {
        // At least one of the two pointers must be set.
        const FieldText &either = a ? *a : *b;
        const bool filler =
            either.item != kNone && m_record.items[std::size_t(either.item)].isFiller();
        if (a && b) {
            // A FILLER's value does not count, but its bytes do, so a changed FILLER is reported
            // as bytesOnly.
            const bool valuesDiffer = !filler && !sameValue(*a, *b);
            if (!valuesDiffer && bytesOf(m_bytesA, *a) == bytesOf(m_bytesB, *b))
                return;
            add(a, b, !valuesDiffer);
            return;
        }
        add(a, b, filler);
    }

    // Moves the result out, so it is called once, after the last compare.
    RecordComparison take() { return std::move(m_result); }

private:
    void add(const FieldText *a, const FieldText *b, bool bytesOnly) {
        FieldDifference difference;
        difference.name = (a ? a : b)->name;
        if (a)
            difference.a = *a;
        if (b)
            difference.b = *b;
        difference.bytesOnly = bytesOnly;
        m_result.fields.push_back(std::move(difference));
    }

    const Record &m_record;
    QByteArrayView m_bytesA;
    QByteArrayView m_bytesB;
    RecordComparison m_result;
};

} // namespace

RecordComparison compareFieldTexts(const Record &record, const std::vector<FieldText> &a,
                                   const std::vector<FieldText> &b, QByteArrayView bytesA,
                                   QByteArrayView bytesB) {
    // By path and item: two FILLERs of one group share a path.
    QHash<std::pair<int, QString>, const FieldText *> inB;
    inB.reserve(qsizetype(b.size()));
    for (const FieldText &field : b)
        inB.insert({field.item, field.name}, &field);
    Matcher matcher(record, bytesA, bytesB);
    // take removes the entry it finds and gives nullptr when there is none, so what stays in inB
    // is what a lacks.
    for (const FieldText &field : a)
        matcher.compare(&field, inB.take({field.item, field.name}));
    // Walks b rather than the hash, whose order is arbitrary, so the leftovers follow in record
    // order. If a table has 3 occurrences in a and 5 in b, the fields of occurrences 4 and 5 are
    // added here.
    for (const FieldText &field : b)
        if (inB.contains({field.item, field.name}))
            matcher.compare(nullptr, &field);
    RecordComparison result = matcher.take();
    // The whole records are compared only when no field differed, to catch bytes that no listed
    // field covers, such as extra ones at the end.
    if (result.same())
        if (std::optional<FieldDifference> rest = differingBytes(bytesA, bytesB))
            result.fields.push_back(std::move(*rest));
    return result;
}

RecordComparison compareRecords(const RecordCodec &codec, QByteArrayView a, QByteArrayView b) {
    return compareFieldTexts(codec.record(), fieldTexts(codec, a), fieldTexts(codec, b), a, b);
}

} // namespace copybook
