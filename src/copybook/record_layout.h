// SPDX-License-Identifier: MIT
#pragma once

#include "copybook/layout.h"

#include <QString>

// Offsets and lengths of a record whose items are read and whose elementary lengths are known.
namespace copybook::detail {

// Lays out the record from its items' lengths, occurrences and redefinitions: sets every
// group's length and every item's offset. Throws CopybookError for a record larger than
// kMaxRecordLength, or for an item longer than the item it redefines (below level 01).
void layOutRecord(Record &record, const QString &fileName);

} // namespace copybook::detail
