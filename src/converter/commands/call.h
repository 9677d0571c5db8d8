// SPDX-License-Identifier: MIT
#pragma once

#include "commands/command.h"

namespace commands {

// `call`: each record through a COBOL program, and what it left in the CommArea.
class CallCommand : public Command {
public:
    CallCommand();
    QList<QCommandLineOption> options() const override;
    int run(const QCommandLineParser &parser, const QStringList &arguments) override;
};

} // namespace commands
