// SPDX-License-Identifier: MIT
#pragma once

#include <converter/options.h>

#include <QString>
#include <QStringList>

#include <optional>

// What `commarea diff` is asked to compare. The codec options are decode's, read by the
// converter's own parser.
namespace diff {

struct DiffOptions {
    converter::Options codec; // its inputs are A and B
    QString a;
    QString b;
};

struct ParsedDiff {
    std::optional<DiffOptions> options;
    QString text; // help on standard output (status 0), a usage error on standard error (2)
    int exitStatus = 0;
};

// The arguments as main has them: the program, "diff", then the rest.
ParsedDiff parseDiffCommandLine(const QStringList &arguments);

} // namespace diff
