// SPDX-License-Identifier: MIT
#include "record_window/field_window.h"

#include "record_window/code_page_titles.h"
#include "record_window/compare_actions.h"
#include "record_window/field_model.h"
#include "record_window/focus_frame.h"
#include "record_window/focus_reports.h"
#include "record_window/hex_model.h"
#include "record_window/hex_view.h"
#include "record_window/record_actions.h"
#include "record_window/record_columns.h"
#include "record_window/record_edit.h"
#include "record_window/record_finder.h"
#include "record_window/record_table_model.h"
#include "record_window/return_edits.h"
#include "record_window/rows_height.h"
#include "record_window/value_delegate.h"
#include "record_window/window_placement.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTreeView>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QSize kInitialSize(860, 620);
constexpr const char *kSettingsKey = "FieldWindow";
// The room the bytes column keeps when the value would take it: four bytes.
constexpr int kBytesColumnCharacters = 12;

QLabel *statusLabel(const QString &name) {
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

FieldWindow::FieldWindow(std::shared_ptr<const FieldLayout> layout, QWidget *parent)
    : QMainWindow(parent, Qt::Window), m_fields(nullptr), m_hex(new HexModel(this)),
      m_tree(new QTreeView), m_hexView(new HexView), m_recordView(new QTableView),
      m_problem(new QLabel), m_undo(new QUndoStack(this)),
      m_fileStatus(statusLabel(QStringLiteral("fileStatus"))),
      m_recordStatus(statusLabel(QStringLiteral("recordStatus"))),
      m_codePageStatus(statusLabel(QStringLiteral("codePageStatus"))),
      m_fieldStatus(statusLabel(QStringLiteral("fieldStatus"))),
      m_saveStatus(statusLabel(QStringLiteral("saveStatus"))) {
    setAcceptDrops(true);
    focus_reports::keepToTheFocusedPane();

    m_problem->setObjectName(QStringLiteral("layoutProblem"));
    m_problem->setWordWrap(true);
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    m_recordView->setObjectName(QStringLiteral("recordTable"));
    m_recordView->setAccessibleName(QStringLiteral("Records"));
    m_recordView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_recordView->setEditTriggers(QAbstractItemView::DoubleClicked |
                                  QAbstractItemView::EditKeyPressed);
    m_recordView->setTabKeyNavigation(false);
    m_recordView->setWordWrap(false);
    // Rows of one height, never measured: a file of millions of them scrolls at once. Set
    // while the table is empty, since each row hears of a new height.
    m_recordView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_recordView->verticalHeader()->setDefaultSectionSize(m_recordView->fontMetrics().height() + 6);
    m_recordView->horizontalHeader()->setResizeContentsPrecision(64);
    m_recordView->hide();

    m_tree->setObjectName(QStringLiteral("fieldTree"));
    m_tree->setAccessibleName(QStringLiteral("Fields"));
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setAllColumnsShowFocus(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_tree->header()->setStretchLastSection(true);
    m_tree->setTextElideMode(Qt::ElideRight);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_hexView->setObjectName(QStringLiteral("hexView"));
    m_hexView->setAccessibleName(QStringLiteral("Bytes"));
    m_hexView->setModel(m_hex);
    m_hexView->setFont(fixed);
    m_hexView->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_hexView->setShowGrid(false);
    m_hexView->setTabKeyNavigation(false);
    m_hexView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_hexView->horizontalHeader()->setMinimumSectionSize(0);
    m_hexView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    m_columns = new RecordColumns(m_recordView);
    auto *splitter = new QSplitter(Qt::Vertical);
    for (QAbstractItemView *pane :
         std::initializer_list<QAbstractItemView *>{m_recordView, m_tree, m_hexView})
        splitter->addWidget(new FocusFrame(pane));
    // Height the window gains goes to the records and the fields; the bytes take their rows.
    new RowsHeight(m_hexView, splitter->widget(2));
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setStretchFactor(2, 0);
    new ReturnEdits(m_recordView);
    new ReturnEdits(m_tree);
    m_recordView->setItemDelegate(new ValueDelegate(m_recordView));
    m_tree->setItemDelegateForColumn(FieldModel::Value, new ValueDelegate(m_tree));
    splitter->setChildrenCollapsible(false);
    auto *central = new QWidget;
    auto *column = new QVBoxLayout(central);
    column->addWidget(m_problem);
    column->addWidget(splitter);
    setCentralWidget(central);
    setTabOrder(m_recordView, m_tree);
    setTabOrder(m_tree, m_hexView);

    for (QLabel *label :
         {m_fileStatus, m_recordStatus, m_codePageStatus, m_fieldStatus, m_saveStatus})
        statusBar()->addWidget(label);
    m_saveStatus->hide();
    statusBar()->setAccessibleName(QStringLiteral("Status"));

    buildMenus();
    buildFindMenu();
    buildToolsMenu();
    resize(kInitialSize);

    // It goes with the window it stands beside.
    if (parent)
        parent->installEventFilter(this);

    connect(m_hexView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FieldWindow::bytesSelected);
    connect(m_undo, &QUndoStack::cleanChanged, this, &FieldWindow::updateTitle);
    connect(m_undo, &QUndoStack::indexChanged, m_saveStatus, &QWidget::hide);
    useLayout(std::move(layout));
}

// Nothing that goes with the window reaches it once it goes: the views first, with nothing to
// write to, since an edit they end on the way would be written into records already gone.
FieldWindow::~FieldWindow() {
    m_fields->setWriter({});
    if (m_records)
        m_records->setWriter({});
    for (QObject *child : children())
        child->disconnect(this);
    delete takeCentralWidget();
    delete m_undo;
}

void FieldWindow::buildMenus() {
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction *openCopybook =
        file->addAction(QStringLiteral("Open &Copybook…"), this, &FieldWindow::chooseCopybook);
    openCopybook->setShortcut(QKeySequence::Open);
    openCopybook->setObjectName(QStringLiteral("openCopybook"));
    QAction *openRecords =
        file->addAction(QStringLiteral("Open &Records…"), this, &FieldWindow::chooseRecords);
    openRecords->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    openRecords->setObjectName(QStringLiteral("openRecords"));
    QAction *saving = file->addAction(QStringLiteral("&Save"), this, &FieldWindow::save);
    saving->setShortcut(QKeySequence::Save);
    saving->setObjectName(QStringLiteral("save"));
    file->addSeparator();
    // Esc is left to what it cancels, an edit; a window closed by it loses the user's place.
    QAction *closing = file->addAction(QStringLiteral("&Close"), this, &QWidget::close);
    closing->setObjectName(QStringLiteral("close"));
    QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    if (!closeKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
        closeKeys.prepend(QKeySequence(Qt::CTRL | Qt::Key_W));
    closing->setShortcuts(closeKeys);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    QAction *undo = m_undo->createUndoAction(this, QStringLiteral("&Undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_undo->createRedoAction(this, QStringLiteral("&Redo"));
    redo->setShortcut(QKeySequence::Redo);
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    QAction *copy =
        edit->addAction(QStringLiteral("Copy Bytes as &Hex"), this, &FieldWindow::copyBytesAsHex);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    QAction *goTo =
        edit->addAction(QStringLiteral("&Go to Record…"), this, &FieldWindow::chooseRecordNumber);
    goTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    edit->addSeparator();
    m_callProgram =
        edit->addAction(QStringLiteral("Call &Program…"), this, &FieldWindow::callProgram);
    m_callProgram->setObjectName(QStringLiteral("callProgram"));
    m_callProgram->setVisible(false);
    RecordActions::install(*this, file, saving);
}

void FieldWindow::buildFindMenu() {
    m_finder = new RecordFinder(*this);
    m_finder->addTo(menuBar()->addMenu(QStringLiteral("F&ind")));
}

void FieldWindow::buildToolsMenu() {
    CompareActions::install(*this, menuBar()->addMenu(QStringLiteral("&Tools")));
}

bool FieldWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parent() && event->type() == QEvent::Close)
        close();
    return QMainWindow::eventFilter(watched, event);
}

void FieldWindow::useLayout(std::shared_ptr<const FieldLayout> layout) {
    m_layout = std::move(layout);
    FieldModel *old = m_fields;
    m_fields = new FieldModel(m_layout, this);
    m_fields->setWriter([this](const FieldReading &field, const QString &value) {
        return write(m_current, field, value);
    });
    connect(
        m_fields, &FieldModel::refused, this,
        [this](const QModelIndex &index, const QString &reason) { refuse(m_tree, index, reason); });
    connect(m_fields, &QAbstractItemModel::modelReset, m_tree, &QTreeView::expandAll);
    m_tree->setModel(m_fields);
    m_columnsFitted = false;
    delete old;
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FieldWindow::markSelectedField);
    // Whole rows are selected, and the arrows never leave the first column: the current cell
    // is kept on the value, so that F2 and Return edit it.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && current.column() != FieldModel::Value)
                    m_tree->selectionModel()->setCurrentIndex(
                        current.siblingAtColumn(FieldModel::Value), QItemSelectionModel::NoUpdate);
            });
    m_tree->expandAll();
    m_hex->setCodePage(m_layout->codePage());
    m_problem->setText(m_layout->error());
    m_problem->setVisible(!m_layout->error().isEmpty());
    updateTitle();
    updateStatus();
}

