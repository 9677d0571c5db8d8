// SPDX-License-Identifier: MIT
#include "field_view/field_window.h"

#include "field_view/field_model.h"
#include "field_view/hex_model.h"
#include "field_view/hex_view.h"

#include <QAction>
#include <QEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QSize kInitialSize(720, 460);
constexpr int kGapBetweenWindows = 8;

} // namespace

FieldWindow::FieldWindow(std::shared_ptr<const FieldLayout> layout, QWidget *parent)
    : QWidget(parent, Qt::Window), m_fields(new FieldModel(layout, this)),
      m_hex(new HexModel(this)), m_tree(new QTreeView), m_hexView(new HexView),
      m_problem(new QLabel(layout->error())) {
    setWindowTitle(QStringLiteral("CommArea Fields"));
    setAccessibleName(windowTitle());

    m_problem->setObjectName(QStringLiteral("layoutProblem"));
    m_problem->setWordWrap(true);
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_problem->setVisible(!layout->error().isEmpty());

    m_tree->setObjectName(QStringLiteral("fieldTree"));
    m_tree->setAccessibleName(QStringLiteral("Fields"));
    m_tree->setModel(m_fields);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setAllColumnsShowFocus(true);
    m_tree->setUniformRowHeights(true);
    m_tree->expandAll();
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(true);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_hexView->setObjectName(QStringLiteral("hexView"));
    m_hexView->setAccessibleName(QStringLiteral("Bytes"));
    m_hexView->setModel(m_hex);
    m_hexView->setFont(fixed);
    m_hexView->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_hexView->setShowGrid(false);
    m_hexView->setTabKeyNavigation(false);
    m_hexView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_hexView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_hexView);
    splitter->setChildrenCollapsible(false);
    auto *column = new QVBoxLayout(this);
    column->addWidget(m_problem);
    column->addWidget(splitter);
    setTabOrder(m_tree, m_hexView);
    auto *closing = new QAction(QStringLiteral("Close"), this);
    closing->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::Close});
    connect(closing, &QAction::triggered, this, &QWidget::close);
    addAction(closing);
    resize(kInitialSize);

    // It goes with the window it stands beside.
    if (parent)
        parent->installEventFilter(this);

    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FieldWindow::markSelectedField);
    connect(m_hexView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FieldWindow::bytesSelected);
}

bool FieldWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parent() && event->type() == QEvent::Close)
        close();
    return QWidget::eventFilter(watched, event);
}

void FieldWindow::showCommArea(const std::optional<QByteArray> &commArea) {
    m_fields->setCommArea(commArea);
    m_hex->setBytes(commArea.value_or(QByteArray()));
    markSelectedField();
}

void FieldWindow::placeBeside(const QWidget *other) {
    const QRect beside = other->frameGeometry();
    const QPoint right(beside.right() + 1 + kGapBetweenWindows, beside.top());
    const QPoint below(beside.left(), beside.bottom() + 1 + kGapBetweenWindows);
    const QScreen *screen = other->screen();
    if (!screen) {
        move(right);
        return;
    }
    // To the right where there is room, else below, else as near as the screen allows.
    const QRect room = screen->availableGeometry();
    const QSize size = frameGeometry().size();
    for (const QPoint &place : {right, below}) {
        if (room.contains(QRect(place, size))) {
            move(place);
            return;
        }
    }
    move(std::clamp(right.x(), room.left(), std::max(room.left(), room.right() - size.width())),
         std::clamp(right.y(), room.top(), std::max(room.top(), room.bottom() - size.height())));
}

void FieldWindow::markSelectedField() {
    const QModelIndexList rows = m_tree->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        m_hex->mark(0, 0);
        return;
    }
    const FieldReading &field = m_fields->reading(rows.front());
    m_hex->mark(field.offset, field.length);
    const QModelIndex first = m_hex->indexOf(field.offset);
    if (first.isValid())
        m_hexView->scrollTo(first);
}

// Marking a field's bytes leaves the bytes selected as they are, so the tree may follow the
// hex view without the two feeding back into each other.
void FieldWindow::bytesSelected() {
    int first = -1;
    int last = -1;
    for (const QModelIndex &cell : m_hexView->selectionModel()->selectedIndexes()) {
        const int offset = m_hex->offsetOf(cell);
        if (offset < 0)
            continue;
        // -1 stands for no offset yet, so the first one met is taken as it is instead of losing to
        // -1 in the min. Offsets 6, 4 and 9 end as first 4 and last 9.
        first = first < 0 ? offset : std::min(first, offset);
        last = std::max(last, offset);
    }
    if (first < 0)
        return;
    // Both ends go into the search, so a selection running over several fields needs a reading
    // that holds them all. Where none is found the tree keeps its selection.
    const QModelIndex field = m_fields->indexOf(m_fields->readingHolding(first, last));
    if (!field.isValid())
        return;
    m_tree->selectionModel()->setCurrentIndex(field, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_tree->scrollTo(field);
}
