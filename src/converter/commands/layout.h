// SPDX-License-Identifier: MIT
#pragma once

#include "commands/command.h"

namespace commands {

// `layout`: the copybook's items, their offsets and lengths, as text or one JSON array.
class LayoutCommand : public Command {
public:
    LayoutCommand();
    QList<QCommandLineOption> options() const override;
    int run(const QCommandLineParser &parser, const QStringList &arguments) override;
};

} // namespace commands