void FieldWindow::showCommArea(const std::optional<QByteArray> &commArea) {
    // Once the user has opened a copybook or records of their own, the window is theirs.
    if (!showsGivenCommArea() || m_writingCommArea)
        return;
    m_hasBytes = commArea.has_value();
    m_bytes = commArea.value_or(QByteArray());
    m_undo->clear();
    m_unsaved.clear();
    showBytes();
}

void FieldWindow::showBytes() {
    const QModelIndexList selected = m_tree->selectionModel()->selectedRows();
    const QString path = selected.isEmpty() ? QString() : m_fields->reading(selected.front()).path;
    m_fields->markEdits(&m_unsaved, m_current);
    m_fields->setCommArea(m_hasBytes ? std::optional(m_bytes) : std::nullopt);
    m_hex->setBytes(m_bytes);
    const QModelIndex again = path.isEmpty() ? QModelIndex() : m_fields->indexOfPath(path);
    if (again.isValid() && !m_tree->selectionModel()->isRowSelected(again.row(), again.parent()))
        m_tree->selectionModel()->setCurrentIndex(again, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
    markSelectedField();
    updateCallAction();
    // A new layout's columns fit what the first record shows; later ones keep the user's.
    if (!m_columnsFitted) {
        fitColumns();
        m_columnsFitted = isVisible();
    }
}

void FieldWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!m_columnsFitted) {
        fitColumns();
        m_columnsFitted = true;
    }
}

