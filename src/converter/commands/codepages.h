// SPDX-License-Identifier: MIT
#pragma once

#include "commands/command.h"

namespace commands {

// `codepages`: the code pages that --codepage takes, one a line.
class CodePagesCommand : public Command {
public:
    CodePagesCommand();
    QList<QCommandLineOption> options() const override { return {}; }
    int run(const QCommandLineParser &parser, const QStringList &arguments) override;
};

} // namespace commands
