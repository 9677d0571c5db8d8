// SPDX-License-Identifier: MIT
#include "record_window/field_model.h"

#include "record_window/condition_names.h"

#include <QColor>
#include <QFont>

#include <algorithm>

namespace {

// Presents a layout's readings as a tree for Qt's views, one row for each reading. The readings
// stay in one flat vector, and buildRows() derives the tree from their parent indices, so it must
// run again whenever the set of rows changes. Each index carries its reading's position in that
// vector as internal id, which leads back to the data. setCommArea() brings in new readings, while
// edits go out from setData() through m_writer. kTop must equal the parent value of a top reading,
// -1, and lie just below the first position, 0.
constexpr int kTop = -1;

QString columnTitle(int column) {
    switch (column) {
    case FieldModel::Level:
        return QStringLiteral("Level");
    case FieldModel::Name:
        return QStringLiteral("Name");
    case FieldModel::Offset:
        return QStringLiteral("Offset");
    case FieldModel::Length:
        return QStringLiteral("Length");
    case FieldModel::Picture:
        return QStringLiteral("Picture and usage");
    case FieldModel::Bytes:
        return QStringLiteral("Bytes");
    case FieldModel::Value:
        return QStringLiteral("Value");
    }
    return {};
}

// The same rows: the same occurrences in the same order.
bool sameRows(const std::vector<FieldReading> &one, const std::vector<FieldReading> &other) {
    // With both ends given, std::equal also fails on different counts, so a counter that adds or
    // removes occurrences makes the rows differ.
    return std::equal(one.begin(), one.end(), other.begin(), other.end(),
                      [](const FieldReading &a, const FieldReading &b) {
                          return a.path == b.path && a.parent == b.parent;
                      });
}

} // namespace

// m_readings is initialised from m_layout, as the parameter has been moved from. Members are
// initialised in the order of their declaration, so m_layout has to be declared first.
FieldModel::FieldModel(std::shared_ptr<const FieldLayout> layout, QObject *parent)
    : QAbstractItemModel(parent), m_layout(std::move(layout)), m_readings(m_layout->occurrences()) {
    buildRows();
}

void FieldModel::buildRows() {
    const int count = readingCount();
    // The extra list at the back holds the top-level rows. Parents -1, 0, 0 give {0} at the back,
    // {1, 2} as the children of reading 0, and row numbers 0, 0, 1.
    m_children.assign(size_t(count) + 1, {});
    m_row.assign(size_t(count), 0);
    for (int at = 0; at < count; ++at) {
        const int parentReading = m_readings[size_t(at)].parent;
        std::vector<int> &siblings =
            parentReading == kTop ? m_children.back() : m_children[size_t(parentReading)];
        m_row[size_t(at)] = int(siblings.size());
        siblings.push_back(at);
    }
}

const std::vector<int> &FieldModel::childrenOf(int reading) const {
    return reading == kTop ? m_children.back() : m_children[size_t(reading)];
}

void FieldModel::setCommArea(const std::optional<QByteArray> &commArea) {
    std::vector<FieldReading> readings =
        commArea ? m_layout->read(*commArea) : m_layout->occurrences();
    // Set before any signal goes out, because views may ask flags() in response and it depends on
    // this.
    m_hasBytes = commArea.has_value();
    // A reset makes views drop their selection and expanded rows, so it is kept for when the rows
    // really differ.
    if (!sameRows(readings, m_readings)) {
        beginResetModel();
        m_readings = std::move(readings);
        buildRows();
        endResetModel();
        return;
    }
    m_readings = std::move(readings);
    // The values of every row change; the rows themselves stay.
    for (int group = kTop; group < readingCount(); ++group) {
        const int rows = int(childrenOf(group).size());
        if (rows == 0)
            continue;
        // dataChanged() covers a range under a single parent, so each group with children gets its
        // own signal. For kTop, indexOf() gives the invalid index, Qt's root, which covers the
        // record's own row.
        const QModelIndex parent = indexOf(group);
        emit dataChanged(index(0, 0, parent), index(rows - 1, ColumnCount - 1, parent));
    }
}

// The index must be valid, which callers check first: an invalid one has id 0 and would pass for
// the first reading.
const FieldReading &FieldModel::reading(const QModelIndex &index) const {
    return m_readings[size_t(index.internalId())];
}

QModelIndex FieldModel::indexOf(int reading) const {
    // Since -1 gives an invalid index, parent() can pass on a reading's parent unchecked, and the
    // top row gets the root as its parent.
    if (reading < 0 || reading >= readingCount())
        return {};
    return createIndex(m_row[size_t(reading)], 0, quintptr(reading));
}

QModelIndex FieldModel::indexOfPath(const QString &path) const {
    for (int at = 0; at < readingCount(); ++at)
        if (m_readings[size_t(at)].path == path)
            return indexOf(at);
    return {};
}