// Every column readable at once in the tree's width: each as wide as what it shows, but the
// value no wider than leaves the bytes a few bytes' room, and the bytes, which may be as wide
// as the record, in what is left (the whole of them in their tooltip).
void FieldWindow::fitColumns() {
    QHeaderView *header = m_tree->header();
    header->setSectionResizeMode(QHeaderView::Interactive);
    for (int column = 0; column < FieldModel::ColumnCount; ++column)
        m_tree->resizeColumnToContents(column);
    const int digit = m_tree->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // The rows may yet grow a scroll bar beside them.
    const int room =
        m_tree->viewport()->width() -
        (m_tree->verticalScrollBar()->isVisible()
             ? 0
             : m_tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_tree));
    int fixed = 0;
    for (int column = 0; column < FieldModel::ColumnCount; ++column)
        if (column != FieldModel::Value && column != FieldModel::Bytes)
            fixed += header->sectionSize(column);
    const int fewestBytes = digit * kBytesColumnCharacters;
    const int value = std::clamp(room - fixed - fewestBytes, digit * 12,
                                 std::max(digit * 12, header->sectionSize(FieldModel::Value)));
    header->resizeSection(FieldModel::Value, value);
    header->resizeSection(FieldModel::Bytes,
                          std::max(room - fixed - value, header->minimumSectionSize()));
}

void FieldWindow::placeBeside(const QWidget *other) {
    if (!window_placement::restore(*this, kSettingsKey) && other)
        window_placement::besides(*this, *other);
}

void FieldWindow::rememberGeometry() const {
    window_placement::remember(*this, kSettingsKey);
}

void FieldWindow::markSelectedField() {
    const QModelIndexList rows = m_tree->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        m_hex->mark(0, 0);
        updateStatus();
        return;
    }
    const FieldReading &field = m_fields->reading(rows.front());
    m_hex->mark(field.offset, field.length);
    const QModelIndex first = m_hex->indexOf(field.offset);
    if (first.isValid())
        m_hexView->scrollTo(first);
    // The same field's cell in the record's row of the table.
    if (m_records && m_current >= 0) {
        const int column = m_records->columnOf(field.path);
        const QModelIndex cell = m_records->index(m_records->rowOf(m_current), std::max(column, 0));
        if (cell.isValid() && m_recordView->currentIndex() != cell) {
            const QSignalBlocker quiet(m_recordView->selectionModel());
            m_recordView->selectionModel()->setCurrentIndex(cell,
                                                            QItemSelectionModel::ClearAndSelect);
            m_recordView->viewport()->update();
            m_recordView->horizontalHeader()->viewport()->update();
            m_recordView->verticalHeader()->viewport()->update();
            m_recordView->scrollTo(cell);
        }
    }
    updateStatus();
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
        first = first < 0 ? offset : std::min(first, offset);
        last = std::max(last, offset);
    }
    if (first < 0)
        return;
    const QModelIndex field = m_fields->indexOf(m_fields->readingHolding(first, last));
    if (!field.isValid())
        return;
    m_tree->selectionModel()->setCurrentIndex(field, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_tree->scrollTo(field);
}

