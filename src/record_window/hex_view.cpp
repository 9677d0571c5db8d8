// SPDX-License-Identifier: MIT
#include "record_window/hex_view.h"

#include "record_window/hex_model.h"

#include "copybook/codepage.h"

#include <QKeyEvent>

#include <algorithm>

void HexView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) {
    const auto *hex = qobject_cast<const HexModel *>(model());
    const QModelIndex current = currentIndex();
    if (!hex || !current.isValid() || hex->bytes().isEmpty())
        return QTableView::setSelection(rect, command);
    const int lastRow = hex->rowCount() - 1;
    const int lastColumn = hex->columnCount() - 1;
    const auto rowOf = [&](int y) {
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
    const int startColumn = (current.column() == left ? right : left) % HexModel::kBytesPerRow;
    const int last = int(hex->bytes().size()) - 1;
    const int start = std::min(startRow * HexModel::kBytesPerRow + startColumn, last);
    const int end = std::min(
        current.row() * HexModel::kBytesPerRow + current.column() % HexModel::kBytesPerRow, last);
    const int first = std::min(start, end);
    const int final = std::max(start, end);

    QItemSelection run;
    for (int row = first / HexModel::kBytesPerRow; row <= final / HexModel::kBytesPerRow; ++row) {
        const int from = std::max(first, row * HexModel::kBytesPerRow);
        const int to = std::min(final, row * HexModel::kBytesPerRow + HexModel::kBytesPerRow - 1);
        run.select(hex->indexOf(from), hex->indexOf(to));
        run.select(hex->textIndexOf(from), hex->textIndexOf(to));
    }
    selectionModel()->select(run, command);
}

void HexView::keyPressEvent(QKeyEvent *event) {
    const Qt::KeyboardModifiers chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!(event->modifiers() & chords) && overtype(event->text())) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool HexView::overtype(const QString &text) {
    const auto *hex = qobject_cast<const HexModel *>(model());
    const QModelIndex current = currentIndex();
    const int offset = hex ? hex->offsetOf(current) : -1;
    const QList<uint> characters = text.toUcs4();
    if (offset < 0 || characters.size() != 1 || !QChar::isPrint(char32_t(characters.front())))
        return false;
    const auto byte = static_cast<unsigned char>(hex->bytes()[offset]);
    if (current.column() < HexModel::kFirstTextColumn) {
        bool isDigit = false;
        const int digit = text.toInt(&isDigit, 16);
        if (!isDigit) {
            emit refused(QStringLiteral("'%1' is not a hexadecimal digit").arg(text));
            return true;
        }
        const bool low = m_lowNibble;
        emit overtyped(offset, low ? (byte & 0xF0) | digit : (digit << 4) | (byte & 0x0F));
        if (low)
            moveTo(hex->indexOf(offset + 1));
        m_lowNibble = !low;
        return true;
    }
    const int coded = hex->codePage().fromUnicode(char32_t(characters.front()));
    if (coded < 0) {
        emit refused(
            QStringLiteral("'%1' is not in code page %2").arg(text, hex->codePage().name()));
        return true;
    }
    emit overtyped(offset, static_cast<unsigned char>(coded));
    moveTo(hex->textIndexOf(offset + 1));
    return true;
}

void HexView::moveTo(const QModelIndex &next) {
    if (!next.isValid())
        return;
    m_moving = true;
    selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
    m_moving = false;
}

// A byte chosen anew is typed over from its first digit.
void HexView::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    if (!m_moving)
        m_lowNibble = false;
    QTableView::currentChanged(current, previous);
}
