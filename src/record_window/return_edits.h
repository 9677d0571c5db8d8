// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QAbstractItemView;

// Return or Enter in a view starts an edit of its current cell, as F2 does, where the cell is
// editable; once an editor is open, the key is the editor's and ends the edit.
class ReturnEdits : public QObject {
    Q_OBJECT

public:
    explicit ReturnEdits(QAbstractItemView *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *m_view;
};
