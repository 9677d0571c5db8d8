// SPDX-License-Identifier: MIT
#pragma once

#include <converter/options.h>

#include <QString>
#include <QStringList>

#include <optional>

// What `commarea inspect` is asked to look at. The codec options are decode's, read by the
// converter's own parser; those given are used for the copybook's check in place of the
// guesses.
namespace inspect {

struct InspectOptions {
    converter::Options codec;
    QString file;
    QString copybook; // empty: none given
    bool framingGiven = false;
    bool codePageGiven = false;
};

struct ParsedInspect {
    std::optional<InspectOptions> options;
    QString text; // help on standard output (status 0), a usage error on standard error (2)
    int exitStatus = 0;
};

// The arguments as main has them: the program, "inspect", then the rest.
ParsedInspect parseInspectCommandLine(const QStringList &arguments);

} // namespace inspect
