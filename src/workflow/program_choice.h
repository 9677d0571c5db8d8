// SPDX-License-Identifier: MIT
#pragma once

#include "platform/automation.h"

#include <QString>

class FieldLayout;

// The module and program chosen in Call Program… for a record, remembered for each record of
// each copybook so that a program is offered only for the record it was used on, and the
// timeout of every call. Run Tests… runs the same program.
struct ProgramChoice {
    QString module;
    QString name;
    int timeoutSeconds = 10;

    // What was chosen last for the layout's record; else, when the record is laid out as the
    // one the sample program takes, that program, as the component (a Mox.Program or a
    // Mox.TestSuite) offers it; else none.
    static ProgramChoice rememberedFor(const FieldLayout *layout,
                                       const automation::Object &component);
    void rememberFor(const FieldLayout *layout) const;

    // Where the settings of the layout's record are kept: "CallProgram/<copybook#record>/".
    static QString settingsGroup(const FieldLayout *layout);
};

inline constexpr int kLongestTimeout = 3600;
