// SPDX-License-Identifier: MIT
#pragma once

#include "commands/conversion.h"

namespace commands {

// `decode`: records to JSON lines (or CSV).
class DecodeCommand : public ConversionCommand {
public:
    QString name() const override { return QStringLiteral("decode"); }
    QString summary() const override { return QStringLiteral("records to JSON lines (or CSV)"); }

protected:
    bool decodes() const override { return true; }
};

} // namespace commands
