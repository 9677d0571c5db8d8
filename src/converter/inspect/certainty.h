// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>

// How sure a guess about a file is: a fraction from 0 to 1 and its word. 0 is a guess not
// made ("unknown"); below 0.6 "unsure", below 0.9 "likely", from 0.9 "certain".
namespace inspect {

struct Certainty {
    double value = 0;

    static Certainty of(double fraction) { return {std::clamp(fraction, 0.0, 1.0)}; }
    bool known() const { return value > 0; }
    const char *word() const {
        if (value >= 0.9)
            return "certain";
        if (value >= 0.6)
            return "likely";
        return value > 0 ? "unsure" : "unknown";
    }
};

} // namespace inspect
