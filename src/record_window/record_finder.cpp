// SPDX-License-Identifier: MIT
#include "record_window/record_finder.h"

#include "record_window/field_model.h"
#include "record_window/filter_bar.h"
#include "record_window/find_bar.h"
#include "record_window/record_document.h"
#include "record_window/record_filter.h"
#include "record_window/record_scan.h"
#include "record_window/record_table_model.h"
#include "record_window/record_views.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>

namespace {

// Runs finds and filters as scans of the document's records and shows their outcome in the table,
// the fields and the status bar. A find builds m_search from the find bar's query, runs in m_find
// and ends in found(); a filter parses the filter bar's conditions, runs in m_filter and ends in
// filtered(), which keeps the passing records in m_shown. Later finds are given m_shown, so they
// keep to the rows the filter left. Resetting m_find or m_filter drops the scan under way, which
// then reports nothing.
QLabel *statusLabel(const QString &name) {
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->hide();
    return label;
}

} // namespace

// The window is the parent of the finder and both bars. The two labels have no parent until
// addTo() puts them in the status bar, which then owns them.
RecordFinder::RecordFinder(RecordDocument &document, RecordViews &views, QMainWindow &window)
    : QObject(&window), m_document(document), m_views(views), m_window(window),
      m_findBar(new FindBar(&window)), m_filterBar(new FilterBar(&window)),
      m_findStatus(statusLabel(QStringLiteral("findStatus"))),
      m_filterStatus(statusLabel(QStringLiteral("filterStatus"))) {
    connect(&document, &RecordDocument::recordsAboutToChange, this, &RecordFinder::recordsChanged);
    connect(m_findBar, &FindBar::findFirst, this, &RecordFinder::findFirst);
    connect(m_findBar, &FindBar::closed, this, &RecordFinder::closeBar);
    connect(m_filterBar, &FilterBar::apply, this, &RecordFinder::applyFilter);
    connect(m_filterBar, &FilterBar::clear, this, &RecordFinder::clearFilter);
    // Closing the filter bar gives up a scan still under way; the rows of a filter that has
    // already finished stay as they are.
    connect(m_filterBar, &FilterBar::closed, this, [this] {
        if (m_filter) {
            m_filter.reset();
            sayFilter(m_shown ? filterStatus() : QString());
        }
        closeBar();
    });
}

// Defined here, where RecordScan is a complete type, because the unique_ptr members need that to
// delete their scans.
RecordFinder::~RecordFinder() = default;

void RecordFinder::addTo(QMenu *menu) {
    const auto add = [&](const QString &text, const char *name, const QKeySequence &keys,
                         void (RecordFinder::*act)()) {
        QAction *action = menu->addAction(text, this, act);
        action->setObjectName(QLatin1StringView(name));
        action->setShortcut(keys);
    };
    add(QStringLiteral("&Find…"), "find", QKeySequence::Find, &RecordFinder::openFind);
    add(QStringLiteral("Find &Next"), "findNext", QKeySequence(Qt::Key_F3),
        &RecordFinder::findNext);
    add(QStringLiteral("Find &Previous"), "findPrevious", QKeySequence(Qt::SHIFT | Qt::Key_F3),
        &RecordFinder::findPrevious);
    menu->addSeparator();
    add(QStringLiteral("F&ilter…"), "filter", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
        &RecordFinder::openFilter);
    // The empty key sequence leaves this action without a shortcut.
    add(QStringLiteral("&Clear Filter"), "clearFilter", {}, &RecordFinder::clearFilter);
    m_window.addToolBar(Qt::BottomToolBarArea, m_findBar);
    m_window.addToolBar(Qt::BottomToolBarArea, m_filterBar);
    m_window.statusBar()->addWidget(m_findStatus);
    m_window.statusBar()->addWidget(m_filterStatus);
}

QString RecordFinder::findStatus() const {
    return m_findStatus->text();
}

QString RecordFinder::filterStatus() const {
    return m_filterStatus->text();
}

void RecordFinder::sayFind(const QString &text) {
    m_findStatus->setText(text);
    // Empty text hides the label, so clearing a status is saying an empty string.
    m_findStatus->setVisible(!text.isEmpty());
}

