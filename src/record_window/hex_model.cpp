// SPDX-License-Identifier: MIT
#include "record_window/hex_model.h"

#include "copybook/codepage.h"

#include <QColor>

#include <algorithm>

namespace {

// Marked bytes stand out against any style's plain background and keep their text readable.
const QColor kMarkedBackground(255, 214, 102);
const QColor kMarkedText(Qt::black);

} // namespace

HexModel::HexModel(QObject *parent)
    : QAbstractTableModel(parent), m_codePage(&copybook::CodePage::ibm037()) {}

void HexModel::setCodePage(const copybook::CodePage &codePage) {
    // Keeps the address of the caller's page, not a copy, so the page must outlive its use here.
    m_codePage = &codePage;
    // The hexadecimal digits do not depend on the code page, so the change is told from the first
    // text column on. An empty record has no rows to name in the signal.
    if (!m_bytes.isEmpty())
        emit dataChanged(index(0, kFirstTextColumn), index(rowCount() - 1, columnCount() - 1));
}

// A byte that reads as no visible character shows as a dot, as hex editors show it.
QString HexModel::character(unsigned char byte) const {
    const QChar shown(m_codePage->toUnicode(byte));
    return shown.isPrint() ? QString(shown) : QStringLiteral(".");
}

void HexModel::setBytes(const QByteArray &bytes) {
    // An equal size means the same rows and cells, so a data change is enough and views keep their
    // selection and current cell. Another size may change the row count, which takes a full reset.
    if (bytes.size() == m_bytes.size()) {
        m_bytes = bytes;
        if (!m_bytes.isEmpty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    m_bytes = bytes;
    endResetModel();
}

void HexModel::mark(int offset, int length) {
    const int oldStart = m_markStart;
    const int oldEnd = m_markEnd;
    // The run is cut to the record: with 20 bytes, mark(18, 5) gives start 18 and end 20, so bytes
    // 18 and 19 are marked. A negative length counts as 0.
    m_markStart = std::clamp(offset, 0, int(m_bytes.size()));
    m_markEnd = std::clamp(offset + std::max(length, 0), m_markStart, int(m_bytes.size()));
    // Both runs are told: the old one so its cells lose the colour, the new one so its cells gain
    // it.
    changedBetween(oldStart, oldEnd);
    changedBetween(m_markStart, m_markEnd);
}

void HexModel::changedBetween(int first, int end) {
    if (first >= end)
        return;
    // Whole rows are told, which covers both halves of the grid. As end is one past the last byte,
    // end - 1 finds the last row: an end of 32 stops at row 1, not row 2.
    emit dataChanged(index(first / kBytesPerRow, 0),
                     index((end - 1) / kBytesPerRow, columnCount() - 1));
}

bool HexModel::isMarked(int offset) const {
    return offset >= m_markStart && offset < m_markEnd;
}

int HexModel::offsetOf(const QModelIndex &index) const {
    if (!index.isValid())
        return -1;
    // The remainder makes both cells of a byte agree: in row 2, columns 5 and 21 both give 32 + 5
    // = 37.
    const int offset = index.row() * kBytesPerRow + index.column() % kBytesPerRow;
    return offset < m_bytes.size() ? offset : -1;
}

QModelIndex HexModel::indexOf(int offset) const {
    if (offset < 0 || offset >= m_bytes.size())
        return {};
    return index(offset / kBytesPerRow, offset % kBytesPerRow);
}

QModelIndex HexModel::textIndexOf(int offset) const {
    if (offset < 0 || offset >= m_bytes.size())
        return {};
    return index(offset / kBytesPerRow, kFirstTextColumn + offset % kBytesPerRow);
}

int HexModel::rowCount(const QModelIndex &parent) const {
    // Rounds up so a part-filled last row counts: 33 bytes give 48 / 16 = 3 rows, 32 give 2, none
    // give 0. A valid parent gets 0, as cells in a table have no children.
    return parent.isValid() ? 0 : int((m_bytes.size() + kBytesPerRow - 1) / kBytesPerRow);
}

int HexModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 2 * kBytesPerRow;
}

QVariant HexModel::data(const QModelIndex &index, int role) const {
    const int offset = offsetOf(index);
    // The last row may be part empty: with 20 bytes, row 1 has no data in columns 4-15 and 20-31.
    // This test must come before the byte is read.
    if (offset < 0)
        return {};
    // A plain char may be signed; without the cast, bytes from 0x80 up could turn negative before
    // they are formatted.
    const auto byte = static_cast<unsigned char>(m_bytes[offset]);
    const QString digits = QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    const bool isText = index.column() >= kFirstTextColumn;
    switch (role) {
    case Qt::DisplayRole:
        return isText ? character(byte) : digits;
    case Qt::AccessibleTextRole:
        return isText ? QStringLiteral("Character %1: %2").arg(offset).arg(character(byte))
                      : QStringLiteral("Byte %1: %2").arg(offset).arg(digits);
    case Qt::AccessibleDescriptionRole:
        return isMarked(offset) ? QStringLiteral("in the selected field") : QString();
    case Qt::BackgroundRole:
        return isMarked(offset) ? QVariant(kMarkedBackground) : QVariant();
    case Qt::ForegroundRole:
        return isMarked(offset) ? QVariant(kMarkedText) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignCenter);
    case MarkedRole:
        return isMarked(offset);
    }
    return {};
}

QVariant HexModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    // The two halves are headed differently: column 10 shows "+10" in decimal, column 26, its
    // character, shows "A" in hexadecimal. Row headers are decimal offsets, so row 2 shows "32".
    if (orientation == Qt::Horizontal && section >= kFirstTextColumn)
        return role == Qt::DisplayRole
                   ? QString::number(section - kFirstTextColumn, 16).toUpper()
                   : QStringLiteral("Character at offset plus %1").arg(section - kFirstTextColumn);
    if (orientation == Qt::Horizontal)
        return role == Qt::DisplayRole ? QStringLiteral("+%1").arg(section)
                                       : QStringLiteral("Offset plus %1").arg(section);
    const int offset = section * kBytesPerRow;
    return role == Qt::DisplayRole ? QString::number(offset)
                                   : QStringLiteral("From offset %1").arg(offset);
}

Qt::ItemFlags HexModel::flags(const QModelIndex &index) const {
    // Cells past the record's end get no flags, so they can be neither selected nor made current.
    return offsetOf(index) < 0 ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
