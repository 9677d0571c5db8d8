// SPDX-License-Identifier: MIT
#pragma once

#include "inspect/certainty.h"
#include "inspect/descriptor_walk.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// How a file's records are framed, guessed from its first bytes: by descriptor words that
// hold from the first byte to the last one read, or by a record length at which the bytes
// repeat their kinds (text, digits, blanks, binary) more than they do at random.
namespace inspect {

enum class Framing { Unknown, Fixed, Rdw, Vb, Vbs };

struct FramingGuess {
    Framing kind = Framing::Unknown;
    ByteOrder order = ByteOrder::Big; // of the descriptor words
    bool blocked = false;             // segments in blocks (vbs)
    // Fixed: the lengths that divide the file and fit it as well as the best, best first.
    std::vector<int> lengths;
    // Records in the file (fixed), or whole ones in the bytes read (spanned: joined records).
    std::int64_t records = 0;
    std::int64_t blocks = 0; // vb and blocked vbs
    Certainty certainty;
};

// The kind of each byte as text (for a fixed length, columns keep their kinds); kExact for a
// byte that only the same byte matches.
inline constexpr unsigned char kExact = 255;
using ByteKinds = std::array<unsigned char, 256>;

// start: the file's first bytes; fileSize: all its bytes, or -1 when unknown.
FramingGuess guessFraming(std::string_view start, std::int64_t fileSize, const ByteKinds &kinds);

} // namespace inspect
