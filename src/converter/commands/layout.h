// SPDX-License-Identifier: MIT
#pragma once

#include "commands/command.h"

namespace commands {

// `layout`: the copybook's items, their offsets and lengths, as text or one JSON array.
class LayoutCommand : public Command {
public:
    QString name() const override { return QStringLiteral("layout"); }
    QString arguments() const override { return QStringLiteral("COPYBOOK"); }
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    int run(const QCommandLineParser &parser, const QStringList &arguments) override;
};

} // namespace commands
