// SPDX-License-Identifier: MIT
#include "record_window/window_placement.h"

#include "record_window/program_settings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>

namespace window_placement {
namespace {

constexpr int kGapBetweenWindows = 8;
// Smaller than this, beside the other window, the window is better over it.
constexpr QSize kSmallest(560, 360);

QString settingsKey(const char *key) {
    return QStringLiteral("%1/geometry").arg(QLatin1StringView(key));
}

// Room for the grips that a window manager may give a window that resizes, and not another.
constexpr int kGrips = 8;

// A window not yet shown has no frame; it will have one like the other window's, grips
// perhaps added. A window's position is that of its frame.
QRect withFrame(const QWidget &window, const QWidget &other) {
    if (window.isVisible())
        return window.frameGeometry();
    const QSize frame = other.frameGeometry().size() - other.geometry().size();
    return QRect(window.pos(), window.size() + frame + QSize(kGrips, kGrips));
}

} // namespace

bool restore(QWidget &window, const char *key) {
    const QByteArray saved = programSettings().value(settingsKey(key)).toByteArray();
    if (saved.isEmpty() || !window.restoreGeometry(saved))
        return false;
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(window.geometry()))
            return true;
    return false;
}

void remember(const QWidget &window, const char *key) {
    programSettings().setValue(settingsKey(key), window.saveGeometry());
}

void besides(QWidget &window, const QWidget &other) {
    const QRect beside = other.frameGeometry();
    const QScreen *screen = other.screen();
    if (!screen) {
        window.move(QPoint(beside.right() + 1 + kGapBetweenWindows, beside.top()));
        return;
    }
    const QRect room = screen->availableGeometry();
    const QSize margins = withFrame(window, other).size() - window.size();
    const QSize wanted = window.size() + margins;
    // The room on each side of the other window, right first; the window goes where the most
    // of it shows, made smaller to fit if it must, but never smaller than kSmallest.
    const int gap = kGapBetweenWindows;
    const QRect sides[] = {
        QRect(QPoint(beside.right() + 1 + gap, room.top()), room.bottomRight()),
        QRect(QPoint(room.left(), beside.bottom() + 1 + gap), room.bottomRight()),
        QRect(room.topLeft(), QPoint(beside.left() - 1 - gap, room.bottom())),
        QRect(room.topLeft(), QPoint(room.right(), beside.top() - 1 - gap)),
    };
    const QRect *best = nullptr;
    QSize bestSize;
    for (const QRect &side : sides) {
        const QSize fits = wanted.boundedTo(side.size());
        if (fits.width() < kSmallest.width() || fits.height() < kSmallest.height())
            continue;
        if (!best || fits.width() * fits.height() > bestSize.width() * bestSize.height()) {
            best = &side;
            bestSize = fits;
        }
    }
    if (!best) {
        window.resize(window.size().boundedTo(room.size() - margins));
        const QSize size = window.size() + margins;
        window.move(std::clamp(beside.right() + 1 + gap, room.left(),
                               std::max(room.left(), room.right() + 1 - size.width())),
                    std::clamp(beside.top(), room.top(),
                               std::max(room.top(), room.bottom() + 1 - size.height())));
        return;
    }
    window.resize(bestSize - margins);
    // Level with the other window where the side allows, and against it.
    const QPoint at(best == &sides[2]   ? best->right() + 1 - bestSize.width()
                    : best == &sides[0] ? best->left()
                                        : std::clamp(beside.left(), best->left(),
                                                     best->right() + 1 - bestSize.width()),
                    best == &sides[3]   ? best->bottom() + 1 - bestSize.height()
                    : best == &sides[1] ? best->top()
                                        : std::clamp(beside.top(), best->top(),
                                                     best->bottom() + 1 - bestSize.height()));
    window.move(at);
}

} // namespace window_placement
