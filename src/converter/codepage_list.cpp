// SPDX-License-Identifier: MIT
#include "codepage_list.h"

#include <copybook/codepage.h>

namespace converter {

// Lists the known code pages as text, a line each: short name padded to 7 columns, the ICU name,
// and for double-byte pages the language from column 28.
std::string codePageList() {
    std::string text;
    for (const QString &name : copybook::CodePage::names()) {
        const copybook::CodePage &page = *copybook::CodePage::find(name);
        QString line = QStringLiteral("%1 %2").arg(name, -7).arg(page.icuName());
        if (page.hasDoubleBytes())
            line = QStringLiteral("%1 %2").arg(line, -26).arg(page.language());
        text += line.toStdString() + '\n';
    }
    return text;
}

} // namespace converter
