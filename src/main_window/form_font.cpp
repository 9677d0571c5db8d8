// SPDX-License-Identifier: MIT
#include "main_window/form_font.h"

#include <QApplication>
#include <QString>

namespace main_window {
namespace {

// One family for both the application's font and the prompt's.
const QString kFormFamily = QStringLiteral("DejaVu Sans");

} // namespace

void useFormFont() {
    QApplication::setFont(QFont(kFormFamily, 9));
}

QFont promptFont() {
    QFont font(kFormFamily);
    // QFont's constructor takes whole points only.
    font.setPointSizeF(9.75);
    return font;
}

} // namespace main_window
