// SPDX-License-Identifier: MIT
#include "copybook/record_layout.h"

#include "copybook/picture.h"
#include "copybook/reader.h"

#include <algorithm>

namespace copybook::detail {

namespace {

// Gives every item its offset and every group its length in one recursive pass over the item tree.
// place lays an item's children end to end and returns the space the item takes, which its caller
// adds to a running end. A child that redefines another goes through placeRedefinition, back to
// the earlier item's offset, and moves the end only if it reaches further. No items are added
// during the pass, so references into the vector stay valid.
class RecordLayout {
public:
    RecordLayout(Record &record, const QString &fileName, QStringList &warnings)
        : m_items(record.items), m_fileName(fileName), m_warnings(warnings) {}

    // Places the item at offset and returns the bytes of all its occurrences. Every sum is
    // checked against the largest record before the next is made, so none can overflow.
    qint64 place(int index, qint64 offset) {
        Item &item = m_items[static_cast<size_t>(index)];
        item.offset = static_cast<int>(offset);
        if (!item.children.empty()) {
            // Say A takes 4 bytes, B redefines A with 6 and C takes 2, in a group at 0. A moves
            // end to 4, B is placed at 0 and moves it to 6, C lands at 6, and the group is 8 long.
            qint64 end = offset;
            for (int child : item.children) {
                const Item &entry = m_items[static_cast<size_t>(child)];
                if (entry.redefines == kNone)
                    end += place(child, end);
                else
                    end = std::max(end, placeRedefinition(child));
                if (end > kMaxRecordLength)
                    fail(entry, QStringLiteral("the record would be longer than %1 bytes at %2")
                                    .arg(kMaxRecordLength)
                                    .arg(entry.name));
            }
            item.length = static_cast<int>(end - offset);
        }
        // Widened before multiplying: the product can be far larger than an int holds.
        const qint64 size = qint64(item.length) * item.occursMax;
        if (size > kMaxRecordLength)
            fail(item, QStringLiteral("%1 would take %2 bytes; a record holds at most %3")
                           .arg(item.name)
                           .arg(size)
                           .arg(kMaxRecordLength));
        return size;
    }

private:
    // Places an item that redefines another at the other's offset; returns where it ends.
    qint64 placeRedefinition(int index) {
        const Item &entry = m_items[static_cast<size_t>(index)];
        // The original stands earlier among the same children, so its offset and length are
        // already set.
        const Item &original = m_items[static_cast<size_t>(entry.redefines)];
        const qint64 size = place(index, original.offset);
        const qint64 room = qint64(original.length) * original.occursMax;
        // The error object is built only for its text, which puts the place before the message; it
        // is not thrown.
        if (size > room)
            m_warnings << CopybookError(m_fileName, entry.line, entry.column,
                                        QStringLiteral("warning: %1 takes %2 bytes, more than the "
                                                       "%3 of %4, which it redefines; %5 grows "
                                                       "to hold it")
                                            .arg(entry.name)
                                            .arg(size)
                                            .arg(room)
                                            .arg(original.name, m_items[size_t(entry.parent)].name))
                              .text();
        return original.offset + size;
    }

    [[noreturn]] void fail(const Item &item, const QString &message) const {
        throw CopybookError(m_fileName, item.line, item.column, message);
    }

    std::vector<Item> &m_items;
    const QString &m_fileName;
    QStringList &m_warnings;
};

} // namespace

void layOutRecord(Record &record, const QString &fileName, QStringList &warnings) {
    RecordLayout(record, fileName, warnings).place(0, 0);
}

} // namespace copybook::detail
