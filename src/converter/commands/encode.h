// SPDX-License-Identifier: MIT
#pragma once

#include "commands/conversion.h"

namespace commands {

// `encode`: JSON lines to records.
class EncodeCommand : public ConversionCommand {
public:
    QString name() const override { return QStringLiteral("encode"); }
    QString summary() const override { return QStringLiteral("JSON lines to records"); }

protected:
    bool decodes() const override { return false; }
};

} // namespace commands
