// SPDX-License-Identifier: MIT
#pragma once

#include "copybook/layout.h"

#include <QString>
#include <QStringList>

// Offsets and lengths of a record whose items are read and whose elementary lengths are known.
namespace copybook::detail {

// Lays out the record from its items' lengths, occurrences and redefinitions: sets every
// group's length and every item's offset. An item below level 01 longer than the item it
// redefines makes its group longer, as IBM's compiler lays it out, with a line in warnings.
// Throws CopybookError for a record larger than kMaxRecordLength.
void layOutRecord(Record &record, const QString &fileName, QStringList &warnings);

} // namespace copybook::detail
