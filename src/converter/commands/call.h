// SPDX-License-Identifier: MIT
#pragma once

#include "commands/command.h"

namespace commands {

// `call`: each record through a COBOL program, and what it left in the CommArea.
class CallCommand : public Command {
public:
    QString name() const override { return QStringLiteral("call"); }
    QString arguments() const override { return QStringLiteral("PROGRAM COPYBOOK [FILE]"); }
    QString summary() const override;
    QString description() const override;
    QList<QCommandLineOption> options() const override;
    int run(const QCommandLineParser &parser, const QStringList &arguments) override;
    bool namedInErrors() const override { return true; }
};

} // namespace commands
