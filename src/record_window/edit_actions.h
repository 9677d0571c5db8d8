// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QMenu;
class QWidget;
class RecordDocument;
class RecordViews;

// The edit menu of a record window: undo and redo of the document's edits, the bytes of a
// field or of a selection copied as hexadecimal text, and a record chosen by its number.
class EditActions : public QObject {
    Q_OBJECT

public:
    // window: where the record's number is asked for.
    EditActions(RecordDocument &document, RecordViews &views, QWidget &window);

    void addTo(QMenu *menu);

private:
    void chooseRecordNumber();

    RecordDocument &m_document;
    RecordViews &m_views;
    QWidget &m_window;
};
