// SPDX-License-Identifier: MIT
#pragma once

#include "inspect/framing_guess.h"
#include "inspect/text_guess.h"

#include <cstdint>
#include <string_view>

// What a file of records most likely is, from its first bytes: how its records are framed and
// which code page its text is in, each with how sure the guess is. QtCore only, for the
// converter's inspect and for a window that suggests how to open a file.
//
//     const QByteArray start = file.read(inspect::kStartBytes);
//     const inspect::FileGuess guess = inspect::guessFile(
//         std::string_view(start.constData(), std::size_t(start.size())), file.size());
namespace inspect {

// The most of a file that a guess reads, whatever its size.
inline constexpr std::int64_t kStartBytes = 4 * 1024 * 1024;

struct FileGuess {
    FramingGuess framing;
    TextGuess text;
};

// start: the file's first bytes, at most kStartBytes of them; fileSize: all its bytes, or -1
// when it is not known (a pipe).
FileGuess guessFile(std::string_view start, std::int64_t fileSize);

} // namespace inspect
