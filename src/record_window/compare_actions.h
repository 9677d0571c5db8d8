// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class CompareWindow;
class FieldWindow;
class QMenu;

// Tools ▸ Compare With File… and Compare Records of a record window: its records, as they
// stand now, against another file of the same copybook and framing, or two of its records
// against each other, each in a compare window of its own that goes with the record window.
class CompareActions : public QObject {
    Q_OBJECT

public:
    static CompareActions *install(FieldWindow &window, QMenu *tools);

    // The window's records against the file's; nullptr, told, when there are none or the file
    // cannot be read.
    CompareWindow *compareWithFile(const QString &path);
    // Two records of the window's file, by number from 0; nullptr, told, when it holds either
    // not.
    CompareWindow *compareRecords(qint64 a, qint64 b);

private:
    explicit CompareActions(FieldWindow &window);
    void chooseFile();
    // The two records selected in the table, or the one shown and one the user gives.
    void chooseRecords();
    CompareWindow *opened(CompareWindow *compare);
    void tell(const QString &text) const;

    FieldWindow &m_window;
};
