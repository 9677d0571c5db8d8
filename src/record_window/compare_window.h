// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/field_layout.h"
#include "record_window/record_file.h"
#include "record_window/record_pair.h"

#include <QMainWindow>

#include <memory>

class ComparePaneModel;
class QLabel;
class QTableView;
class CompareScans;

// Two files of one copybook compared record for record, or two records, field by field: the
// two records of a number side by side, one pane each, their rows level, the fields that
// differ marked. Next Difference (F7) and Previous Difference (Shift+F7) move both panes to
// the next field that differs, and on to the next record that does; a record that only one
// file holds is one. The files are compared off the window's thread, a chunk of records at a
// time, and only the records shown are read field by field; Esc stops what runs, and closing
// the window stops it too.
class CompareWindow : public QMainWindow {
    Q_OBJECT

public:
    // Two files, read through readers of their own; it opens on their first records.
    CompareWindow(std::shared_ptr<const FieldLayout> layout, std::unique_ptr<RecordFile> a,
                  std::unique_ptr<RecordFile> b, QWidget *parent = nullptr);
    // Two records, named as the panes show them.
    CompareWindow(std::shared_ptr<const FieldLayout> layout, const QByteArray &a,
                  const QString &nameA, const QByteArray &b, const QString &nameB,
                  QWidget *parent = nullptr);
    ~CompareWindow() override;

    void nextDifference();
    void previousDifference();
    // Stops the count of differing records and the look for the next one.
    void stop();
    // The count of differing records, or a look for the next one, runs.
    bool isComparing() const;

    // The number from 0 of the records shown; 0 for two records.
    qint64 currentRecord() const { return m_record; }
    // The row of the field selected in both panes, or -1.
    int currentRow() const;
    const RecordPair &pair() const { return m_pair; }
    QTableView *pane(RecordPair::Side side) const;
    // What the files or records compared come to: how many records or fields differ.
    QString status() const;
    // Of the records shown.
    QString pairStatus() const;
    // Where Next or Previous Difference could not go, or what they are doing.
    QString searchStatus() const;

signals:
    // The count, or a look for the next difference, ended.
    void idle();

private:
    CompareWindow(std::shared_ptr<const FieldLayout> layout, QWidget *parent);
    void buildPanes();
    void buildMenu();
    void linkPanes();
    void showPair(qint64 record);
    void showRecords(const std::optional<QByteArray> &a, const std::optional<QByteArray> &b);
    void land(int row);
    void moveToDifference(bool backward);
    void startCount();
    void counted(qint64 differing, const QString &error);
    void search(bool backward, qint64 first, qint64 end);
    void searched(bool backward, qint64 found, const QString &error);
    void noMore(bool backward);
    void updateTitles();
    void sayPair();
    qint64 common() const;
    qint64 total() const;
    bool comparesFiles() const { return m_a && m_b; }

    std::shared_ptr<const FieldLayout> m_layout;
    std::unique_ptr<RecordFile> m_a; // none for two records
    std::unique_ptr<RecordFile> m_b;
    QString m_nameA;
    QString m_nameB;
    RecordPair m_pair;
    qint64 m_record = 0;
    ComparePaneModel *m_modelA;
    ComparePaneModel *m_modelB;
    QTableView *m_paneA;
    QTableView *m_paneB;
    QLabel *m_titleA;
    QLabel *m_titleB;
    QLabel *m_status;
    QLabel *m_pairStatus;
    QLabel *m_searchStatus;
    std::unique_ptr<CompareScans> m_scans; // of two files
};
