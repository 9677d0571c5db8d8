// SPDX-License-Identifier: MIT
#include "record_window/record_table_model.h"

#include "record_window/condition_names.h"
#include "record_window/record_file.h"

#include <QColor>

#include <algorithm>

namespace {

// Enough for several screens of rows, however tall the screen.
constexpr int kRowsKept = 512;

} // namespace

// The columns are settled here for the life of the model: one for each occurrence that is neither
// a group nor a FILLER. Rows are read on demand: data(), flags() and setData() turn a view's row
// into a record number with recordOf() and pass that to row(), which takes the record from the
// cache or reads it. An edit goes from setData() to the writer, and the table shows it once
// recordChanged() has dropped the cached row. The file is held by reference, so it must outlive
// the model.
RecordTableModel::RecordTableModel(std::shared_ptr<const FieldLayout> layout,
                                   const RecordFile &file, QObject *parent)
    : QAbstractTableModel(parent), m_layout(std::move(layout)), m_file(file), m_rows(kRowsKept) {
    const copybook::Record *record = m_layout->record();
    for (const FieldReading &reading : m_layout->occurrences()) {
        if (reading.isGroup || record->items[size_t(reading.item)].isFiller())
            continue;
        // Numbered before the push: the first field gets column 1 while its path lies at
        // m_columns[0]. pathOf() and row() take that 1 off again.
        m_columnOf.insert(reading.path, int(m_columns.size()) + 1);
        m_columns.push_back(reading.path);
    }
}

void RecordTableModel::recordChanged(qint64 record) {
    // Dropped before the signal, since views answer dataChanged by calling data(), which would
    // otherwise find the old readings in the cache.
    m_rows.remove(record);
    if (const int shown = rowOf(record); shown >= 0)
        emit dataChanged(index(shown, 0), index(shown, columnCount() - 1));
}

void RecordTableModel::showOnly(std::shared_ptr<const std::vector<qint64>> records) {
    // A whole reset, since each row number may stand for another record afterwards. The cache is
    // keyed by record, not by row, so what it holds stays good.
    beginResetModel();
    m_shown = std::move(records);
    endResetModel();
}

qint64 RecordTableModel::recordOf(int row) const {
    if (!m_shown)
        return row;
    // With records {3, 8, 20} shown, row 1 is record 8, and a row past the end gives -1.
    return row >= 0 && size_t(row) < m_shown->size() ? (*m_shown)[size_t(row)] : -1;
}

int RecordTableModel::rowOf(qint64 record) const {
    if (!m_shown)
        return record >= 0 && record < rowCount() ? int(record) : -1;
    // The binary search relies on the list being sorted. In {3, 8, 20} a search for 5 stops at 8,
    // which is not equal, so the record has no row.
    const auto found = std::lower_bound(m_shown->begin(), m_shown->end(), record);
    return found != m_shown->end() && *found == record && found - m_shown->begin() < INT_MAX
               ? int(found - m_shown->begin())
               : -1;
}

int RecordTableModel::columnOf(const QString &path) const {
    return m_columnOf.value(path, -1);
}

QString RecordTableModel::pathOf(int column) const {
    return column >= 1 && column <= int(m_columns.size()) ? m_columns[size_t(column - 1)]
                                                          : QString();
}

const RecordTableModel::Row &RecordTableModel::row(qint64 record) const {
    // The reference returned points into the cache. A later read that evicts the row, or
    // recordChanged(), frees it, so callers must not keep it across either.
    if (const Row *kept = m_rows.object(record))
        return *kept;
    auto *row = new Row;
    row->readings = m_layout->read(m_file.record(record));
    // A field that this record has no reading for keeps -1; its cell is then empty and cannot be
    // edited.
    row->ofColumn.assign(m_columns.size(), -1);
    for (int at = 0; at < int(row->readings.size()); ++at) {
        const FieldReading &reading = row->readings[size_t(at)];
        const int column = columnOf(reading.path);
        if (column > 0)
            row->ofColumn[size_t(column - 1)] = at;
        // The first bad reading names the problem and later ones do not replace it.
        if (row->problem.isEmpty() && reading.isBad() && !reading.isView)
            row->problem = reading.error;
    }
    // A framing error takes the place of any field's error found above.
    const QString framing = m_file.framingError(record);
    if (!framing.isEmpty())
        row->problem = framing;
    // The cache owns the row from here on. Each row costs 1 against a limit of kRowsKept, so the
    // insert does not reject and delete the row that is returned next.
    m_rows.insert(record, row);
    return *row;
}

