// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QTableView;
class QWidget;

// Keeps a pane of a table no taller than its rows need, all of them in sight with its header
// and frame, so that the height a window gains goes to the panes that can show more: a
// record's bytes are a few rows, however tall the window. The pane is the widget that holds
// the table, as a splitter sizes it.
class RowsHeight : public QObject {
    Q_OBJECT

public:
    RowsHeight(QTableView *table, QWidget *pane);

    // The height that shows every row of the table in the pane.
    int needed() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();

    QTableView *m_table;
    QWidget *m_pane;
};
