// SPDX-License-Identifier: MIT
#pragma once

#include "field_view/field_layout.h"

#include <QAbstractItemModel>

#include <memory>
#include <optional>
#include <vector>

// The layout as a tree, one row an occurrence of an item, with what the CommArea's bytes read
// in it. A new CommArea changes the values, never the rows, so that selection and expansion
// stay as they were.
class FieldModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Column { Level, Name, Offset, Length, Picture, Bytes, Value, ColumnCount };
    // True for a field whose bytes do not read; its Value shows why.
    static constexpr int BadRole = Qt::UserRole;

    explicit FieldModel(std::shared_ptr<const FieldLayout> layout, QObject *parent = nullptr);

    // The CommArea to read, or none: then the rows show the layout alone.
    void setCommArea(const std::optional<QByteArray> &commArea);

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

private:
    QString text(const FieldReading &reading, int column) const;
    const std::vector<int> &childrenOf(int reading) const;

    std::shared_ptr<const FieldLayout> m_layout;
    std::vector<FieldReading> m_readings;
    std::vector<std::vector<int>> m_children; // of each reading; the last entry: the top rows
    std::vector<int> m_row;                   // of each reading under its parent
};
