// SPDX-License-Identifier: MIT
#include "record_window/compare_pane_model.h"

#include <QColor>

namespace {

// Turns one side of a RecordPair into table rows of mark, field, value and bytes. data() picks the
// row's field and lets text() word it for the eye or spokenText() for a screen reader, which falls
// back on text() where that already reads well. The pair is borrowed, not copied, and no text is
// cached, so a changed pair has to be announced through setPair.
const QString kDiffers = QStringLiteral("differs");
const QString kMark = QStringLiteral("≠");
const QString kNotHeld = QStringLiteral("—");
// A warm background, with dark text over it whatever the style's own colours are.
const QColor kDifferingBackground(255, 214, 153);
const QColor kDifferingText(0, 0, 0);

QString hexOf(QByteArrayView bytes) {
    return QString::fromLatin1(bytes.toByteArray().toHex(' ').toUpper());
}

} // namespace

ComparePaneModel::ComparePaneModel(RecordPair::Side side, QObject *parent)
    : QAbstractTableModel(parent), m_side(side) {}

// The reset makes views drop their indexes and ask for the row count again, since another pair may
// have other fields. Null empties the table but keeps its columns.
void ComparePaneModel::setPair(const RecordPair *pair) {
    beginResetModel();
    m_pair = pair;
    endResetModel();
}

int ComparePaneModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() || !m_pair ? 0 : int(m_pair->fields().size());
}

int ComparePaneModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString ComparePaneModel::text(const RecordPair::Field &field, int column) const {
    const std::optional<FieldReading> &reading = field.reading(m_side);
    if (field.name.isEmpty()) {
        // Bytes that differ in no compared field.
        const std::optional<QByteArray> &record = m_pair->record(m_side);
        // mid() stops at the end of the record, so a short record gives fewer bytes than the range
        // names, and a missing one gives none.
        const QByteArray bytes = record ? record->mid(field.offset, field.length) : QByteArray();
        switch (column) {
        // Offsets count from 0 and both ends are included: offset 10 with length 4 reads "Bytes 10
        // to 13".
        case Field:
            return QStringLiteral("Bytes %1 to %2")
                .arg(field.offset)
                .arg(field.offset + field.length - 1);
        case Bytes:
            return hexOf(bytes);
        default:
            return {};
        }
    }
    switch (column) {
    case Mark:
        return field.differs ? kMark : QString();
    case Field:
        return field.name;
    case Value:
        // A field this side lacks shows a dash, and a bad reading shows its error in place of a
        // value.
        return !reading ? kNotHeld : reading->isBad() ? reading->error : reading->value;
    case Bytes:
        return reading ? reading->hex() : QString();
    default:
        return {};
    }
}

QString ComparePaneModel::spokenText(const RecordPair::Field &field, int column) const {
    if (column == Mark)
        return field.differs ? kDiffers : QString();
    if (column == Value && !field.reading(m_side))
        return QStringLiteral("not in this record");
    // The colour cannot be heard, so the difference is spoken along with the field's name.
    if (column == Field && field.differs)
        return QStringLiteral("%1, %2").arg(text(field, Field), kDiffers);
    return text(field, column);
}

QVariant ComparePaneModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || !m_pair || index.row() >= rowCount())
        return {};
    const RecordPair::Field &field = m_pair->fields()[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return text(field, index.column());
    case Qt::AccessibleTextRole:
        return spokenText(field, index.column());
    case Qt::ToolTipRole:
        // Two equal values in a coloured row would puzzle the user, so the tip gives the cause.
        return field.differs && field.bytesOnly
                   ? QStringLiteral("The bytes differ; the values read alike")
                   : text(field, index.column());
    case Qt::BackgroundRole:
        return field.differs ? QVariant(kDifferingBackground) : QVariant();
    case Qt::ForegroundRole:
        return field.differs ? QVariant(kDifferingText) : QVariant();
    case DiffersRole:
        return field.differs;
    default:
        return {};
    }
}

QVariant ComparePaneModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal ||
        (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Mark:
        return role == Qt::DisplayRole ? kMark : QStringLiteral("Differs");
    case Field:
        return QStringLiteral("Field");
    case Value:
        return QStringLiteral("Value");
    case Bytes:
        return QStringLiteral("Bytes");
    default:
        return {};
    }
}
