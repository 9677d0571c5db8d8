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

QString DisplayLine::shownCaption() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, captionArea().width());
}

bool DisplayLine::event(QEvent *event) {
    // A cut caption is offered whole as the tooltip.
    if (event->type() == QEvent::ToolTip && shownCaption() != text()) {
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
