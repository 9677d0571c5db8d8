// SPDX-License-Identifier: MIT
#include "codepage_list.h"

#include <copybook/codepage.h>

namespace converter {

// Builds one line for each name in CodePage::names(), padded on the right to seven characters so
// that the ICU names line up.
std::string codePageList() {
    std::string text;
    for (const QString &name : copybook::CodePage::names()) {
        const copybook::CodePage &page = *copybook::CodePage::find(name);
        text += QStringLiteral("%1 %2\n").arg(name, -7).arg(page.icuName()).toStdString();
    }
    return text;
}

} // namespace converter