void RecordFinder::sayFilter(const QString &text) {
    m_filterStatus->setText(text);
    m_filterStatus->setVisible(!text.isEmpty());
}

// Gives the keyboard back to the record view; the closing of either bar ends here.
void RecordFinder::closeBar() {
    m_views.recordView()->setFocus(Qt::OtherFocusReason);
}

void RecordFinder::openFind() {
    QStringList paths;
    // The fields are gathered anew at each opening, to match the model of the moment. Column 0 is
    // not offered, and without a model the bar opens with an empty list.
    if (m_document.recordModel())
        for (int column = 1; column < m_document.recordModel()->columnCount(); ++column)
            paths << m_document.recordModel()->pathOf(column);
    m_findBar->setFields(paths);
    m_findBar->open();
}

void RecordFinder::findFirst() {
    find(Direction::First);
}

void RecordFinder::findNext() {
    find(Direction::Next);
}

void RecordFinder::findPrevious() {
    find(Direction::Previous);
}

// Next goes on from the record shown to the end, and then from the start; previous, back.
void RecordFinder::find(Direction direction) {
    // With nothing to look for, Find Next and Find Previous open the bar instead of scanning.
    if (m_findBar->query().value.isEmpty()) {
        openFind();
        return;
    }
    const RecordFile *file = m_document.recordFile();
    if (!file) {
        sayFind(QStringLiteral("Open a file of records to find in"));
        return;
    }
    QString error;
    // The scan before has to go before m_search is replaced: found() reads m_search, which is
    // empty when the query is refused.
    m_find.reset();
    m_search = RecordSearch::make(m_document.layout(), m_findBar->query(), &error);
    if (!m_search) {
        sayFind(QStringLiteral("Cannot find: %1").arg(error));
        emit done();
        return;
    }
    const qint64 count = file->count();
    const qint64 from = std::clamp<qint64>(m_document.currentRecord(), 0, count);
    // The record shown comes last either way round. With 10 records and record index 3 shown, next
    // takes [4, 10) and then [0, 4); previous takes [0, 3) and then [3, 10), each backwards.
    std::vector<RecordScan::Range> ranges;
    if (direction == Direction::First)
        ranges = {{0, count}};
    else if (direction == Direction::Next)
        ranges = {{from + 1, count}, {0, from + 1}};
    else
        ranges = {{0, from}, {from, count}};
    // The test holds its own copy of the search, so the scan does not depend on m_search while it
    // runs. A null m_shown means every record is looked at.
    m_find = std::make_unique<RecordScan>(
        *file, ranges, direction == Direction::Previous, RecordScan::Collect::First,
        [search = *m_search](QByteArrayView record) { return search.matches(record); }, m_shown);
    // The scan's own finishing goes with it: a scan stopped tells nothing.
    connect(m_find.get(), &RecordScan::finished, m_find.get(),
            [this, direction, from] { found(direction, from); });
    sayFind(QStringLiteral("Finding %1…").arg(m_search->describe()));
    // Started only after finished is connected, so that its end cannot be missed.
    m_find->start();
}

void RecordFinder::found(Direction direction, qint64 from) {
    // Taking the scan out of m_find makes isScanning() false by the time done() goes out.
    const std::unique_ptr<RecordScan> scan = std::move(m_find);
    const std::vector<qint64> hits = scan->passed();
    const QString what = m_search->describe();
    if (const QString error = scan->error(); !error.isEmpty()) {
        sayFind(QStringLiteral("Cannot find: %1").arg(error));
    } else if (hits.empty()) {
        sayFind(QStringLiteral("Not found: %1").arg(what));
    } else {
        const qint64 record = hits.front();
        // The record is shown first because the next line looks for the field in the document's
        // current bytes, which must be those of the record found.
        m_document.showRecord(record);
        const QString path = m_search->fieldIn(m_document.recordBytes());
        m_views.selectField(m_views.fieldModel()->indexOfPath(path));
        // Records are counted from 0 in the code and from 1 in what the user reads.
        QString said = QStringLiteral("Found %1 in record %2").arg(what).arg(record + 1);
        // Drops the path up to its first dot: A.B.C is said as B.C. A path with no dot is said
        // whole, since indexOf() gives -1 and the cut then starts at 0.
        if (!path.isEmpty())
            said += QStringLiteral(", %1").arg(path.mid(path.indexOf(u'.') + 1));
        // Next looked at from + 1 onwards first, so a hit at or before from can only come from the
        // second range. Starting at 3, a hit at 7 is plain, while one at 1, or at 3 itself, has
        // wrapped.
        if (direction == Direction::Next && record <= from)
            said += QStringLiteral(" (wrapped to the start)");
        if (direction == Direction::Previous && record >= from)
            said += QStringLiteral(" (wrapped to the end)");
        sayFind(said);
    }
    emit done();
}

