// SPDX-License-Identifier: MIT
#pragma once

#include "inspect/certainty.h"
#include "inspect/framing_guess.h"
#include "inspect/text_guess.h"

#include <QString>

// A guess in the words that inspect prints and a script reads.
namespace inspect {

// "fixed 80", "rdw big", "rdw little", "vb", "vbs" or "unknown".
QString framingWords(const FramingGuess &guess);
// "ascii", "ebcdic" or "unknown".
QString encodingWords(Encoding encoding);
// "0.94 certain", "0.31 unsure", "0 unknown".
QString certaintyWords(Certainty certainty);

} // namespace inspect
