// SPDX-License-Identifier: MIT
#pragma once

#include "copybook/dialect.h"
#include "copybook/layout.h"

#include <string>

// The record as a program holds it in WORKING-STORAGE before its first statement: each item
// with a VALUE clause holds that value, in every occurrence of a table; every other
// elementary item holds zero when it is a number (an edited one shows zero as its picture
// edits it), blanks of two bytes when it is national or double-byte text (low-values for
// GnuCOBOL's national), and spaces otherwise. Items that REDEFINE another take nothing of
// their own, as the item they redefine gives the bytes.
//
//     const std::string bytes = copybook::initialRecord(record, copybook::Dialect::gnucobol());
namespace copybook {

// Throws FieldError naming the item whose VALUE it cannot hold.
std::string initialRecord(const Record &record, const Dialect &dialect);

} // namespace copybook
