// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/field_layout.h"
#include "record_window/unsaved_edits.h"

#include <QAbstractItemModel>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The layout as a tree, one row an occurrence of an item, with what the CommArea's bytes read
// in it. A new CommArea changes the values, and the rows only where its counters give tables
// other occurrences, so that selection and expansion stay as they were. An elementary
// field's value is edited in place through a writer that the window gives.
class FieldModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // What a field reads comes before the bytes it reads from.
    enum Column { Level, Name, Value, Picture, Offset, Length, Bytes, ColumnCount };
    // Writes an edited value; returns why it cannot be, empty when written.
    using Writer = std::function<QString(const FieldReading &field, const QString &value)>;
    // True for a field whose bytes do not read; its Value shows why.
    static constexpr int BadRole = Qt::UserRole;

    explicit FieldModel(std::shared_ptr<const FieldLayout> layout, QObject *parent = nullptr);

    // The CommArea to read, or none: then the rows show the layout alone.
    void setCommArea(const std::optional<QByteArray> &commArea);
    // Edits go through the writer; without one the values cannot be edited.
    void setWriter(Writer writer) { m_writer = std::move(writer); }
    // The edits not saved, of the record shown as that number; its values are marked.
    void markEdits(const UnsavedEdits *edits, qint64 record) {
        m_edits = edits;
        m_record = record;
    }
    const std::shared_ptr<const FieldLayout> &layout() const { return m_layout; }
    // The first column's index of the reading with that path, or an invalid one.
    QModelIndex indexOfPath(const QString &path) const;

    // The reading behind an index, and the first column's index of a reading.
    const FieldReading &reading(const QModelIndex &index) const;
    QModelIndex indexOf(int reading) const;
    int readingCount() const { return int(m_readings.size()); }
    // The deepest item whose bytes hold every byte from first to last; the first such item
    // when several do (an item before the ones that redefine it); -1 when none does.
    int readingHolding(int first, int last) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // An edited value that the writer refused, and why.
    void refused(const QModelIndex &index, const QString &reason);

private:
    void buildRows();
    QString text(const FieldReading &reading, int column) const;
    const std::vector<int> &childrenOf(int reading) const;

    std::shared_ptr<const FieldLayout> m_layout;
    std::vector<FieldReading> m_readings;
    std::vector<std::vector<int>> m_children; // of each reading; the last entry: the top rows
    std::vector<int> m_row;                   // of each reading under its parent
    Writer m_writer;
    bool m_hasBytes = false;
    const UnsavedEdits *m_edits = nullptr;
    qint64 m_record = -1;
};
