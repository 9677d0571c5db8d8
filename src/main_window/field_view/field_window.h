// SPDX-License-Identifier: MIT
#pragma once

#include "field_view/field_layout.h"

#include <QWidget>

#include <memory>
#include <optional>

class FieldModel;
class HexModel;
class QLabel;
class QTableView;
class QTreeView;

// A window of its own, not modal, that shows a CommArea field by field: the tree of its
// layout over a hex view of the whole record. Selecting a field marks its bytes; selecting
// bytes selects the field that holds them.
class FieldWindow : public QWidget {
    Q_OBJECT

public:
    FieldWindow(std::shared_ptr<const FieldLayout> layout, QWidget *parent = nullptr);

    // The CommArea to show, or none before the first.
    void showCommArea(const std::optional<QByteArray> &commArea);
    // Puts the window to the right of the other one, or as near it as the screen allows.
    void placeBeside(const QWidget *other);

    QTreeView *tree() const { return m_tree; }
    QTableView *hexView() const { return m_hexView; }
    FieldModel *fieldModel() const { return m_fields; }
    HexModel *hexModel() const { return m_hex; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void markSelectedField();
    void bytesSelected();

    FieldModel *m_fields;
    HexModel *m_hex;
    QTreeView *m_tree;
    QTableView *m_hexView;
    QLabel *m_problem;
};
