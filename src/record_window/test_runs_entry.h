// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/field_layout.h"

#include <functional>
#include <memory>

class FieldWindow;

// Tools ▸ Run Tests… of a record window. The window runs no program itself: the entry is
// added once a runner is offered, and hands it the layout the window reads its records with.
using TestRunner = std::function<void(const std::shared_ptr<const FieldLayout> &layout)>;
void addTestRuns(FieldWindow &window, TestRunner runner);