void FieldWindow::recordCellChosen() {
    const QModelIndex cell = m_recordView->currentIndex();
    if (!cell.isValid())
        return;
    if (const qint64 record = m_records->recordOf(cell.row()); record != m_current)
        showRecord(record);
    const QModelIndex field = m_fields->indexOfPath(m_records->pathOf(cell.column()));
    if (field.isValid()) {
        m_tree->selectionModel()->setCurrentIndex(field, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
        m_tree->scrollTo(field);
    }
}

void FieldWindow::showRecord(qint64 record) {
    if (!m_file || record < 0 || record >= m_file->count())
        return;
    m_current = record;
    m_hasBytes = true;
    m_bytes = m_file->record(record);
    showBytes();
    const QModelIndex row = m_records->index(m_records->rowOf(record),
                                             std::max(0, m_recordView->currentIndex().column()));
    if (m_recordView->currentIndex().row() != row.row()) {
        m_recordView->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
        m_recordView->scrollTo(row);
    }
    updateStatus();
}

void FieldWindow::goToRecord(qint64 number) {
    showRecord(number - 1);
}

QString FieldWindow::write(qint64 record, const FieldReading &field, const QString &value) {
    QByteArray bytes = record == m_current ? m_bytes : m_file->record(record);
    const QByteArray before = bytes;
    const QString refusal =
        m_layout->write(bytes, field, value,
                        m_file && m_file->framing() != RecordFile::Framing::Fixed
                            ? FieldLayout::RecordLength::FollowsCounts
                            : FieldLayout::RecordLength::Kept);
    if (!refusal.isEmpty())
        return refusal;
    m_undo->push(
        new RecordEdit(*this, record, before, bytes, QStringLiteral("Edit %1").arg(field.field)));
    return {};
}

void FieldWindow::putRecord(qint64 record, const QByteArray &bytes) {
    m_unsaved.editing(record, record == m_current || !m_file ? m_bytes : m_file->record(record));
    if (m_file && record >= 0) {
        m_file->replace(record, bytes);
        m_records->recordChanged(record);
        if (record != m_current)
            showRecord(record);
    }
    if (record == m_current) {
        m_bytes = bytes;
        showBytes();
    }
    if (record < 0 && editsAreKept()) {
        const QScopedValueRollback writing(m_writingCommArea, true);
        m_commAreaWriter(bytes);
    }
    updateTitle();
}

// Told once the edit has ended, with the focus back on the field and its bytes as they were.
void FieldWindow::refuse(QAbstractItemView *view, const QModelIndex &index, const QString &reason) {
    const QPersistentModelIndex field(index);
    QMetaObject::invokeMethod(
        this,
        [this, view, field, reason] {
            QMessageBox::warning(this, QStringLiteral("Value Refused"), reason);
            if (field.isValid())
                view->setCurrentIndex(field);
            activateWindow();
            view->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

void FieldWindow::copyBytesAsHex() {
    QByteArray bytes;
    const QModelIndexList cells = m_hexView->selectionModel()->selectedIndexes();
    if (m_hexView->hasFocus() && !cells.isEmpty()) {
        int first = INT_MAX;
        int last = -1;
        for (const QModelIndex &cell : cells) {
            first = std::min(first, m_hex->offsetOf(cell));
            last = std::max(last, m_hex->offsetOf(cell));
        }
        bytes = m_bytes.mid(first, last - first + 1);
    } else if (const QModelIndexList rows = m_tree->selectionModel()->selectedRows();
               !rows.isEmpty()) {
        bytes = m_fields->reading(rows.front()).bytes;
    }
    if (!bytes.isEmpty())
        QApplication::clipboard()->setText(QString::fromLatin1(bytes.toHex(' ').toUpper()));
}

void FieldWindow::updateStatus() {
    m_fileStatus->setText(
        m_file ? QStringLiteral("%1 (%2)").arg(QFileInfo(m_file->path()).fileName(),
                                               RecordFile::framingName(m_file->framing()))
               : QStringLiteral("No file of records"));
    m_recordStatus->setText(
        m_file ? QStringLiteral("Record %1 of %2").arg(m_current + 1).arg(m_file->count())
               : QString());
    m_recordStatus->setVisible(m_file != nullptr);
    m_codePageStatus->setText(m_layout->choice().describe());
    m_codePageStatus->setToolTip(codePageTitle(m_layout->choice().codePageName()));
    const QModelIndexList rows =
        m_tree->selectionModel() ? m_tree->selectionModel()->selectedRows() : QModelIndexList();
    if (rows.isEmpty()) {
        m_fieldStatus->setText(QStringLiteral("No field selected"));
        return;
    }
    const FieldReading &field = m_fields->reading(rows.front());
    m_fieldStatus->setText(QStringLiteral("%1: offset %2, length %3")
                               .arg(field.name)
                               .arg(field.offset)
                               .arg(field.length));
}
