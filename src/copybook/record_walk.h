// SPDX-License-Identifier: MIT
#pragma once

#include "copybook/layout.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

// The one walk over a record's layout, shared by the codecs, the converter and the windows:
// where each member of a group starts, how many occurrences a table has, and what is wrong
// when the bytes do not say.
//
//     copybook::RecordWalk walk(record, fields);          // counts read from the bytes
//     walk.begin(bytes);
//     const int length = walk.members(0, 0, [&](int child, int start) {
//         return walk.occurrences(child, start, walk.countOf(child), [&](int, int at) {
//             return visitOne(child, at); // the bytes of one occurrence
//         });
//     });
//
// A table of variable length moves what follows it; a redefinition starts where the item it
// redefines started in this record. A walk made with the record alone has every table at its
// largest and reads no bytes.
namespace copybook {

class FieldCodec;

// What a walk reads of each item, worked out once for a record and packed close together, so
// that a walk touches little memory.
class RecordShape {
public:
    struct Node {
        int offset; // of its first occurrence, from the start of the record
        int length; // of one occurrence
        int occurs;
        int dependingOn;
        int redefines;
        int firstChild; // in children
        int childCount;
        bool table;
        bool variable; // it holds a table of variable length
    };

    explicit RecordShape(const Record &record);
    const Node &node(int item) const { return m_nodes[static_cast<size_t>(item)]; }
    std::span<const int> children(const Node &node) const {
        return {m_children.data() + node.firstChild, static_cast<size_t>(node.childCount)};
    }

private:
    std::vector<Node> m_nodes;
    std::vector<int> m_children;
};

class RecordWalk {
public:
    static constexpr int kMaxDepth = 50; // levels 01-49 nest at most this deep

    // Counts read through the fields' codecs (indexed by item, as RecordCodec holds them);
    // the shape is the record's, and outlives the walk. Made for each record, it keeps where
    // items start only in a record of variable length, where a count or a view needs it.
    RecordWalk(const Record &record, const RecordShape &shape, std::span<const FieldCodec> fields);
    // The same with a shape of its own, for a walk made once and used for many records.
    RecordWalk(const Record &record, std::span<const FieldCodec> fields);
    // Every table at its largest.
    explicit RecordWalk(const Record &record);
    RecordWalk(const RecordWalk &) = delete;
    RecordWalk &operator=(const RecordWalk &) = delete;

    // Starts a walk over a record's bytes, as far as they go.
    void begin(std::string_view bytes) {
        m_bytes = bytes;
        m_depth = 0;
    }

    const Record &record() const { return *m_record; }
    std::string_view bytes() const { return m_bytes; }
    std::span<const int> subscripts() const {
        return {m_subscripts.data(), static_cast<size_t>(m_depth)};
    }
    // How deep in tables the walk is; a caller that catches an error from below goes back up.
    int depth() const { return m_depth; }
    void unwind(int depth) { m_depth = depth; }
    // Where the item's latest occurrence started (its first, when the walk keeps none).
    int startOf(int item) const {
        return m_starts.empty() ? m_shape->node(item).offset : m_starts[static_cast<size_t>(item)];
    }
    Location location(int item, int offset) const {
        return {*m_record, item, offset, subscripts()};
    }
    // Whether the item holds a table of variable length, so that its length is the walk's.
    bool isVariable(int item) const { return m_shape->node(item).variable; }

    // Calls member(child, start) for each child of the group from base; each returns the bytes
    // of all the child's occurrences. Returns the group's length in this record.
    template <typename Member> int members(int group, int base, Member &&member);
    // The occurrences of the item: its table's largest, or the count its counter holds.
    int countOf(int item) const {
        const RecordShape::Node &node = m_shape->node(item);
        return node.dependingOn == kNone || m_fields.empty() ? node.occurs : count(item);
    }
    // Calls each(occurrence, start) for count occurrences of the item from start (one, with
    // no subscript, for an item that is not a table); each returns the bytes of one. Returns
    // their total.
    template <typename Each> int occurrences(int item, int start, int count, Each &&each);

    // Throws the FieldError of an item that the record's bytes end within.
    void require(int item, int offset, int length) const {
        if (offset + length > static_cast<int>(m_bytes.size()))
            cutShort(item, offset, length);
    }

private:
    int count(int table) const;
    [[noreturn]] void cutShort(int item, int offset, int length) const;

    const Record *m_record;
    std::optional<RecordShape> m_ownShape;
    const RecordShape *m_shape;
    std::span<const FieldCodec> m_fields;
    std::string_view m_bytes;
    std::array<int, kMaxDepth> m_subscripts{};
    int m_depth = 0;
    std::vector<int> m_starts;
};

template <typename Member> int RecordWalk::members(int group, int base, Member &&member) {
    const RecordShape::Node &entry = m_shape->node(group);
    if (!entry.variable) {
        for (const int child : m_shape->children(entry)) {
            const int start = base + m_shape->node(child).offset - entry.offset;
            if (!m_starts.empty())
                m_starts[static_cast<size_t>(child)] = start;
            member(child, start);
        }
        return entry.length;
    }
    int next = base;
    int end = base;
    for (const int child : m_shape->children(entry)) {
        const int redefined = m_shape->node(child).redefines;
        const int start = redefined == kNone ? next : m_starts[static_cast<size_t>(redefined)];
        m_starts[static_cast<size_t>(child)] = start;
        const int extent = member(child, start);
        // What follows a view longer than its original starts after the view, as laid out.
        next = std::max(next, start + extent);
        end = std::max(end, start + extent);
    }
    return end - base;
}

template <typename Each> int RecordWalk::occurrences(int item, int start, int count, Each &&each) {
    if (!m_shape->node(item).table)
        return each(0, start);
    const int depth = m_depth++;
    int extent = 0;
    for (int occurrence = 0; occurrence < count; ++occurrence) {
        m_subscripts[static_cast<size_t>(depth)] = occurrence + 1;
        if (!m_starts.empty())
            m_starts[static_cast<size_t>(item)] = start + extent;
        extent += each(occurrence, start + extent);
    }
    m_depth = depth;
    return extent;
}

// Every occurrence of every item, every table at its largest, in the order of the bytes.
template <typename Visit> void Record::forEachOccurrence(Visit &&visit) const {
    if (items.empty())
        return;
    RecordWalk walk(*this);
    const auto occurrence = [&](const auto &self, int item, int offset) -> int {
        visit(item, walk.subscripts(), offset);
        walk.members(item, offset, [&](int child, int start) {
            return walk.occurrences(child, start, walk.countOf(child),
                                    [&](int, int at) { return self(self, child, at); });
        });
        return items[static_cast<size_t>(item)].length;
    };
    occurrence(occurrence, 0, 0);
}

} // namespace copybook
