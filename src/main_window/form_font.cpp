// SPDX-License-Identifier: MIT
#include "main_window/form_font.h"

#include <QApplication>
#include <QFont>
#include <QString>

namespace main_window {

void useFormFont() {
    const QString formFamily = QStringLiteral("DejaVu Sans");
    // A second call adds nothing: a substitute is listed once.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), formFamily);
    QApplication::setFont(QFont(formFamily, 9));
}

} // namespace main_window
