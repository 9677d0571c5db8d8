// SPDX-License-Identifier: MIT
#pragma once

#include "copybook/reader.h"

#include <QString>

#include <vector>

// The first stage of reading a copybook: its lines reduced to the code they hold.
namespace copybook::detail {

struct Position {
    int line = 0;   // from 1
    int column = 0; // from 1, after tabs are expanded
};

// The code of a copybook: sequence and identification areas, indicators, comments, debugging
// lines and directives removed, lines joined by '\n', and continuation lines joined to the
// line they continue. Every character keeps the place where it was written.
struct SourceCode {
    QString code;
    std::vector<Position> positions; // one per character of code

    // Where the character at index was written; the end of the text for an index past it.
    Position at(qsizetype index) const;
    Position end;
};

SourceCode prepareSource(const QString &text, const QString &fileName, SourceFormat format);

} // namespace copybook::detail
