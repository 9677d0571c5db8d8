// SPDX-License-Identifier: MIT
#include "record_window/return_edits.h"

#include <QAbstractItemView>
#include <QKeyEvent>

ReturnEdits::ReturnEdits(QAbstractItemView *view) : QObject(view), m_view(view) {
    view->installEventFilter(this);
}

bool ReturnEdits::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_view || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool plainReturn = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                             (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // An editor that lets Return go hands it back to the view: that one ends its edit.
    if (!plainReturn || !m_view->hasFocus())
        return false;
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid() || !(current.flags() & Qt::ItemIsEditable) ||
        m_view->indexWidget(current))
        return false;
    m_view->edit(current);
    return true;
}
