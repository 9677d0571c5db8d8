// SPDX-License-Identifier: MIT
#include "codepages.h"

#include <converter/codepage_list.h>

#include <cstdio>

namespace commands {

// Prints the text that converter::codePageList() builds, once it has refused stray arguments.
CodePagesCommand::CodePagesCommand()
    : Command({QStringLiteral("codepages"), QString(),
               QStringLiteral("the code pages that --codepage takes")}) {}

int CodePagesCommand::run(const QCommandLineParser &, const QStringList &arguments) {
    if (!arguments.isEmpty())
        throw UsageError(QStringLiteral("codepages takes no copybook and no files"));
    const std::string text = converter::codePageList();
    // The bytes may stay in stdout's buffer: commands::run flushes it at the end and tells of a
    // failed write.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

} // namespace commands
