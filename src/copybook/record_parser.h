// SPDX-License-Identifier: MIT
#pragma once

#include "copybook/layout.h"
#include "copybook/tokenizer.h"

#include <QString>

// The third stage of reading a copybook: its data description entries as records.
namespace copybook::detail {

// Reads every entry up to the end of the code. recordName names the record of a copybook
// whose items have no 01 above them. Throws CopybookError.
std::vector<Record> parseRecords(Tokenizer &tokens, const QString &fileName,
                                 const QString &recordName);

} // namespace copybook::detail
