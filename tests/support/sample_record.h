// SPDX-License-Identifier: MIT
#pragma once

// The Sample's CommArea: a name of 30 bytes, a packed date of 5 and a halfword of years.
inline constexpr int kSampleCommAreaLength = 37;
