// SPDX-License-Identifier: MIT
#pragma once

#include "inspect/certainty.h"
#include "inspect/framing_guess.h"

#include <QString>
#include <QStringList>

#include <string_view>

// Which code page a file's text is in, guessed from its first bytes: each code page that
// --codepage takes decodes them, and the one whose text reads most like text (letters,
// digits, blanks, common punctuation; national letters where its language has them) wins.
namespace inspect {

enum class Encoding { Unknown, Ascii, Ebcdic };

struct TextGuess {
    Encoding encoding = Encoding::Unknown;
    Certainty encodingCertainty;
    QString codePage; // a short name --codepage takes; empty when the encoding is unknown
    QStringList ties; // the code pages that read exactly as well, codePage first; or none
    Certainty codePageCertainty; // a tie of N pages divides it by N
    // The kinds of bytes in the chosen code page for a fixed length's columns; every byte
    // only itself when the encoding is unknown.
    ByteKinds kinds{};
};

TextGuess guessText(std::string_view start);

} // namespace inspect
