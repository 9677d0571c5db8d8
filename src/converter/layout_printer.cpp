// SPDX-License-Identifier: MIT
#include "layout_printer.h"

#include "converter/text_escaping.h"

#include <algorithm>

namespace converter {
namespace {

using copybook::Item;
using copybook::kNone;

// Prints a record's items as aligned lines of text or as JSON objects, in the order of
// record.items. layoutText goes over the items twice, first to find the widest indented name and
// then to build the lines, so that the columns after the name line up. appendLayoutJson appends to
// the caller's string, and appendKey places the commas between members by looking at the last
// character written. Links between items are indexes into record.items, with kNone for no link, so
// each is tested before it is followed.
std::string_view usageName(const Item &item) {
    const QLatin1StringView name = copybook::usageName(item.usage);
    return {name.data(), std::size_t(name.size())};
}

int depthOf(const copybook::Record &record, const Item &item) {
    // Counts the steps up the parent links until kNone, so an item without a parent has depth 0
    // and its child depth 1.
    int depth = 0;
    for (int at = item.parent; at != kNone; at = record.items[std::size_t(at)].parent)
        ++depth;
    return depth;
}

std::string levelAndName(const copybook::Record &record, const Item &item) {
    // Three blanks a depth, then the level in two digits: level 5 at depth 1 with the name QTY
    // gives "   05 QTY".
    std::string text(std::size_t(depthOf(record, item)) * 3, ' ');
    if (item.level < 10)
        text += '0';
    text += std::to_string(item.level);
    text += ' ';
    text += item.name.toStdString();
    return text;
}

std::string occursText(const copybook::Record &record, const Item &item) {
    // The empty string tells layoutText to leave out the separating blanks too.
    if (!item.isTable())
        return {};
    if (item.dependingOn == kNone)
        return "OCCURS " + std::to_string(item.occursMax);
    return "OCCURS " + std::to_string(item.occursMin) + " TO " + std::to_string(item.occursMax) +
           " DEPENDING ON " + record.items[std::size_t(item.dependingOn)].name.toStdString();
}

void padTo(std::string &line, std::size_t column) {
    // Never cuts: a line already at the column or past it stays as it is.
    if (line.size() < column)
        line.append(column - line.size(), ' ');
}

void appendRightAligned(std::string &line, int value, std::size_t width) {
    const std::string digits = std::to_string(value);
    // The width is a minimum: 12 in a width of 8 gets six blanks before it, while a number of
    // eight digits or more follows the text before it without a gap.
    if (digits.size() < width)
        line.append(width - digits.size(), ' ');
    line += digits;
}

// A member's key, after a comma unless it opens its object.
void appendKey(std::string &out, const char *key) {
    // Reads the last character, so out must not be empty; appendLayoutJson writes the opening
    // brace before its first key.
    if (out.back() != '{')
        out += ',';
    out += '"';
    out += key;
    out += "\":";
}

void appendNullableString(std::string &out, const QString &text) {
    // A bare null, not "", so that a reader can tell an item without a picture from a string.
    if (text.isEmpty())
        out += "null";
    else
        appendJsonString(out, text.toStdString());
}

} // namespace

std::string layoutText(const copybook::Record &record) {
    std::size_t nameWidth = 0;
    for (const Item &item : record.items)
        nameWidth = std::max(nameWidth, levelAndName(record, item).size());
    std::string text;
    for (const Item &item : record.items) {
        std::string line = levelAndName(record, item);
        padTo(line, nameWidth);
        appendRightAligned(line, item.offset, 8);
        appendRightAligned(line, item.length, 8);
        if (!item.isGroup()) {
            line += "  ";
            if (!item.picture.isEmpty())
                line += "PIC " + item.picture.toStdString() + ' ';
            line += copybook::usageClause(item).toStdString();
        }
        const std::string occurs = occursText(record, item);
        if (!occurs.empty())
            line += "  " + occurs;
        // An item's own redefinition goes first. The record's, known by name alone, is shown on
        // the first item, which is recognised by its address; that works because the loop takes
        // references, not copies.
        if (item.redefines != kNone)
            line += "  REDEFINES " + record.items[std::size_t(item.redefines)].name.toStdString();
        else if (&item == &record.items.front() && !record.redefinesRecord.isEmpty())
            line += "  REDEFINES " + record.redefinesRecord.toStdString();
        text += line;
        text += '\n';
    }
    return text;
}

void appendLayoutJson(const copybook::Record &record, std::string &out) {
    for (const Item &item : record.items) {
        // Looks at the whole string rather than at a counter, so a further call for another record
        // carries on the same list.
        if (!out.empty())
            out += ',';
        out += "\n{";
        appendKey(out, "path");
        appendJsonString(out, item.path.toStdString());
        appendKey(out, "level");
        out += std::to_string(item.level);
        appendKey(out, "name");
        appendJsonString(out, item.name.toStdString());
        appendKey(out, "offset");
        out += std::to_string(item.offset);
        appendKey(out, "length");
        out += std::to_string(item.length);
        appendKey(out, "picture");
        appendNullableString(out, item.picture);
        appendKey(out, "usage");
        if (item.isGroup())
            out += "null";
        else
            appendJsonString(out, usageName(item));
        // Digits, scale and sign are null for any other category, so that 0 and false are left to
        // mean a numeric item without decimals or without a sign.
        const bool numeric = item.category == copybook::Category::Numeric;
        appendKey(out, "digits");
        out += numeric ? std::to_string(item.digits) : "null";
        appendKey(out, "scale");
        out += numeric ? std::to_string(item.scale) : "null";
        appendKey(out, "signed");
        out += !numeric ? "null" : item.sign != copybook::SignPosition::None ? "true" : "false";
        appendKey(out, "occurs");
        if (!item.isTable()) {
            out += "null";
        } else {
            // This inner object writes its own commas. Its closing brace is not an opening one, so
            // the next appendKey puts a comma after it.
            out += "{\"min\":" + std::to_string(item.occursMin) +
                   ",\"max\":" + std::to_string(item.occursMax) + ",\"dependingOn\":";
            if (item.dependingOn == kNone)
                out += "null";
            else
                appendJsonString(out,
                                 record.items[std::size_t(item.dependingOn)].path.toStdString());
            out += '}';
        }
        appendKey(out, "redefines");
        // Within the record the target is given by its path, to match another object's "path"; a
        // redefined record is given by its name.
        if (item.redefines != kNone)
            appendJsonString(out, record.items[std::size_t(item.redefines)].path.toStdString());
        else if (&item == &record.items.front() && !record.redefinesRecord.isEmpty())
            appendJsonString(out, record.redefinesRecord.toStdString());
        else
            out += "null";
        out += '}';
    }
}

} // namespace converter