// Both offsets are inclusive, and the deepest reading that holds them all wins. With a group at
// offset 4, length 8, and in it a field at offset 4, length 3, bytes 4 to 6 give the field and
// bytes 4 to 7 the group. At equal depth the earlier reading stays, as with an item and its
// REDEFINES. Returns -1 when nothing holds the range.
int FieldModel::readingHolding(int first, int last) const {
    int found = -1;
    for (int at = 0; at < readingCount(); ++at) {
        const FieldReading &candidate = m_readings[size_t(at)];
        const bool holds = candidate.offset <= first && last < candidate.offset + candidate.length;
        if (holds && (found < 0 || candidate.depth > m_readings[size_t(found)].depth))
            found = at;
    }
    return found;
}

QModelIndex FieldModel::index(int row, int column, const QModelIndex &parent) const {
    const std::vector<int> &rows = childrenOf(parent.isValid() ? int(parent.internalId()) : kTop);
    if (row < 0 || row >= int(rows.size()) || column < 0 || column >= ColumnCount)
        return {};
    return createIndex(row, column, quintptr(rows[size_t(row)]));
}

QModelIndex FieldModel::parent(const QModelIndex &child) const {
    if (!child.isValid())
        return {};
    return indexOf(reading(child).parent);
}

int FieldModel::rowCount(const QModelIndex &parent) const {
    // By Qt's convention children hang from column 0 only, which is also the column indexOf() uses
    // for parents.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(childrenOf(parent.isValid() ? int(parent.internalId()) : kTop).size());
}

int FieldModel::columnCount(const QModelIndex &) const {
    return ColumnCount;
}

QString FieldModel::text(const FieldReading &reading, int column) const {
    // record() is not null here: a layout without a record gives no readings, so there is no row
    // to ask about.
    const copybook::Item &item = m_layout->record()->items[size_t(reading.item)];
    switch (column) {
    case Level:
        return QStringLiteral("%1").arg(item.level, 2, 10, QLatin1Char('0'));
    case Name:
        return reading.name;
    case Offset:
        return QString::number(reading.offset);
    case Length:
        return QString::number(reading.length);
    case Picture:
        return FieldLayout::pictureAndUsage(item);
    case Bytes:
        return reading.hex();
    case Value:
        return condition_names::shown(item, reading);
    }
    return {};
}

QVariant FieldModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    const FieldReading &field = reading(index);
    const int column = index.column();
    // m_edits may be unset, and a group does not count as edited even when a field under it is.
    const bool edited = m_edits && !field.isGroup && m_edits->edited(m_record, field);
    switch (role) {
    case Qt::DisplayRole:
        return text(field, column);
    case Qt::EditRole:
        // The editor gets the text without quotes, in the form the encoder accepts, not what the
        // cell displays.
        return column == Value ? field.text : text(field, column);
    case Qt::ToolTipRole:
        return column == Value || column == Bytes ? text(field, column) : QVariant();
    case Qt::AccessibleTextRole: {
        const QString shown = text(field, column);
        return QStringLiteral("%1: %2").arg(columnTitle(column),
                                            shown.isEmpty() ? QStringLiteral("none") : shown);
    }
    case Qt::AccessibleDescriptionRole:
        return (field.isBad()
                    ? QStringLiteral("%1, cannot be read: %2").arg(field.path, field.error)
                    : field.path) +
               (edited ? QStringLiteral(", edited, not saved") : QString());
    case Qt::BackgroundRole:
        return edited && column == Value ? QVariant(UnsavedEdits::mark()) : QVariant();
    case UnsavedEdits::EditedRole:
        return edited;
    case condition_names::ChoicesRole:
        return column == Value
                   ? condition_names::choicesOf(m_layout->record()->items[size_t(field.item)])
                   : QVariant();
    case Qt::ForegroundRole:
        // A view that does not read is only one reading of its bytes; grey, not red.
        return !field.isBad() ? QVariant()
               : field.isView ? QVariant(QColor(Qt::darkGray))
                              : QVariant(QColor(Qt::red));
    case Qt::FontRole:
        if (field.isBad() && column == Value) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::TextAlignmentRole:
        return column == Offset || column == Length ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                    : QVariant();
    case BadRole:
        return field.isBad();
    }
    return {};
}

Qt::ItemFlags FieldModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    // Editing needs a writer to take the value and a CommArea to hold it; setData() relies on the
    // same flag to turn away other cells.
    if (index.isValid() && index.column() == Value && m_writer && m_hasBytes &&
        !reading(index).isGroup)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool FieldModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Copied on purpose: if the writer leads to setCommArea(), m_readings is replaced and a
    // reference into it would dangle.
    const FieldReading field = reading(index);
    // Unchanged text counts as success without a write. A bad field has an empty text, so an empty
    // entry for it must still reach the writer instead of passing as unchanged.
    if (value.toString() == field.text && !field.isBad())
        return true;
    // An empty string means success. No reading is changed here and no dataChanged() is sent; the
    // new value shows once setCommArea() delivers the record again.
    const QString refusal = m_writer(field, value.toString());
    if (refusal.isEmpty())
        return true;
    emit refused(index, refusal);
    return false;
}

QVariant FieldModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return columnTitle(section);
    return {};
}
