// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>
#include <vector>

// The layout of COBOL records as a copybook declares them, laid out as IBM Enterprise COBOL
// lays them out. Offsets and lengths are in bytes.
namespace copybook {

enum class Usage {
    Display,      // zoned decimal, or text
    Binary,       // COMP, COMP-4, BINARY: big-endian, truncated to the picture
    NativeBinary, // COMP-5: the whole binary range; big-endian or little-endian by dialect
    Packed,       // COMP-3, PACKED-DECIMAL
    Float,        // COMP-1: four bytes
    Double,       // COMP-2: eight bytes
    // The usages beyond IBM's classic ones, laid out as GnuCOBOL lays them out.
    UnsignedPacked, // COMP-6: packed decimal with no sign nibble
    ByteBinary,     // COMP-X: big-endian binary of the bytes its picture's digits need
    BinaryChar,     // BINARY-CHAR, -SHORT, -LONG, -DOUBLE: 1, 2, 4, 8 bytes in the native
    BinaryShort,    // byte order, signed unless UNSIGNED; no picture
    BinaryLong,
    BinaryDouble,
    FloatShort, // FLOAT-SHORT and FLOAT-LONG: COMP-1 and COMP-2 by another name
    FloatLong,
    Pointer,  // an address, as an unsigned integer of the platform's size
    Index,    // an index's value, a signed integer of four bytes
    National, // PIC N: UTF-16 big-endian, two bytes a character
    Dbcs,     // DISPLAY-1, PIC G: double-byte characters of the code page
};

enum class Category {
    Group,
    Alphanumeric,  // X, or a mix of X, A and 9, with or without B 0 / insertions
    Alphabetic,    // A
    Numeric,       // 9, S, V, P
    NumericEdited, // Z * , . + - CR DB B 0 /: text of its length
    FloatingPoint, // COMP-1, COMP-2: no picture
    National,      // N: two bytes a character
    Dbcs,          // G, or N with DISPLAY-1: double-byte characters
};

enum class SignPosition {
    None,              // unsigned
    TrailingOverpunch, // the sign in the zone of the last digit (the default)
    LeadingOverpunch,
    TrailingSeparate, // a sign byte after the digits
    LeadingSeparate,
};

// One value or range of an 88 level: VALUE "A" or VALUE 1 THRU 9, as written.
struct ConditionValue {
    QString low;
    QString high; // empty when not a range
};

struct Condition {
    QString name;
    std::vector<ConditionValue> values;
};

// The usage as COBOL spells it most briefly: "DISPLAY", "COMP", "COMP-5", "COMP-3", ...,
// "BINARY-LONG", "POINTER", "NATIONAL", "DISPLAY-1".
QLatin1StringView usageName(Usage usage);

inline constexpr int kNone = -1;

struct Item;
// The usage clause as a copybook writes it: usageName's, with UNSIGNED for an unsigned
// BINARY-CHAR to BINARY-DOUBLE.
QString usageClause(const Item &item);

// One data description entry of levels 01-49 or 77, with its 88 levels.
struct Item {
    int level = 0;
    QString name;    // as written, upper case; "FILLER" for FILLER and for an unnamed item
    QString path;    // "SAMPLE-COMMAREA.SAMPLE-NAME", without subscripts
    QString picture; // as written after PIC, upper case; empty for a group or a float
    Category category = Category::Group;
    Usage usage = Usage::Display;
    int offset = 0; // of its first occurrence, from the start of the record
    int length = 0; // of one occurrence
    int digits = 0; // numeric items: the digit positions, P included
    // Scaling positions (P): digit positions that hold no digit, assumed zero. The digits stored
    // are digits - scalingPositions; they, not the P positions, give a binary or packed size.
    int scalingPositions = 0;
    // The value is the stored integer times 10^-scale: 2 for 9(3)V99, 6 for PPP999 (.000nnn),
    // -2 for 999PP (nnn00).
    int scale = 0;
    SignPosition sign = SignPosition::None;
    bool justifiedRight = false;
    bool blankWhenZero = false;
    // OCCURS: occursMax occurrences, from occursMin to occursMax with DEPENDING ON; both
    // 1 for an item that is not a table itself.
    int occursMin = 1;
    int occursMax = 1;
    int dependingOn = kNone; // index in Record::items of the DEPENDING ON counter
    int redefines = kNone;   // index in Record::items of the item this one redefines
    int parent = kNone;      // index in Record::items; kNone for the record itself
    std::vector<int> children;
    std::vector<Condition> conditions;
    // Its VALUE clause as written: a literal in its quotes ("AB", X"C1", literals joined by
    // " & "), a number, a figurative constant, or "ALL " and either; empty when it has none.
    QString value;
    // Where the entry starts in the copybook, from 1; 0 for the record made for the top items
    // of a copybook with no 01.
    int line = 0;
    int column = 0;

    bool isGroup() const { return category == Category::Group; }
    bool isFiller() const { return name == QLatin1StringView("FILLER"); }
    bool isTable() const { return occursMax > 1 || dependingOn != kNone; }
    // The bytes between one occurrence of a table and the next.
    int stride() const { return length; }
};

// One record: its level-01 item (or, in a copybook with no 01, a group made for its top
// items, named after the copybook) and everything under it, in the copybook's order.
//
// Occurrences are named by subscripts from 1, one for each table that holds an item (the item
// itself included), outermost first, as COBOL writes them: REC.TABLE(2).INNER(3).FIELD.
struct Record {
    std::vector<Item> items; // items[0] is the record itself
    // The 01 record this one redefines (its whole storage seen another way); empty for none.
    QString redefinesRecord;
    // The record's length with every table at its largest.
    int maxLength() const { return items.empty() ? 0 : items.front().length; }
    const QString &name() const { return items.front().name; }
    bool isVariable() const; // an OCCURS DEPENDING ON somewhere in it

    // The index of the item with that path (without subscripts), or kNone.
    int find(QStringView path) const;
    // The number of subscripts the item takes.
    int dimensions(int item) const;
    // The offset of one occurrence from the start of the record, every table before it at its
    // largest; kNone when there are not dimensions(item) subscripts or one is out of 1..occursMax.
    int offsetOf(int item, std::span<const int> subscripts) const;
    // Appends the item's path with those subscripts, "REC.TABLE(2).FIELD", to out; the
    // subscripts are taken as given, so that a caller may name an occurrence it refuses.
    void appendPath(QString &out, int item, std::span<const int> subscripts) const;
    QString path(int item, std::span<const int> subscripts) const;

    // Calls visit(item, subscripts, offset) for every occurrence of every item, every table at
    // its largest, in the order of the bytes' layout: each occurrence of a table with
    // everything under it before the next. The subscripts span is valid for the call only.
    // Defined with the walk over a record, in record_walk.h, which this header ends with.
    // Defined in record_walk.h, which its callers include.
    template <typename Visit> void forEachOccurrence(Visit &&visit) const;
};

// One occurrence of an item in a record, to name it in an error.
struct Location {
    const Record &record;
    int item;
    int offset; // from the start of the record
    std::span<const int> subscripts = {};

    // "GROUP.TABLE(2).FIELD": its path below the record.
    QString name() const;
};

struct Copybook {
    QString fileName;
    QString text;
    std::vector<Record> records;
    // What a compiler would warn of: "book.cpy:7:12: LONG-VIEW takes 9 bytes, ..."
    QStringList warnings;

    // The record of that name, or nullptr.
    const Record *record(const QString &name) const;
};

} // namespace copybook
