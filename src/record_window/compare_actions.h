// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class CompareWindow;
class QMenu;
class QWidget;
class RecordDocument;
class RecordViews;

// Tools ▸ Compare With File… and Compare Records of a record window: its records, as they
// stand now, against another file of the same copybook and framing, or two of its records
// against each other, each in a compare window of its own that goes with the record window.
class CompareActions : public QObject {
    Q_OBJECT

public:
    // window: where the compare windows and the messages stand.
    CompareActions(const RecordDocument &document, const RecordViews &views, QWidget &window);

    void addTo(QMenu *tools);

    // The window's records against the file's; nullptr, told, when there are none or the file
    // cannot be read.
    CompareWindow *compareWithFile(const QString &path);
    // Two records of the window's file, by number from 0; nullptr, told, when it holds either
    // not.
    CompareWindow *compareRecords(qint64 a, qint64 b);

private:
    void chooseFile();
    // The two records selected in the table, or the one shown and one the user gives.
    void chooseRecords();
    CompareWindow *opened(CompareWindow *compare);
    void tell(const QString &text) const;

    const RecordDocument &m_document;
    const RecordViews &m_views;
    QWidget &m_window;
};
