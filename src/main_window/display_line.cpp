#include "main_window/display_line.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

QRect DisplayLine::captionArea() const {
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

void DisplayLine::setPieces(const QStringList &pieces, const QString &separator) {
    // First-strong isolates keep a piece's direction inside it: a right-to-left name or date
    // can neither draw its neighbours into its run nor be reordered with them.
    QStringList isolated;
    for (const QString &piece : pieces)
        isolated << QChar(0x2068) + piece + QChar(0x2069);
    m_isolatedPieces = isolated.join(separator);
    m_joinedPieces = pieces.join(separator);
    setText(m_joinedPieces);
}

QString DisplayLine::drawnCaption() const {
    return !m_joinedPieces.isNull() && text() == m_joinedPieces ? m_isolatedPieces : text();
}

QString DisplayLine::shownCaption() const {
    return fontMetrics().elidedText(drawnCaption(), Qt::ElideRight, captionArea().width());
}

bool DisplayLine::event(QEvent *event) {
    // A cut caption is offered whole as the tooltip.
    if (event->type() == QEvent::ToolTip && shownCaption() != drawnCaption()) {
        const auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), text(), this, rect());
        return true;
    }
    return QLabel::event(event);
}

void DisplayLine::paintEvent(QPaintEvent *event) {
    // The frame comes from QFrame; the caption is drawn here so that QLabel's text stays whole.
    QFrame::paintEvent(event);
    QPainter painter(this);
    style()->drawItemText(&painter, captionArea(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownCaption(), foregroundRole());
}

void DisplayLine::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        leftButtonPressed = true;
}

void DisplayLine::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasPressed = leftButtonPressed;
    leftButtonPressed = false;
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
}
