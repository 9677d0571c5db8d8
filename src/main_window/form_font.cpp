#include "main_window/form_font.h"

#include <QFont>
#include <QString>

namespace main_window {

void useFormFont() {
    // A second call adds nothing: a substitute is listed once.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
}

} // namespace main_window
