// SPDX-License-Identifier: MIT
#pragma once

#include <QStyledItemDelegate>

// Edits a value as typed text; a field with 88 levels of one value each is edited in a box
// that also offers those, by name, while any other value may still be typed.
class ValueDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
};
