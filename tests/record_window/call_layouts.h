// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/field_layout.h"

#include <memory>

// The layouts of the programs the record window's calls go through: the Sample's, and that of
// the test program that misbehaves, a mode letter and a counter, in ASCII.
inline std::shared_ptr<const FieldLayout> sampleLayout() {
    return FieldLayout::fromFile(QStringLiteral(SAMPLE_COPYBOOK), LayoutChoice());
}

inline std::shared_ptr<const FieldLayout> misbehaveLayout() {
    LayoutChoice choice;
    choice.codePage = QStringLiteral("ascii");
    return FieldLayout::fromFile(QStringLiteral(MISBEHAVE_COPYBOOK), choice);
}
