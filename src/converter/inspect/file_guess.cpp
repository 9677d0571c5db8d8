// SPDX-License-Identifier: MIT
#include "file_guess.h"

namespace inspect {

// Guesses the text first, since the framing guess compares bytes by the kinds that the chosen code
// page gives them.
FileGuess guessFile(std::string_view start, std::int64_t fileSize) {
    start = start.substr(0, std::size_t(kStartBytes));
    FileGuess guess;
    guess.text = guessText(start);
    guess.framing = guessFraming(start, fileSize, guess.text.kinds);
    return guess;
}

} // namespace inspect
