// SPDX-License-Identifier: MIT
#include "record_window/value_delegate.h"

#include "record_window/condition_names.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Edits a cell in a combo box when the model offers choices for it, and in the base class's editor
// otherwise. The later steps tell the two apart by casting the editor. An item shows value and
// name but carries the value alone as its data, and that is what reaches the model.
QString offered(const QString &name, const QString &value) {
    return QStringLiteral("%1 — %2").arg(value, name);
}

} // namespace

QWidget *ValueDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const {
    const QVariantList choices = index.data(condition_names::ChoicesRole).toList();
    if (choices.isEmpty())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("valueChoices"));
    box->setEditable(true);
    // Otherwise Return would add the typed text as an item without data, and setModelData() would
    // find that item and pass on an invalid variant.
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const QVariant &choice : choices) {
        const QStringList pair = choice.toStringList();
        box->addItem(offered(pair.value(0), pair.value(1)), pair.value(1));
    }
    return box;
}

void ValueDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box)
        return QStyledItemDelegate::setEditorData(editor, index);
    const QString value = index.data(Qt::EditRole).toString();
    // A value that is no choice gives -1, which selects nothing; the edit text set next shows the
    // bare value either way.
    box->setCurrentIndex(box->findData(value));
    box->setEditText(value);
    box->lineEdit()->selectAll();
}

void ValueDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                 const QModelIndex &index) const {
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box)
        return QStyledItemDelegate::setModelData(editor, model, index);
    // A choice stands for its value; anything else is the value typed.
    const int chosen = box->findText(box->currentText());
    // For the name ACTIVE with value A, the text "A — ACTIVE" stores A; a typed B matches no item
    // and is stored as B.
    model->setData(index, chosen >= 0 ? box->itemData(chosen) : QVariant(box->currentText()),
                   Qt::EditRole);
}
