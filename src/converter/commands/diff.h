// SPDX-License-Identifier: MIT
#pragma once

#include "commands/command.h"

namespace commands {

// `diff`: two files of a copybook's records compared record by record, field by field.
class DiffCommand : public Command {
public:
    DiffCommand();
    QList<QCommandLineOption> options() const override;
    int run(const QCommandLineParser &parser, const QStringList &arguments) override;
};

} // namespace commands
