// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/layout_choice.h"
#include "record_window/record_file.h"

#include <QObject>

class QAction;
class QMenu;
class QMimeData;
class QWidget;
class RecordDocument;

// The files of a record window: a copybook or a file of records opened, chosen in a dialog or
// dropped on the window, and the edits saved. What cannot be read or written is told, and the
// window keeps what it had; edits not saved are never let go without asking.
class FileActions : public QObject {
    Q_OBJECT

public:
    // window: where the dialogs and the messages stand.
    FileActions(RecordDocument &document, QWidget &window);

    // Open Copybook…, Open Records…, Save and Close; returns Save.
    QAction *addTo(QMenu *menu);

    // Reads a copybook; one that does not read is told, with its file, line and column. The
    // file of records open is read again in it, or let go. True when it was read.
    bool openCopybook(const QString &path, const LayoutChoice &choice);
    // Opens a file of records for the layout and shows its first; false, told, when it cannot.
    bool openRecords(const QString &path, RecordFile::Framing framing, int recordLength);
    // Writes the edits: into the file of records, or for one record into a file asked for.
    bool save();
    bool saveAs(const QString &path);
    // Before edits not saved are let go: true to go on (saved, or let go), false to stay.
    bool askToKeepEdits();

    // Whether what is dragged is a file to open, and opens it: a copybook by its name's
    // ending; anything else a file of records for the layout, framed as the one open, or fixed.
    static bool isFile(const QMimeData *dragged);
    void openDropped(const QMimeData *dropped);

private:
    void chooseCopybook();
    void chooseRecords();
    bool tellNotSaved(bool saved, const QString &error);

    RecordDocument &m_document;
    QWidget &m_window;
};
