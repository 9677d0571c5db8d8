// SPDX-License-Identifier: MIT
#pragma once

#include "copybook/dialect.h"
#include "copybook/layout.h"
#include "copybook/tokenizer.h"

#include <QString>

// The third stage of reading a copybook: its data description entries as records.
namespace copybook::detail {

// Reads every entry up to the end of the code. recordName names the record of a copybook
// whose items have no 01 above them; the dialect gives binary items their sizes. Adds what a
// compiler would warn of to warnings. Throws CopybookError.
std::vector<Record> parseRecords(Tokenizer &tokens, const QString &fileName,
                                 const QString &recordName, const Dialect &dialect,
                                 QStringList &warnings);

} // namespace copybook::detail
