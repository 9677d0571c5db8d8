// SPDX-License-Identifier: MIT
#include "record_window/compare_window.h"

#include "record_window/compare_pane_model.h"
#include "record_window/compare_scans.h"
#include "record_window/focus_frame.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>

namespace {

// Shows two records field by field in side-by-side panes and, when given two files, walks from one
// differing record to the next. Two constructors build on a shared one: the one for files adds
// scans, while the one for single records leaves m_scans null, which stop() and isComparing()
// check for. moveToDifference tries the pair on show first and only then leaves for another
// record, directly or through a search whose answer arrives in searched(). A change of pair passes
// through showRecords, which refills the models, the titles and the pair's status. m_record counts
// from 0, the texts from 1.
constexpr QSize kInitialSize(960, 560);

QLabel *statusLabel(const QString &name) {
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QTableView *paneView(const QString &name, ComparePaneModel *model) {
    auto *view = new QTableView;
    view->setObjectName(name);
    view->setModel(model);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(false);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // Rows of one fixed height keep a field level in both panes, whatever text either side holds.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

QString countOf(qint64 count, const char *one, const char *many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1StringView(count == 1 ? one : many));
}

QString fieldsDiffer(int count) {
    return count == 1 ? QStringLiteral("1 field differs")
                      : QStringLiteral("%1 fields differ").arg(count);
}

} // namespace

// The part that both other constructors share. The panes are built from m_modelA and m_modelB
// within the initialiser list, and members are initialised in the order of their declaration, so
// the class has to declare the models before the panes.
CompareWindow::CompareWindow(std::shared_ptr<const FieldLayout> layout, QWidget *parent)
    : QMainWindow(parent, Qt::Window), m_layout(std::move(layout)),
      m_modelA(new ComparePaneModel(RecordPair::Side::A, this)),
      m_modelB(new ComparePaneModel(RecordPair::Side::B, this)),
      m_paneA(paneView(QStringLiteral("paneA"), m_modelA)),
      m_paneB(paneView(QStringLiteral("paneB"), m_modelB)),
      m_titleA(statusLabel(QStringLiteral("titleA"))),
      m_titleB(statusLabel(QStringLiteral("titleB"))),
      m_status(statusLabel(QStringLiteral("compareStatus"))),
      m_pairStatus(statusLabel(QStringLiteral("pairStatus"))),
      m_searchStatus(statusLabel(QStringLiteral("searchStatus"))) {
    // Closing deletes the window, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(QStringLiteral("Compare"));
    buildPanes();
    buildMenu();
    for (QLabel *label : {m_status, m_pairStatus, m_searchStatus})
        statusBar()->addWidget(label);
    statusBar()->setAccessibleName(QStringLiteral("Status"));
    resize(kInitialSize);
}

CompareWindow::CompareWindow(std::shared_ptr<const FieldLayout> layout,
                             std::unique_ptr<RecordFile> a, std::unique_ptr<RecordFile> b,
                             QWidget *parent)
    : CompareWindow(std::move(layout), parent) {
    // The files have to be in their members before the scans are made, since CompareScans keeps
    // references to them rather than copies.
    m_a = std::move(a);
    m_b = std::move(b);
    m_nameA = QFileInfo(m_a->path()).fileName();
    m_nameB = QFileInfo(m_b->path()).fileName();
    setWindowTitle(QStringLiteral("Compare %1 with %2").arg(m_nameA, m_nameB));
    m_scans = std::make_unique<CompareScans>(*m_a, *m_b);
    connect(m_scans.get(), &CompareScans::counted, this, &CompareWindow::counted);
    connect(m_scans.get(), &CompareScans::searched, this, &CompareWindow::searched);
    showPair(0);
    startCount();
}

CompareWindow::CompareWindow(std::shared_ptr<const FieldLayout> layout, const QByteArray &a,
                             const QString &nameA, const QByteArray &b, const QString &nameB,
                             QWidget *parent)
    : CompareWindow(std::move(layout), parent) {
    m_nameA = nameA;
    m_nameB = nameB;
    setWindowTitle(QStringLiteral("Compare %1 with %2").arg(nameA, nameB));
    showRecords(a, b);
    // No scan is needed for a single pair: its own number of differing fields is the whole result.
    m_status->setText(m_pair.differing() == 0 ? QStringLiteral("The records are the same")
                                              : fieldsDiffer(m_pair.differing()));
}

// The scans stop before the files they read go.
CompareWindow::~CompareWindow() {
    m_scans.reset();
}

void CompareWindow::buildPanes() {
    auto *central = new QWidget;
    auto *grid = new QGridLayout(central);
    grid->addWidget(m_titleA, 0, 0);
    grid->addWidget(m_titleB, 0, 1);
    grid->addWidget(new FocusFrame(m_paneA), 1, 0);
    grid->addWidget(new FocusFrame(m_paneB), 1, 1);
    m_titleA->setBuddy(m_paneA);
    m_titleB->setBuddy(m_paneB);
    setCentralWidget(central);
    setTabOrder(m_paneA, m_paneB);
    linkPanes();
}

// Both panes stay on one row, selected or not, and scroll together, whichever the user moves.
void CompareWindow::linkPanes() {
    const auto follow = [this](QTableView *from, QTableView *to) {
        // Moves only the current index and leaves the selection alone. The row test ends the
        // exchange: once both panes are on the same row, the signal that comes back from the other
        // one changes nothing.
        connect(from->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [to](const QModelIndex &current) {
                    if (to->currentIndex().row() != current.row())
                        to->selectionModel()->setCurrentIndex(
                            to->model()->index(current.row(), current.column()),
                            QItemSelectionModel::NoUpdate);
                });
        connect(from->selectionModel(), &QItemSelectionModel::selectionChanged, this, [from, to] {
            const QModelIndexList rows = from->selectionModel()->selectedRows();
            if (rows == to->selectionModel()->selectedRows())
                return;
            if (rows.isEmpty())
                to->selectionModel()->clearSelection();
            else
                to->selectionModel()->select(rows.front(), QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
        });
        // Linked both ways without a loop, because a scroll bar emits valueChanged only when its
        // value really changes.
        connect(from->verticalScrollBar(), &QScrollBar::valueChanged, to->verticalScrollBar(),
                &QScrollBar::setValue);
    };
    follow(m_paneA, m_paneB);
    follow(m_paneB, m_paneA);
}

void CompareWindow::buildMenu() {
    QMenu *menu = menuBar()->addMenu(QStringLiteral("&Compare"));
    const auto add = [&](const QString &text, const char *name, const QKeySequence &keys,
                         void (CompareWindow::*act)()) {
        QAction *action = menu->addAction(text, this, act);
        action->setObjectName(QLatin1StringView(name));
        action->setShortcut(keys);
    };
    add(QStringLiteral("&Next Difference"), "nextDifference", QKeySequence(Qt::Key_F7),
        &CompareWindow::nextDifference);
    add(QStringLiteral("&Previous Difference"), "previousDifference",
        QKeySequence(Qt::SHIFT | Qt::Key_F7), &CompareWindow::previousDifference);
    // Esc stops what runs; it closes nothing.
    add(QStringLiteral("&Stop"), "stopCompare", QKeySequence(Qt::Key_Escape), &CompareWindow::stop);
    menu->addSeparator();
    QAction *closing = menu->addAction(QStringLiteral("&Close"), this, &QWidget::close);
    closing->setObjectName(QStringLiteral("closeCompare"));
    closing->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
}

QTableView *CompareWindow::pane(RecordPair::Side side) const {
    return side == RecordPair::Side::A ? m_paneA : m_paneB;
}

// The row selected: the current one alone may be where a pane put itself on taking the focus.
int CompareWindow::currentRow() const {
    const QModelIndexList rows = m_paneA->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

QString CompareWindow::status() const {
    return m_status->text();
}

QString CompareWindow::pairStatus() const {
    return m_pairStatus->text();
}

QString CompareWindow::searchStatus() const {
    return m_searchStatus->text();
}

// Records 0 to common() - 1 are in both files, those from there to total() - 1 only in the longer
// one. With 12 and 10 records common() is 10 and total() 12, so records 10 and 11 stand alone.
// Both are 0 when no files are compared.
qint64 CompareWindow::common() const {
    return comparesFiles() ? std::min(m_a->count(), m_b->count()) : 0;
}

qint64 CompareWindow::total() const {
    return comparesFiles() ? std::max(m_a->count(), m_b->count()) : 0;
}

// The records of that number in both files, or in the one that holds it.
void CompareWindow::showPair(qint64 record) {
    m_record = record;
    // A record past the end of a file becomes nullopt, not an empty array, so that the pair can
    // tell a missing record from one without bytes.
    const auto recordOf = [record](const RecordFile &file) -> std::optional<QByteArray> {
        return record < file.count() ? std::optional(file.record(record)) : std::nullopt;
    };
    showRecords(recordOf(*m_a), recordOf(*m_b));
}

void CompareWindow::showRecords(const std::optional<QByteArray> &a,
                                const std::optional<QByteArray> &b) {
    // The models let go of the pair before it is replaced.
    m_modelA->setPair(nullptr);
    m_modelB->setPair(nullptr);
    m_pair = RecordPair::of(*m_layout, a, b);
    m_modelA->setPair(&m_pair);
    m_modelB->setPair(&m_pair);
    // The columns are fitted anew for each pair; Bytes is the last one and stretches over what is
    // left.
    for (QTableView *view : {m_paneA, m_paneB}) {
        view->resizeColumnToContents(ComparePaneModel::Mark);
        view->resizeColumnToContents(ComparePaneModel::Field);
        view->resizeColumnToContents(ComparePaneModel::Value);
    }
    updateTitles();
    sayPair();
}

void CompareWindow::updateTitles() {
    const auto title = [this](const QString &name, const RecordFile *file) {
        if (!file)
            return name;
        // The shorter file runs out first: at m_record 10 a file of 10 records reads "no record
        // 11".
        if (m_record >= file->count())
            return QStringLiteral("%1: no record %2").arg(name).arg(m_record + 1);
        const QString broken = file->framingError(m_record);
        return QStringLiteral("%1, record %2 of %3%4")
            .arg(name)
            .arg(m_record + 1)
            .arg(file->count())
            .arg(broken.isEmpty() ? QString() : QStringLiteral(": ") + broken);
    };
    m_titleA->setText(QStringLiteral("A: ") + title(m_nameA, m_a.get()));
    m_titleB->setText(QStringLiteral("B: ") + title(m_nameB, m_b.get()));
    m_paneA->setAccessibleName(m_titleA->text());
    m_paneB->setAccessibleName(m_titleB->text());
}

void CompareWindow::sayPair() {
    const QString which = comparesFiles() ? QStringLiteral("Record %1").arg(m_record + 1)
                                          : QStringLiteral("The records");
    if (!m_pair.holds(RecordPair::Side::A) || !m_pair.holds(RecordPair::Side::B)) {
        m_pairStatus->setText(
            QStringLiteral("%1 is only in %2")
                .arg(which, m_pair.holds(RecordPair::Side::A) ? m_nameA : m_nameB));
        return;
    }
    m_pairStatus->setText(m_pair.differing() == 0 ? QStringLiteral("%1: the same").arg(which)
                                                  : QStringLiteral("%1: %2").arg(
                                                        which, fieldsDiffer(m_pair.differing())));
}

// Both panes on the row, or on none.
void CompareWindow::land(int row) {
    for (QTableView *view : {m_paneA, m_paneB}) {
        // A row of -1, or one past the end, gives an invalid index, so land(-1) clears the
        // selection and the next forward step starts from the top of the pair.
        const QModelIndex index = view->model()->index(row, ComparePaneModel::Field);
        if (!index.isValid()) {
            view->selectionModel()->clearSelection();
            continue;
        }
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
        view->scrollTo(index);
    }
}

bool CompareWindow::isComparing() const {
    return m_scans && m_scans->isRunning();
}

void CompareWindow::stop() {
    // Each label changes only if its own scan was running. The idle signal goes out in any case,
    // as neither scan runs after this.
    if (m_scans && m_scans->stopCount())
        m_status->setText(QStringLiteral("Stopped before every record was compared"));
    if (m_scans && m_scans->stopSearch())
        m_searchStatus->setText(QStringLiteral("Stopped"));
    if (!isComparing())
        emit idle();
}

void CompareWindow::startCount() {
    // Only the records that both files hold need reading; counted() adds the others by arithmetic.
    m_scans->count(common());
    m_status->setText(QStringLiteral("Comparing %1 records…").arg(total()));
}

// The scan gives the differing records among the common ones, and each record beyond the shorter
// file counts as differing too. With 12 records against 10 and 1 differing, 1 + 12 - 10 gives "3
// records of 12 differ; 2 records only in" and the longer file's name.
void CompareWindow::counted(qint64 differingOfBoth, const QString &error) {
    if (!error.isEmpty()) {
        m_status->setText(QStringLiteral("Cannot compare the files: %1").arg(error));
    } else if (const qint64 differing = differingOfBoth + total() - common(); differing == 0) {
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
    // The count that reported is no longer held by m_scans, so this asks only whether a search
    // still runs.
    if (!isComparing())
        emit idle();
}

void CompareWindow::nextDifference() {
    moveToDifference(false);
}

void CompareWindow::previousDifference() {
    moveToDifference(true);
}

// To the next field that differs in the records shown, or back; else on to the next record
// that differs, or back.
void CompareWindow::moveToDifference(bool backward) {
    // A second press during a search is dropped, since that search set out from the record still
    // on show. A running count does not hold the step up.
    if (m_scans && m_scans->isSearching())
        return;
    // With no row selected a backward step starts one past the last row, so that the last field is
    // looked at too: with 5 fields it starts from 5, where a forward step starts from -1.
    const int row = backward ? m_pair.previousDifference(
                                   currentRow() < 0 ? int(m_pair.fields().size()) : currentRow())
                             : m_pair.nextDifference(currentRow());
    if (row >= 0) {
        m_searchStatus->clear();
        land(row);
        return;
    }
    const qint64 next = backward ? m_record - 1 : m_record + 1;
    // Two single records have no neighbours to go on to, so the step ends here, as it does before
    // the first record and after the last.
    if (!comparesFiles() || next < 0 || next >= total()) {
        noMore(backward);
    } else if (next >= common()) {
        // A record that only one file holds differs as a whole.
        showPair(next);
        land(-1);
        m_searchStatus->clear();
    } else if (backward) {
        // The end is exclusive, so next + 1 takes in the record right before the one shown: from
        // m_record 5 the range is [0, 5).
        search(true, 0, next + 1);
    } else {
        // The range stops at common(), since the records after it have no counterpart to be
        // compared with; searched() moves on to them when nothing is found.
        search(false, next, common());
    }
}

void CompareWindow::search(bool backward, qint64 first, qint64 end) {
    m_scans->search(backward, first, end);
    m_searchStatus->setText(backward ? QStringLiteral("Looking for the previous difference…")
                                     : QStringLiteral("Looking for the next difference…"));
}

void CompareWindow::searched(bool backward, qint64 found, const QString &error) {
    if (!error.isEmpty()) {
        m_searchStatus->setText(QStringLiteral("Cannot compare the files: %1").arg(error));
    } else if (found >= 0) {
        showPair(found);
        // Arriving backward lands on the last differing field and forward on the first, so that
        // repeated steps run through the fields in one direction.
        land(backward ? m_pair.previousDifference(int(m_pair.fields().size()))
                      : m_pair.nextDifference(-1));
        m_searchStatus->clear();
    } else if (!backward && common() < total()) {
        // No later common record differs, so the first record that only the longer file holds is
        // the next difference. Backward has no such case, as those records lie after the common
        // ones.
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
