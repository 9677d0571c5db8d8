// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/record_search.h"

#include <QObject>

#include <memory>
#include <optional>
#include <vector>

class FilterBar;
class FindBar;
class QLabel;
class QMainWindow;
class QMenu;
class RecordDocument;
class RecordScan;
class RecordViews;

// Find and filter in a record window's file of records, each scanned off the window's thread
// (a new one stops the one before, as the document's new file or none does). A find goes to the
// first record that holds what is looked for, or on from the record shown, forward or back,
// wrapping at the end or the start and saying so; with a filter, among the records shown.
// Each says in the status bar what it found.
class RecordFinder : public QObject {
    Q_OBJECT

public:
    RecordFinder(RecordDocument &document, RecordViews &views, QMainWindow &window);
    ~RecordFinder() override;

    // Its actions into the menu, its bars and its status into the window.
    void addTo(QMenu *menu);

    void openFind();
    void findFirst();
    void findNext();
    void findPrevious();
    void openFilter();
    void applyFilter();
    void clearFilter();
    // The window's file of records changed, or went: what ran on the one before stops.
    void recordsChanged();

    bool isScanning() const { return m_find || m_filter; }
    FindBar *findBar() const { return m_findBar; }
    FilterBar *filterBar() const { return m_filterBar; }
    QString findStatus() const;
    QString filterStatus() const;

signals:
    // A find or a filter ended, and the status bar says how.
    void done();

private:
    enum class Direction { First, Next, Previous };
    void find(Direction direction);
    void found(Direction direction, qint64 from);
    void filtered();
    void closeBar();
    void sayFind(const QString &text);
    void sayFilter(const QString &text);

    RecordDocument &m_document;
    RecordViews &m_views;
    QMainWindow &m_window;
    FindBar *m_findBar;
    FilterBar *m_filterBar;
    QLabel *m_findStatus;
    QLabel *m_filterStatus;
    std::optional<RecordSearch> m_search; // of the find running
    std::unique_ptr<RecordScan> m_find;
    std::unique_ptr<RecordScan> m_filter;
    std::shared_ptr<const std::vector<qint64>> m_shown; // by the filter; none: every record
};
