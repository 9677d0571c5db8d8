// SPDX-License-Identifier: MIT
#pragma once

#include "commands/command.h"

namespace commands {

// `inspect`: what a file of records most likely is, and a copybook held against it.
class InspectCommand : public Command {
public:
    InspectCommand();
    QList<QCommandLineOption> options() const override;
    int run(const QCommandLineParser &parser, const QStringList &arguments) override;
};

} // namespace commands
