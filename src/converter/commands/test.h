// SPDX-License-Identifier: MIT
#pragma once

#include "commands/command.h"

namespace commands {

// `test`: a suite of CommArea cases through a COBOL program, each checked.
class TestCommand : public Command {
public:
    TestCommand();
    QList<QCommandLineOption> options() const override;
    int run(const QCommandLineParser &parser, const QStringList &arguments) override;
    // --record alone records the cases; --record=NAME chooses the copybook's record.
    QStringList spelled(const QStringList &arguments) const override;
};

} // namespace commands
