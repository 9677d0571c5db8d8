// SPDX-License-Identifier: MIT
#pragma once

#include "copybook/layout.h"

#include <QString>
#include <QStringView>

#include <optional>

// The words of data description entries, compared without regard to case.
namespace copybook::detail {

// A word that starts a clause, and so cannot be an entry's name.
bool isClauseWord(QStringView word);
// DISPLAY, COMP, COMP-3 and the other usages the layout has, in every spelling.
std::optional<Usage> usageOf(QStringView word);
// A usage COBOL has that the layout does not, such as POINTER.
bool isOtherUsage(QStringView word);
// A clause COBOL has that the layout does not, such as EXTERNAL.
bool isOtherClause(QStringView word);
bool isFigurativeConstant(QStringView word);

bool isDigits(QStringView word);
// A user-defined COBOL word: letters, digits, hyphens and underscores, with a letter among
// them and no hyphen at either end.
bool isName(QStringView word);
// [+-] digits [. digits], or [+-] . digits, or that with a point and E [+-] digits after it
bool isNumericLiteral(QStringView word);

} // namespace copybook::detail
