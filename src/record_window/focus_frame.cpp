// SPDX-License-Identifier: MIT
#include "record_window/focus_frame.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

// Wraps the pane in a margin and paints that margin as the frame. A change of focus anywhere in
// the application repaints it, and paintEvent() asks paneHasFocus() afresh, so no focus state is
// stored. The event filter keeps the frame's visibility in step with the pane's.
FocusFrame::FocusFrame(QWidget *pane, QWidget *parent) : QWidget(parent), m_pane(pane) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kWidth, kWidth, kWidth, kWidth);
    layout->addWidget(pane);
    setVisible(!pane->isHidden());
    pane->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this] { update(); });
}

bool FocusFrame::paneHasFocus() const {
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == m_pane || m_pane->isAncestorOf(focus));
}

bool FocusFrame::eventFilter(QObject *watched, QEvent *event) {
    // The ToParent events tell of the pane's own hiding and showing. A plain Show would not come
    // while the frame is hidden, so the frame could not return with its pane.
    if (watched == m_pane && event->type() == QEvent::HideToParent)
        hide();
    else if (watched == m_pane && event->type() == QEvent::ShowToParent)
        show();
    return QWidget::eventFilter(watched, event);
}

void FocusFrame::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QPalette::ColorRole role = paneHasFocus() ? QPalette::Highlight : QPalette::Window;
    const QColor colour = palette().color(role);
    const QRect outer = rect();
    const QRect inner = outer.adjusted(kWidth, kWidth, -kWidth, -kWidth);
    // Cutting out the inner rectangle leaves the margin: at 100 by 50 the inner part is 96 by 46.
    const QRegion ring = QRegion(outer).subtracted(inner);
    for (const QRect &band : ring)
        painter.fillRect(band, colour);
}
