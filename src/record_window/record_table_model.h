// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/field_layout.h"
#include "record_window/unsaved_edits.h"

#include <QAbstractTableModel>
#include <QCache>

#include <functional>
#include <memory>
#include <vector>

class RecordFile;

// A file of records as a table: one row a record, one column its problem (empty when it
// reads) and then one an elementary field. Only the rows that a view asks for are read, and
// the last few hundred of them kept, so that a file of any length shows at once.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kProblemColumn = 0;
    // True for a record with a field that does not read, or whose framing is broken; a
    // REDEFINES view that does not read is marked in its own cell only.
    static constexpr int BadRole = Qt::UserRole;
    // Writes an edited value into a record; returns why it cannot be, empty when written.
    using Writer =
        std::function<QString(qint64 record, const FieldReading &field, const QString &value)>;

    RecordTableModel(std::shared_ptr<const FieldLayout> layout, const RecordFile &file,
                     QObject *parent = nullptr);

    void setWriter(Writer writer) { m_writer = std::move(writer); }
    // The edits not saved: their values are marked.
    void markEdits(const UnsavedEdits *edits) { m_edits = edits; }
    // The record's bytes changed: read it again when it is next shown.
    void recordChanged(qint64 record);
    // The column of the field with that path, or -1.
    int columnOf(const QString &path) const;
    // The path of the field in that column; empty for the problem column.
    QString pathOf(int column) const;
    // Shows only those records (sorted), one a row; none given shows every one.
    void showOnly(std::shared_ptr<const std::vector<qint64>> records);
    bool isFiltered() const { return m_shown != nullptr; }
    // The record a row shows, and the row that shows a record (-1 when none does).
    qint64 recordOf(int row) const;
    int rowOf(qint64 record) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void refused(const QModelIndex &index, const QString &reason);

private:
    struct Row {
        std::vector<FieldReading> readings;
        std::vector<int> ofColumn; // the reading of each field column; -1 where none
        QString problem;
    };
    const Row &row(qint64 record) const;

    std::shared_ptr<const FieldLayout> m_layout;
    const RecordFile &m_file;
    std::vector<QString> m_columns; // the path of each field column
    QHash<QString, int> m_columnOf;
    mutable QCache<qint64, Row> m_rows;
    Writer m_writer;
    const UnsavedEdits *m_edits = nullptr;
    std::shared_ptr<const std::vector<qint64>> m_shown; // none: every record
};
