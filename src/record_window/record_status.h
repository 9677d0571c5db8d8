// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QLabel;
class QStatusBar;
class RecordDocument;
class RecordViews;

// The status bar of a record window: the file of records and its framing, the record shown,
// the code page and dialect, the field selected, and what the last save did, until the next
// edit.
class RecordStatus : public QObject {
    Q_OBJECT

public:
    RecordStatus(const RecordDocument &document, const RecordViews &views, QStatusBar *bar);

    void update();

private:
    void tellSaved(const QString &path);

    const RecordDocument &m_document;
    const RecordViews &m_views;
    QLabel *m_file;
    QLabel *m_record;
    QLabel *m_codePage;
    QLabel *m_field;
    QLabel *m_saved;
};
