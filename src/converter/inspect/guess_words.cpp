// SPDX-License-Identifier: MIT
#include "guess_words.h"

#include <cmath>

namespace inspect {

// Turns guesses into the words of the report's lines. Unknown kinds leave the switch for the
// closing return, and the byte order is told for rdw alone.
QString framingWords(const FramingGuess &guess) {
    const QString order =
        guess.order == ByteOrder::Big ? QStringLiteral("big") : QStringLiteral("little");
    switch (guess.kind) {
    case Framing::Fixed:
        // front() needs a length: guessFraming gives the fixed kind together with a list that is
        // not empty.
        return QStringLiteral("fixed %1").arg(guess.lengths.front());
    case Framing::Rdw:
        return QStringLiteral("rdw ") + order;
    case Framing::Vb:
        return QStringLiteral("vb");
    case Framing::Vbs:
        return QStringLiteral("vbs");
    case Framing::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QString encodingWords(Encoding encoding) {
    switch (encoding) {
    case Encoding::Ascii:
        return QStringLiteral("ascii");
    case Encoding::Ebcdic:
        return QStringLiteral("ebcdic");
    case Encoding::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

// Cuts rather than rounds: 0.996 reads 0.99, not 1.00, while the word comes from the uncut value.
QString certaintyWords(Certainty certainty) {
    // Two decimals, never rounded up to a whole certainty that the guess does not have.
    const double shown = std::floor(certainty.value * 100.0) / 100.0;
    return QStringLiteral("%1 %2").arg(shown, 0, 'f', 2).arg(QLatin1StringView(certainty.word()));
}

} // namespace inspect
