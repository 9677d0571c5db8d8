// SPDX-License-Identifier: MIT
#pragma once

#include "converter/options.h"

#include <QByteArray>
#include <QList>
#include <QObject>

class FileActions;
class QAction;
class QMainWindow;
class QMenu;
class RecordDocument;
class RecordViews;

// What the record window does to whole records and their bytes: a new record, a duplicate, a
// delete, records copied and pasted, a byte overtyped, the records saved to another file and
// exported. Each change is one step of the window's undo, and none asks first.
class RecordActions : public QObject {
    Q_OBJECT

public:
    // Over the table and the hex view of the window's views; Save As… through its files.
    RecordActions(RecordDocument &document, RecordViews &views, FileActions &files,
                  QMainWindow &window);

    // Puts the actions in the window's menus: Save As… and Export… after save in the file
    // menu, the rest in a menu of records.
    void addTo(QMenu *file, QAction *save);

    // The records chosen in the table: those of a selection over more than one row or of
    // whole rows, in order; none for a current cell alone.
    QList<qint64> selectedRecords() const;
    void insertNew();
    void duplicate();
    void deleteRecords();
    void copyRecords();
    void pasteRecords();
    // Writes the chosen records, or every one shown when none is chosen; false, told, when
    // the file cannot be written.
    bool exportTo(const QString &path, converter::OutputFormat format);

private:
    QAction *action(const QString &text, const char *name, const QKeySequence &keys,
                    void (RecordActions::*slot)());
    void chooseSaveAs();
    void chooseExport();
    void overtype(int offset, unsigned char byte);
    // The chosen records, or the one shown when none is.
    QList<qint64> chosenOrCurrent() const;
    QList<qint64> shownRecords() const;
    // Puts the records in after the one shown, as one step; false, told, when they cannot be.
    bool insertAfterCurrent(const QList<QByteArray> &records, const QString &step);
    QByteArray jsonLines(const QList<qint64> &records) const;
    void tell(const QString &text) const;

    RecordDocument &m_document;
    RecordViews &m_views;
    FileActions &m_files;
    QMainWindow &m_window;
};
