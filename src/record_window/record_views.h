// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class FieldModel;
class HexModel;
class QAbstractItemView;
class QLabel;
class QMainWindow;
class QModelIndex;
class QTableView;
class QTreeView;
class RecordColumns;
class RecordDocument;
struct FieldReading;

// The panes of a record window, one above the other, as the document has them: the table of
// its records, the tree of the record shown and a hex view of its bytes, with the layout's
// problem over them. Selecting a field marks its bytes and its column; selecting bytes
// selects the field that holds them; choosing a cell of the table shows its record and field.
// A value the document refuses is told once its edit has ended.
class RecordViews : public QObject {
    Q_OBJECT

public:
    // The panes become the window's central widget.
    RecordViews(RecordDocument &document, QMainWindow &window);
    // An edit that ends as the panes go writes nothing, and the models tell the panes nothing.
    void stopWriting();

    QTreeView *tree() const { return m_tree; }
    QTableView *hexView() const { return m_hexView; }
    QTableView *recordView() const { return m_recordView; }
    FieldModel *fieldModel() const { return m_fields; }
    HexModel *hexModel() const { return m_hex; }
    RecordColumns *columns() const { return m_columns; }
    // The field selected in the tree; none when none is.
    const FieldReading *selectedField() const;

    // Selects the field of the tree's index, when there is one, and scrolls to it.
    void selectField(const QModelIndex &field);
    // Puts a field's bytes as hexadecimal text on the clipboard: those of the selected bytes,
    // or of the selected field.
    void copyBytesAsHex();
    // The window is shown: the tree's columns fit what it shows, once for each layout.
    void shown();

signals:
    // Another field is selected, or shown anew.
    void fieldShown();

private:
    void buildTable();
    void buildTree();
    void buildHexView();
    void arrange(QMainWindow &window);
    void followDocument();
    void useLayout();
    void useRecordModel();
    void showBytes();
    void showRecordRow(qint64 record);
    void markSelectedField();
    void markFieldCell(const FieldReading &field);
    void bytesSelected();
    void recordCellChosen();
    void fitColumns();
    void refuse(QAbstractItemView *view, const QModelIndex &index, const QString &reason);

    RecordDocument &m_document;
    FieldModel *m_fields = nullptr;
    HexModel *m_hex;
    QTreeView *m_tree;
    QTableView *m_hexView;
    QTableView *m_recordView;
    QLabel *m_problem;
    RecordColumns *m_columns = nullptr;
    bool m_columnsFitted = false;
};
