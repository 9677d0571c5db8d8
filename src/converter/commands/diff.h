// SPDX-License-Identifier: MIT
#pragma once

#include "commands/command.h"

namespace commands {

// `diff`: two files of a copybook's records compared record by record, field by field.
class DiffCommand : public Command {
public:
    QString name() const override { return QStringLiteral("diff"); }
    QString arguments() const override { return QStringLiteral("COPYBOOK A B"); }
    QString summary() const override;
    QString description() const override;
    QList<QCommandLineOption> options() const override;
    int run(const QCommandLineParser &parser, const QStringList &arguments) override;
    bool namedInErrors() const override { return true; }
};

} // namespace commands