void RecordFinder::openFilter() {
    m_filterBar->open();
}

void RecordFinder::applyFilter() {
    const RecordFile *file = m_document.recordFile();
    if (!file) {
        sayFilter(QStringLiteral("Open a file of records to filter"));
        return;
    }
    QString error;
    // Only the scan under way is dropped here. m_shown is replaced when a new scan ends well, so
    // conditions that are refused leave the table's rows alone.
    m_filter.reset();
    const std::optional<RecordFilter> filter =
        RecordFilter::parse(m_document.layout(), m_filterBar->conditions(), &error);
    if (!filter) {
        sayFilter(QStringLiteral("Not filtered: %1").arg(error));
        emit done();
        return;
    }
    // The range is the whole file and m_shown is not passed, so a new filter replaces the one
    // before instead of narrowing it.
    m_filter = std::make_unique<RecordScan>(
        *file, std::vector<RecordScan::Range>{{0, file->count()}}, false,
        RecordScan::Collect::Every,
        [filter = *filter](QByteArrayView record) { return filter.matches(record); });
    connect(m_filter.get(), &RecordScan::finished, m_filter.get(), [this] { filtered(); });
    sayFilter(QStringLiteral("Filtering…"));
    m_filter->start();
}

void RecordFinder::filtered() {
    const std::unique_ptr<RecordScan> scan = std::move(m_filter);
    if (const QString error = scan->error(); !error.isEmpty()) {
        sayFilter(QStringLiteral("Not filtered: %1").arg(error));
        emit done();
        return;
    }
    // The list is shared and const: the table model and later finds use the same one, and a new
    // filter makes a new list rather than changing it.
    m_shown = std::make_shared<const std::vector<qint64>>(scan->passed());
    // Read before the rows change, so that the record the user was on can be shown again.
    const qint64 current = m_document.currentRecord();
    m_document.recordModel()->showOnly(m_shown);
    // The record shown stays when the filter shows it; else the first it shows.
    if (m_document.recordModel()->rowOf(current) >= 0)
        m_document.showRecord(current);
    else if (!m_shown->empty())
        m_document.showRecord(m_shown->front());
    // When no record passed, neither branch above runs and this says 0 of the file's count.
    sayFilter(QStringLiteral("%1 of %2 records")
                  .arg(m_shown->size())
                  .arg(m_document.recordFile()->count()));
    emit done();
}

void RecordFinder::clearFilter() {
    m_filter.reset();
    // Remembered before m_shown goes, since the table needs resetting only when a filter had been
    // applied and not when one was merely running.
    const bool wasFiltered = m_shown != nullptr;
    m_shown.reset();
    sayFilter(QString());
    if (wasFiltered && m_document.recordModel()) {
        const qint64 current = m_document.currentRecord();
        // Null puts every record back in the table.
        m_document.recordModel()->showOnly(nullptr);
        if (current >= 0)
            m_document.showRecord(current);
    }
    emit done();
}

// Connected to recordsAboutToChange, so it runs ahead of the change. The record numbers in m_shown
// fit only the records as they were, so they go along with both scans. No done() is sent for a
// scan dropped here.
void RecordFinder::recordsChanged() {
    m_find.reset();
    m_filter.reset();
    m_shown.reset();
    sayFind(QString());
    sayFilter(QString());
}
