// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>

// The whole record in hexadecimal, sixteen bytes a row, with one run of bytes marked: those
// of the field selected beside it.
class HexModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kBytesPerRow = 16;
    // True for a byte of the marked run.
    static constexpr int MarkedRole = Qt::UserRole;

    explicit HexModel(QObject *parent = nullptr);

    void setBytes(const QByteArray &bytes);
    const QByteArray &bytes() const { return m_bytes; }
    // Marks the bytes from offset on, as many of them as the record holds; a length of 0
    // marks none.
    void mark(int offset, int length);

    // The byte's offset in the record, or -1 for a cell past its end.
    int offsetOf(const QModelIndex &index) const;
    QModelIndex indexOf(int offset) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool isMarked(int offset) const;
    void changedBetween(int first, int last);

    QByteArray m_bytes;
    int m_markStart = 0;
    int m_markEnd = 0; // one past the last marked byte
};
