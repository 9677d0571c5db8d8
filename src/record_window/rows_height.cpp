// SPDX-License-Identifier: MIT
#include "record_window/rows_height.h"

#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QStyle>
#include <QTableView>

// Caps the pane's maximum height at what the table needs, worked out afresh each time from the
// headers, frame, scroll bar and pane margins. Model signals, row resizes and the table's own
// resize, font and style events all lead to fit(). The table must have its model by now, since the
// model's signals are connected once, here.
RowsHeight::RowsHeight(QTableView *table, QWidget *pane)
    : QObject(pane), m_table(table), m_pane(pane) {
    QAbstractItemModel *model = table->model();
    connect(model, &QAbstractItemModel::modelReset, this, &RowsHeight::fit);
    connect(model, &QAbstractItemModel::layoutChanged, this, &RowsHeight::fit);
    connect(model, &QAbstractItemModel::rowsInserted, this, &RowsHeight::fit);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &RowsHeight::fit);
    // Rows sized to their contents take their heights once laid out.
    connect(table->verticalHeader(), &QHeaderView::sectionResized, this, &RowsHeight::fit);
    table->installEventFilter(this);
    fit();
}

int RowsHeight::needed() const {
    const QHeaderView *across = m_table->horizontalHeader();
    const QHeaderView *down = m_table->verticalHeader();
    // Three rows of 24 pixels in a frame 1 pixel wide give 72 + 2 = 74.
    int height = down->length() + 2 * m_table->frameWidth();
    if (!across->isHidden())
        height += across->sizeHint().height();
    // A scroll bar beneath the rows when the columns are wider than the table.
    const int rowNumbers = down->isHidden() ? 0 : down->sizeHint().width();
    // Columns of 600, row numbers of 40 and a frame of 2 make 642, so a table 640 wide needs the
    // bar's room. The answer depends on the width, which is why a resize calls fit().
    if (m_table->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
        across->length() + rowNumbers + 2 * m_table->frameWidth() > m_table->width())
        height += m_table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_table);
    if (const QLayout *layout = m_pane->layout())
        height += layout->contentsMargins().top() + layout->contentsMargins().bottom();
    return height;
}

void RowsHeight::fit() {
    m_pane->setMaximumHeight(needed());
}

bool RowsHeight::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_table &&
        (event->type() == QEvent::Resize || event->type() == QEvent::FontChange ||
         event->type() == QEvent::StyleChange))
        fit();
    // The base filter returns false, so the table still handles the event itself.
    return QObject::eventFilter(watched, event);
}
