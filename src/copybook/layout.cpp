// SPDX-License-Identifier: MIT
#include "copybook/layout.h"

#include <algorithm>
#include <charconv>

namespace copybook {

// The spelling as a copybook writes it. There is no default label, so a compiler that checks
// switches over enumerations can point out a usage added without a name; a value outside the
// enumeration gives an empty view.
QLatin1StringView usageName(Usage usage) {
    switch (usage) {
    case Usage::Display:
        return QLatin1StringView("DISPLAY");
    case Usage::Binary:
        return QLatin1StringView("COMP");
    case Usage::NativeBinary:
        return QLatin1StringView("COMP-5");
    case Usage::Packed:
        return QLatin1StringView("COMP-3");
    case Usage::Float:
        return QLatin1StringView("COMP-1");
    case Usage::Double:
        return QLatin1StringView("COMP-2");
    case Usage::UnsignedPacked:
        return QLatin1StringView("COMP-6");
    case Usage::ByteBinary:
        return QLatin1StringView("COMP-X");
    case Usage::BinaryChar:
        return QLatin1StringView("BINARY-CHAR");
    case Usage::BinaryShort:
        return QLatin1StringView("BINARY-SHORT");
    case Usage::BinaryLong:
        return QLatin1StringView("BINARY-LONG");
    case Usage::BinaryDouble:
        return QLatin1StringView("BINARY-DOUBLE");
    case Usage::FloatShort:
        return QLatin1StringView("FLOAT-SHORT");
    case Usage::FloatLong:
        return QLatin1StringView("FLOAT-LONG");
    case Usage::Pointer:
        return QLatin1StringView("POINTER");
    case Usage::Index:
        return QLatin1StringView("INDEX");
    case Usage::National:
        return QLatin1StringView("NATIONAL");
    case Usage::Dbcs:
        return QLatin1StringView("DISPLAY-1");
    }
    return {};
}

QString usageClause(const Item &item) {
    // Relies on the BINARY-CHAR to BINARY-DOUBLE usages standing together in the enumeration, so a
    // usage inserted between them would count as sized as well.
    const bool sized = item.usage >= Usage::BinaryChar && item.usage <= Usage::BinaryDouble;
    QString clause = usageName(item.usage);
    // Only the sized binaries say it here: an unsigned BINARY-LONG gives "BINARY-LONG UNSIGNED",
    // while an unsigned COMP stays "COMP".
    if (sized && item.sign == SignPosition::None)
        clause += QLatin1StringView(" UNSIGNED");
    return clause;
}

bool Record::isVariable() const {
    return std::any_of(items.begin(), items.end(),
                       [](const Item &item) { return item.dependingOn != kNone; });
}

// The path must match exactly, case included, unlike the name in Copybook::record. The first match
// wins, and kNone means there is none.
int Record::find(QStringView path) const {
    const auto found = std::find_if(items.begin(), items.end(),
                                    [path](const Item &item) { return item.path == path; });
    return found == items.end() ? kNone : static_cast<int>(found - items.begin());
}

// Counts the item itself when it is a table, plus each table above it: the number of subscripts
// that offsetOf demands.
int Record::dimensions(int item) const {
    int count = 0;
    for (int at = item; at != kNone; at = items[static_cast<size_t>(at)].parent)
        count += items[static_cast<size_t>(at)].isTable() ? 1 : 0;
    return count;
}

int Record::offsetOf(int item, std::span<const int> subscripts) const {
    // The count must match exactly, and the walk below depends on it: it takes one subscript for
    // each table without checking for the end.
    if (std::ssize(subscripts) != dimensions(item))
        return kNone;
    // The stored offset is that of the first occurrence in every table, so the loop only adds the
    // distance to later ones.
    int offset = items[static_cast<size_t>(item)].offset;
    // Subscripts run from the outermost table inward while the walk goes from the item up, hence
    // the reverse order. With offset 10, an outer stride of 20, an inner one of 4 and subscripts
    // 3, 2, the result is 10 + 1 * 4 + 2 * 20 = 54.
    auto subscript = subscripts.rbegin();
    for (int at = item; at != kNone; at = items[static_cast<size_t>(at)].parent) {
        const Item &entry = items[static_cast<size_t>(at)];
        if (!entry.isTable())
            continue;
        const int occurrence = *subscript++;
        // Checked against the most occurrences the table can have, not against the current value
        // of an item it depends on.
        if (occurrence < 1 || occurrence > entry.occursMax)
            return kNone;
        offset += (occurrence - 1) * entry.stride();
    }
    return offset;
}

void Record::appendPath(QString &out, int item, std::span<const int> subscripts) const {
    // The chain from the record down to the item, walked from the item up; levels 01-49 nest
    // at most 49 deep.
    constexpr int kMaxDepth = 50;
    int chain[kMaxDepth];
    int depth = 0;
    // The depth limit keeps the walk within the array.
    for (int at = item; at != kNone && depth < kMaxDepth;
         at = items[static_cast<size_t>(at)].parent)
        chain[depth++] = at;
    auto subscript = subscripts.begin();
    for (int step = depth - 1; step >= 0; --step) {
        const Item &entry = items[static_cast<size_t>(chain[step])];
        if (step != depth - 1)
            out += QLatin1Char('.');
        out += entry.name;
        // Subscripts are handed out from the outermost table inward. When there are too few, the
        // remaining tables are named without parentheses.
        if (entry.isTable() && subscript != subscripts.end()) {
            char digits[16];
            const auto end = std::to_chars(digits, digits + sizeof digits, *subscript++).ptr;
            out += QLatin1Char('(');
            // to_chars writes no terminating zero, so the length is passed along. Sixteen
            // characters hold any int, which needs at most 11.
            out += QLatin1StringView(digits, end - digits);
            out += QLatin1Char(')');
        }
    }
}

QString Record::path(int item, std::span<const int> subscripts) const {
    QString out;
    // Only an estimate to spare reallocations, with eight characters for each subscript and its
    // parentheses; a longer path still fits, as the string grows.
    out.reserve(items[static_cast<size_t>(item)].path.size() + 8 * std::ssize(subscripts));
    appendPath(out, item, subscripts);
    return out;
}

QString Location::name() const {
    QString path = record.path(item, subscripts);
    // Drops the record's own name, so ORDER.LINE(2).QTY becomes LINE(2).QTY. Item 0 is the record
    // itself and keeps its name.
    if (item != 0)
        path.remove(0, path.indexOf(u'.') + 1);
    return path;
}

// Ignores case and gives the first match, or nullptr. The pointer refers to an element of this
// copybook's records, so it is good only while they stay in place.
const Record *Copybook::record(const QString &name) const {
    const auto found = std::find_if(records.begin(), records.end(), [&name](const Record &r) {
        return r.name().compare(name, Qt::CaseInsensitive) == 0;
    });
    return found == records.end() ? nullptr : &*found;
}

} // namespace copybook
