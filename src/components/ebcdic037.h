#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// EBCDIC code page 037, which holds exactly the characters of ISO-8859-1.
namespace ebcdic037 {

// "?" in code page 037: written for a character that the code page cannot hold.
inline constexpr char kSubstitute = 0x6F;
inline constexpr char kBlank = 0x40;

// One byte per character (per code point, so an emoji becomes one "?").
QByteArray encode(QStringView text);
// Writes the first characters of the text, at most capacity of them; returns how many.
qsizetype encodeInto(QStringView text, char *out, qsizetype capacity);
QString decode(QByteArrayView bytes);

} // namespace ebcdic037