int RecordTableModel::rowCount(const QModelIndex &parent) const {
    // A view counts rows in int; a file of more records than that shows its first ones.
    const qint64 rows = m_shown ? qint64(m_shown->size()) : m_file.count();
    return parent.isValid() ? 0 : int(std::min<qint64>(rows, INT_MAX));
}

int RecordTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_columns.size()) + 1;
}

QVariant RecordTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    const qint64 record = recordOf(index.row());
    const Row &shown = row(record);
    const bool bad = !shown.problem.isEmpty();
    if (index.column() == kProblemColumn) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return shown.problem;
        case Qt::AccessibleTextRole:
            return bad ? QStringLiteral("Record %1 does not read: %2")
                             .arg(record + 1)
                             .arg(shown.problem)
                       : QStringLiteral("Record %1 reads").arg(record + 1);
        case Qt::ForegroundRole:
            return bad ? QVariant(QColor(Qt::red)) : QVariant();
        case BadRole:
            return bad;
        }
        return {};
    }
    const int at = shown.ofColumn[size_t(index.column() - 1)];
    const FieldReading *field = at < 0 ? nullptr : &shown.readings[size_t(at)];
    const copybook::Item *item = field ? &m_layout->record()->items[size_t(field->item)] : nullptr;
    const QString text = field ? condition_names::shown(*item, *field) : QString();
    const bool edited = field && m_edits && m_edits->edited(record, *field);
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::EditRole:
        return field ? field->text : QString();
    case Qt::ToolTipRole:
        return text;
    case Qt::AccessibleTextRole:
        return QStringLiteral("%1: %2").arg(headerData(index.column(), Qt::Horizontal).toString(),
                                            text.isEmpty() ? QStringLiteral("none") : text);
    case Qt::ForegroundRole:
        // Grey for a bad REDEFINES view and red for other bad fields, matching row(), where a bad
        // view does not count as the record's problem.
        return !field || !field->isBad() ? QVariant()
               : field->isView           ? QVariant(QColor(Qt::darkGray))
                                         : QVariant(QColor(Qt::red));
    case BadRole:
        return field && field->isBad();
    case Qt::BackgroundRole:
        return edited ? QVariant(UnsavedEdits::mark()) : QVariant();
    case Qt::AccessibleDescriptionRole:
        return edited ? QStringLiteral("edited, not saved") : QVariant();
    case UnsavedEdits::EditedRole:
        return edited;
    case condition_names::ChoicesRole:
        return item ? condition_names::choicesOf(*item) : QVariant();
    }
    return {};
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    // Numbers come from recordOf(), so a filtered table keeps the numbers of the file: with
    // records {3, 8, 20} the second row is headed 9.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QString::number(recordOf(section) + 1)
                                       : QStringLiteral("Record %1").arg(recordOf(section) + 1);
    if (section == kProblemColumn)
        return QStringLiteral("Problem");
    // Below the record, as the converter names it.
    const QString path = pathOf(section);
    // "REC.A.B" becomes "A.B". Without a dot indexOf gives -1, so mid starts at 0 and keeps the
    // whole path.
    return path.mid(path.indexOf(u'.') + 1);
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // The order of the tests matters: the problem column has no entry in ofColumn, and without a
    // writer no record is read just to answer this.
    if (index.isValid() && index.column() != kProblemColumn && m_writer &&
        row(recordOf(index.row())).ofColumn[size_t(index.column() - 1)] >= 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool RecordTableModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    // flags() has made sure that the index is valid, is not the problem column and has a reading,
    // so the lookups below cannot meet a -1.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const Row &shown = row(recordOf(index.row()));
    // A copy, because the writer may lead to recordChanged(), which frees the cached row that
    // shown refers to.
    const FieldReading field = shown.readings[size_t(shown.ofColumn[size_t(index.column() - 1)])];
    // Unchanged text counts as accepted and nothing is written, but a field that does not read
    // goes to the writer even with the same text.
    if (value.toString() == field.text && !field.isBad())
        return true;
    const QString refusal = m_writer(recordOf(index.row()), field, value.toString());
    if (refusal.isEmpty())
        return true;
    emit refused(index, refusal);
    return false;
}
