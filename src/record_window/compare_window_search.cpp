// SPDX-License-Identifier: MIT
// The compare window's Next and Previous Difference, and the count of records that differ.
#include "record_window/compare_window.h"

#include "record_window/record_pair_scan.h"

#include <QLabel>

namespace {

// Steps the two panes from one difference to the next or the one before, and counts the records
// that differ. A step first looks among the fields of the pair shown; only when none is left there
// does search() scan the records both files hold, and searched() shows what was found. Records
// from common() on need no scan, since one file alone holds them. The count and the search are
// separate scans, each with a run number drawn from m_runs, so one may end while the other goes
// on; idle() goes out once neither is left.
QString countOf(qint64 count, const char *one, const char *many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1StringView(count == 1 ? one : many));
}

} // namespace

bool CompareWindow::isComparing() const {
    return m_count || m_search;
}

// Emits idle() even when nothing ran. Resetting the pointers also silences the scans: the handlers
// connected to them test the pointer before they use it.
void CompareWindow::stop() {
    if (m_count) {
        m_count.reset();
        m_status->setText(QStringLiteral("Stopped before every record was compared"));
    }
    if (m_search) {
        m_search.reset();
        m_searchStatus->setText(QStringLiteral("Stopped"));
    }
    if (!isComparing())
        emit idle();
}

void CompareWindow::startCount() {
    // The handler below keeps this number. Should a finished signal arrive after a stop and a new
    // start, its number no longer matches m_countRun and the newer scan is left alone.
    m_countRun = ++m_runs;
    m_count = std::make_unique<RecordPairScan>(*m_a, *m_b, 0, common(), false,
                                               RecordPairScan::Collect::Count);
    connect(m_count.get(), &RecordPairScan::finished, this, [this, run = m_countRun] {
        if (run == m_countRun && m_count)
            counted();
    });
    m_status->setText(QStringLiteral("Comparing %1 records…").arg(total()));
    m_count->start();
}

void CompareWindow::counted() {
    // Moved out first, so that isComparing() below no longer sees the count; the scan itself lives
    // until this method returns, as its results are still read.
    const std::unique_ptr<RecordPairScan> scan = std::move(m_count);
    // The scan covers the first common() records only, so those past them are added as differing.
    // For files of 100 and 103 records with 2 differing pairs that makes 2 + 103 - 100 = 5: "5
    // records of 103 differ; 3 records only in" the longer file.
    if (const QString error = scan->error(); !error.isEmpty()) {
        m_status->setText(QStringLiteral("Cannot compare the files: %1").arg(error));
    } else if (const qint64 differing = scan->differing() + total() - common(); differing == 0) {
        m_status->setText(QStringLiteral("The files are the same: %1")
                              .arg(countOf(total(), "record", "records")));
    } else {
        QString text = QStringLiteral("%1 of %2 %3")
                           .arg(countOf(differing, "record", "records"))
                           .arg(total())
                           .arg(QLatin1StringView(differing == 1 ? "differs" : "differ"));
        if (total() > common())
            text += QStringLiteral("; %1 only in %2")
                        .arg(countOf(total() - common(), "record", "records"),
                             m_a->count() > m_b->count() ? m_nameA : m_nameB);
        m_status->setText(text);
    }
    if (!isComparing())
        emit idle();
}

void CompareWindow::nextDifference() {
    // A key pressed while a search runs is ignored; starting another would replace the scan under
    // way.
    if (m_search)
        return;
    if (const int row = m_pair.nextDifference(currentRow()); row >= 0) {
        m_searchStatus->clear();
        land(row);
        return;
    }
    const qint64 from = m_record + 1;
    if (!comparesFiles() || from >= total()) {
        noMore(false);
    } else if (from >= common()) {
        // A record that only one file holds differs as a whole.
        showPair(from);
        land(-1);
        m_searchStatus->clear();
    } else {
        search(false, from, common());
    }
}

void CompareWindow::previousDifference() {
    if (m_search)
        return;
    // With no row selected the look back starts one past the last field, so that the last field is
    // itself a candidate.
    if (const int row = m_pair.previousDifference(currentRow() < 0 ? int(m_pair.fields().size())
                                                                   : currentRow());
        row >= 0) {
        m_searchStatus->clear();
        land(row);
        return;
    }
    const qint64 before = m_record - 1;
    if (!comparesFiles() || before < 0) {
        noMore(true);
    } else if (before >= common()) {
        showPair(before);
        land(-1);
        m_searchStatus->clear();
    } else {
        // The end is exclusive: from record 5, before is 4 and the range 0 to 5 takes in record 4.
        search(true, 0, before + 1);
    }
}

void CompareWindow::search(bool backward, qint64 first, qint64 end) {
    m_searchRun = ++m_runs;
    m_search = std::make_unique<RecordPairScan>(*m_a, *m_b, first, end, backward,
                                                RecordPairScan::Collect::First);
    connect(m_search.get(), &RecordPairScan::finished, this, [this, backward, run = m_searchRun] {
        if (run == m_searchRun && m_search)
            searched(backward);
    });
    m_searchStatus->setText(backward ? QStringLiteral("Looking for the previous difference…")
                                     : QStringLiteral("Looking for the next difference…"));
    m_search->start();
}

void CompareWindow::searched(bool backward) {
    const std::unique_ptr<RecordPairScan> scan = std::move(m_search);
    if (const QString error = scan->error(); !error.isEmpty()) {
        m_searchStatus->setText(QStringLiteral("Cannot compare the files: %1").arg(error));
    } else if (const qint64 found = scan->found(); found >= 0) {
        showPair(found);
        // The scan names a record, not a field. Going back enters it at its last differing field,
        // going forward at its first, so that further steps pass through the rest in order.
        land(backward ? m_pair.previousDifference(int(m_pair.fields().size()))
                      : m_pair.nextDifference(-1));
        m_searchStatus->clear();
    } else if (!backward && common() < total()) {
        // A forward search ends at common(), so the next difference is the first record that one
        // file alone holds: record 100, counted from 0, for files of 100 and 103. Going back, such
        // records lie behind the search.
        showPair(common());
        land(-1);
        m_searchStatus->clear();
    } else {
        noMore(backward);
    }
    if (!isComparing())
        emit idle();
}

// Nothing moves; the user is told why.
void CompareWindow::noMore(bool backward) {
    m_searchStatus->setText(backward ? QStringLiteral("No difference before this one")
                                     : QStringLiteral("No difference after this one"));
}
