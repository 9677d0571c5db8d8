// SPDX-License-Identifier: MIT
#include "platform/locale_digits.h"

#include <QList>

namespace conversions {

QString withAsciiDigits(QStringView text, const QLocale &locale) {
    // Some scripts' digits lie outside the first plane, so they are compared as code points.
    const QList<uint> zero = locale.zeroDigit().toUcs4();
    if (zero.size() != 1 || zero.front() == u'0')
        return text.toString();
    QList<uint> codePoints = text.toUcs4();
    for (uint &c : codePoints) {
        if (c >= zero.front() && c - zero.front() < 10)
            c = u'0' + (c - zero.front());
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(codePoints.constData()),
                             codePoints.size());
}

} // namespace conversions
