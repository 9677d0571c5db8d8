#include "main_window/form_font.h"

#include <QApplication>
#include <QFont>
#include <QString>

namespace main_window {

void useFormFont() {
    const QString family = QStringLiteral("MS Sans Serif");
    // A second call adds nothing: a substitute is listed once.
    QFont::insertSubstitution(family, QStringLiteral("DejaVu Sans"));
    QApplication::setFont(QFont(family, 9));
}

} // namespace main_window
