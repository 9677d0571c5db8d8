// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringView>

namespace conversions {

inline bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The text with each of the locale's own digits ("١٢" in Egyptian Arabic, "۱۲" in Persian)
// written as the ASCII digit of the same value, so that one reader serves every script.
QString withAsciiDigits(QStringView text, const QLocale &locale);

} // namespace conversions
