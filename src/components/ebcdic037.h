#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// EBCDIC code page 037, which holds exactly the characters of ISO-8859-1.
namespace ebcdic037 {

// "?" in code page 037: written for a character that the code page cannot hold.
inline constexpr char kSubstitute = 0x6F;
inline constexpr char kBlank = 0x40;

// One byte per character (per code point, so an emoji becomes one "?").
QByteArray encode(const QString &text);
QString decode(QByteArrayView bytes);

} // namespace ebcdic037
