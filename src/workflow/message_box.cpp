// SPDX-License-Identifier: MIT
#include "workflow/message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// A title and a close button only: minimizing a modal box would hide its window too, with
// nothing left on the screen to bring either back.
constexpr Qt::WindowFlags kBoxFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Room for a window manager's title-bar buttons and the bar's own margins, in lines of the
// title font: generous, since the window manager's theme is not known here.
constexpr int kTitleBarButtonsInLines = 8;

void fitTitle(QMessageBox &box) {
    // Title bars are commonly drawn in a bold face of the title font.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const int width =
        metrics.horizontalAdvance(box.windowTitle()) + kTitleBarButtonsInLines * metrics.height();
    // The box sets its own fixed size from its layout; a spacer across the layout is what
    // that size takes into account.
    if (auto *layout = qobject_cast<QGridLayout *>(box.layout()))
        layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                        layout->rowCount(), 0, 1, layout->columnCount());
}

} // namespace

void showMessageBox(QWidget *window, const QString &title, const QString &text) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, window, kBoxFlags);
    fitTitle(box);
    box.exec();
}
