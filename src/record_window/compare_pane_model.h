// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/record_pair.h"

#include <QAbstractTableModel>

// One side of a pair of records compared, one row a field of either record, so that the two
// sides' rows stand level with each other. A field that differs is marked in colour and by a
// mark of its own, which a screen reader says as "differs".
class ComparePaneModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Mark, Field, Value, Bytes, ColumnCount };
    // True for a row whose field differs.
    static constexpr int DiffersRole = Qt::UserRole;

    ComparePaneModel(RecordPair::Side side, QObject *parent = nullptr);

    // The pair to show; it must outlive its showing.
    void setPair(const RecordPair *pair);
    RecordPair::Side side() const { return m_side; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QString text(const RecordPair::Field &field, int column) const;
    QString spokenText(const RecordPair::Field &field, int column) const;

    RecordPair::Side m_side;
    const RecordPair *m_pair = nullptr;
};
