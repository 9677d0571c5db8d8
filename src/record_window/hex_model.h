// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>

namespace copybook {
class CodePage;
}

// The whole record in hexadecimal, sixteen bytes a row, and the same bytes as characters of
// the record's code page beside them, with one run of bytes marked: those of the field
// selected beside it.
class HexModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kBytesPerRow = 16;
    // Columns 0-15 hold a row's bytes in hexadecimal, 16-31 the same bytes as characters.
    static constexpr int kFirstTextColumn = kBytesPerRow;
    // True for a byte of the marked run.
    static constexpr int MarkedRole = Qt::UserRole;

    explicit HexModel(QObject *parent = nullptr);

    void setBytes(const QByteArray &bytes);
    // The code page of the text column; 037 until set.
    void setCodePage(const copybook::CodePage &codePage);
    const QByteArray &bytes() const { return m_bytes; }
    // Marks the bytes from offset on, as many of them as the record holds; a length of 0
    // marks none.
    void mark(int offset, int length);

    // The byte's offset in the record, in either column, or -1 for a cell past its end.
    int offsetOf(const QModelIndex &index) const;
    // The byte's hexadecimal cell, or its character's.
    QModelIndex indexOf(int offset) const;
    QModelIndex textIndexOf(int offset) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool isMarked(int offset) const;
    QString character(unsigned char byte) const;
    void changedBetween(int first, int last);

    QByteArray m_bytes;
    const copybook::CodePage *m_codePage;
    int m_markStart = 0;
    int m_markEnd = 0; // one past the last marked byte
};
