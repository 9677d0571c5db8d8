// SPDX-License-Identifier: MIT
#pragma once

#include <copybook/record_compare.h>

#include <QByteArrayView>

#include <cstdint>
#include <string>

// The JSON lines of a comparison, one a record that differs:
//   {"record":N,"fields":{"PATH":{"a":VALUE,"b":VALUE}},"bytes":[{"field":"PATH","offset":N,
//    "a":"HEX","b":"HEX"}]}
// or {"record":N,"only":"a"} for a record that one file alone holds.
namespace diff {

// "fields" holds the values that differ, as decode writes them (a side that holds no such
// occurrence is left out); "bytes" what differs only in bytes, at its offset in A (in B when A
// holds none), with no "field" for bytes in no field compared. Either is left out when empty.
std::string differenceLine(std::int64_t record, const copybook::RecordComparison &comparison,
                           QByteArrayView a, QByteArrayView b);
std::string onlyLine(std::int64_t record, char side);

} // namespace diff
