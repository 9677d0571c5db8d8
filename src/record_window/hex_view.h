// SPDX-License-Identifier: MIT
#pragma once

#include <QTableView>

// The hex view's grid: a selection made by mouse or keys is the run of bytes from where it
// started to where it is, in the order of the record, as a hex editor selects, rather than
// the rectangle of cells between the two. Its bytes are selected in both columns at once.
class HexView : public QTableView {
    Q_OBJECT

public:
    using QTableView::QTableView;

protected:
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
};
