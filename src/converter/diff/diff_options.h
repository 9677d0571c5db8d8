// SPDX-License-Identifier: MIT
#pragma once

#include <converter/options.h>

#include <QString>

// What `commarea diff` is asked to compare, in the codec options of decode.
namespace diff {

struct DiffOptions {
    converter::Options codec; // its copybook and segments
    QString a;
    QString b;
};

} // namespace diff
