// SPDX-License-Identifier: MIT
#include "record_window/hex_view.h"

#include "record_window/hex_model.h"

#include <algorithm>

// Turns the rectangle that QTableView passes for a drag or a key selection into two byte offsets,
// then selects the bytes between them row by row. The current index gives one end, and the
// rectangle's opposite corner the other. With no current cell or an empty record there is no run
// to build, and the table's own selection applies.
void HexView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) {
    const auto *hex = qobject_cast<const HexModel *>(model());
    const QModelIndex current = currentIndex();
    if (!hex || !current.isValid() || hex->bytes().isEmpty())
        return QTableView::setSelection(rect, command);
    const int lastRow = hex->rowCount() - 1;
    const int lastColumn = hex->columnCount() - 1;
    const auto rowOf = [&](int y) {
        // rowAt() and columnAt() give -1 outside the cells; a point before the grid then counts as
        // its first row or column, one beyond as its last.
        const int row = rowAt(y);
        return row < 0 ? (y < 0 ? 0 : lastRow) : row;
    };
    const auto columnOf = [&](int x) {
        const int column = columnAt(x);
        return column < 0 ? (x < 0 ? 0 : lastColumn) : column;
    };
    // The rectangle runs from where the selection started to the current byte: its start is
    // the corner across from the current one.
    const int top = rowOf(rect.top());
    const int bottom = rowOf(rect.bottom());
    const int left = columnOf(rect.left());
    const int right = columnOf(rect.right());
    const int startRow = current.row() == top ? bottom : top;
    // The remainder lets a drag start in one half and end in the other. From byte 5 to byte 34,
    // the corners give row 0, column 5 and row 2, column 2, whichever half each is in.
    const int startColumn = (current.column() == left ? right : left) % HexModel::kBytesPerRow;
    const int last = int(hex->bytes().size()) - 1;
    const int start = std::min(startRow * HexModel::kBytesPerRow + startColumn, last);
    const int end = std::min(
        current.row() * HexModel::kBytesPerRow + current.column() % HexModel::kBytesPerRow, last);
    const int first = std::min(start, end);
    const int final = std::max(start, end);

    QItemSelection run;
    for (int row = first / HexModel::kBytesPerRow; row <= final / HexModel::kBytesPerRow; ++row) {
        // Each row takes its share of the run: bytes 5 to 34 give 5-15, 16-31 and 32-34.
        const int from = std::max(first, row * HexModel::kBytesPerRow);
        const int to = std::min(final, row * HexModel::kBytesPerRow + HexModel::kBytesPerRow - 1);
        run.select(hex->indexOf(from), hex->indexOf(to));
        run.select(hex->textIndexOf(from), hex->textIndexOf(to));
    }
    selectionModel()->select(run, command);
}
