// SPDX-License-Identifier: MIT
#pragma once

#include <QTableView>

// The hex view's grid: a selection made by mouse or keys is the run of bytes from where it
// started to where it is, in the order of the record, as a hex editor selects, rather than
// the rectangle of cells between the two. Its bytes are selected in both columns at once.
// Typing overtypes the current byte: a hex digit in the hex columns its next nibble, a
// character in the text columns the byte of that character in the record's code page.
class HexView : public QTableView {
    Q_OBJECT

public:
    using QTableView::QTableView;

signals:
    // A byte typed over: its offset in the record and its new value.
    void overtyped(int offset, unsigned char byte);
    // A key typed that no byte can be: why.
    void refused(const QString &why);

protected:
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    // Whether the key was one that overtypes, or refused as one.
    bool overtype(const QString &text);
    void moveTo(const QModelIndex &next);

    bool m_lowNibble = false; // the next digit is the current byte's second
    bool m_moving = false;    // the current byte moves on after an overtype
};
