// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>

// A moment on a given day in UTC, the time zone the components keep their dates in.
inline QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}
