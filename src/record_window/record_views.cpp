// SPDX-License-Identifier: MIT
#include "record_window/record_views.h"

#include "record_window/field_model.h"
#include "record_window/focus_frame.h"
#include "record_window/focus_reports.h"
#include "record_window/hex_model.h"
#include "record_window/hex_view.h"
#include "record_window/record_columns.h"
#include "record_window/record_document.h"
#include "record_window/record_table_model.h"
#include "record_window/return_edits.h"
#include "record_window/rows_height.h"
#include "record_window/value_delegate.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The room the bytes column keeps when the value would take it: four bytes.
constexpr int kBytesColumnCharacters = 12;

} // namespace

// Builds the table of records, the tree of fields and the hex view, and keeps them on one record
// and one field. A cell chosen in the table or bytes selected in the hex view select a field in
// the tree; the tree's selection then marks the bytes and the table's cell. Layouts, tables and
// bytes arrive through the document's signals. The order here matters: the hex view has its
// selection model only after buildHexView() has set a model, and useLayout() is called directly
// for the layout the document already has.
RecordViews::RecordViews(RecordDocument &document, QMainWindow &window)
    : QObject(&window), m_document(document), m_hex(new HexModel(this)), m_tree(new QTreeView),
      m_hexView(new HexView), m_recordView(new QTableView), m_problem(new QLabel) {
    // The panes follow one another; only the one with the focus tells a screen reader so.
    focus_reports::keepToTheFocusedPane();
    m_problem->setObjectName(QStringLiteral("layoutProblem"));
    m_problem->setWordWrap(true);
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    buildTable();
    buildTree();
    buildHexView();
    m_columns = new RecordColumns(m_recordView);
    arrange(window);
    connect(m_hexView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RecordViews::bytesSelected);
    followDocument();
    useLayout();
}

void RecordViews::stopWriting() {
    // The writer holds this object and reaches the document, so it goes first. The loop then cuts
    // what the child objects, the field model among them, send here, so a refused value no longer
    // opens a message.
    m_fields->setWriter({});
    for (QObject *child : children())
        child->disconnect(this);
}

void RecordViews::buildTable() {
    m_recordView->setObjectName(QStringLiteral("recordTable"));
    m_recordView->setAccessibleName(QStringLiteral("Records"));
    m_recordView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_recordView->setEditTriggers(QAbstractItemView::DoubleClicked |
                                  QAbstractItemView::EditKeyPressed);
    // Tab leaves the table for the next pane, in the order that arrange() sets, instead of
    // stepping through the cells.
    m_recordView->setTabKeyNavigation(false);
    m_recordView->setWordWrap(false);
    // Rows of one height, never measured: a file of millions of them scrolls at once. Set
    // while the table is empty, since each row hears of a new height.
    m_recordView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_recordView->verticalHeader()->setDefaultSectionSize(m_recordView->fontMetrics().height() + 6);
    // Fitting a column samples about this many rows, so that it does not read a long file from end
    // to end.
    m_recordView->horizontalHeader()->setResizeContentsPrecision(64);
    // Hidden until useRecordModel() has a table to show, since a record can be shown without a
    // file of records.
    m_recordView->hide();
}

void RecordViews::buildTree() {
    m_tree->setObjectName(QStringLiteral("fieldTree"));
    m_tree->setAccessibleName(QStringLiteral("Fields"));
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setAllColumnsShowFocus(true);
    // The tree measures one row and takes the rest to be alike, so no row may need more height
    // than the others.
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_tree->header()->setStretchLastSection(true);
    m_tree->setTextElideMode(Qt::ElideRight);
}

void RecordViews::buildHexView() {
    m_hexView->setObjectName(QStringLiteral("hexView"));
    m_hexView->setAccessibleName(QStringLiteral("Bytes"));
    m_hexView->setModel(m_hex);
    m_hexView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_hexView->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_hexView->setShowGrid(false);
    m_hexView->setTabKeyNavigation(false);
    m_hexView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Lets the columns of bytes be narrower than the style's usual minimum.
    m_hexView->horizontalHeader()->setMinimumSectionSize(0);
    m_hexView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void RecordViews::arrange(QMainWindow &window) {
    auto *splitter = new QSplitter(Qt::Vertical);
    // The order here gives the panes their indexes 0, 1 and 2 in the splitter. Each goes in inside
    // its frame, so widget(2) below is the frame around the hex view and not the view itself.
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
    window.setCentralWidget(central);
    // Set after setCentralWidget, since the tab order can link only widgets of the same window.
    QWidget::setTabOrder(m_recordView, m_tree);
    QWidget::setTabOrder(m_tree, m_hexView);
}

void RecordViews::followDocument() {
    connect(&m_document, &RecordDocument::layoutChanged, this, &RecordViews::useLayout);
    connect(&m_document, &RecordDocument::recordsChanged, this, &RecordViews::useRecordModel);
    // The table's current row moves with the rows; the record shown is chosen after.
    connect(&m_document, &RecordDocument::recordsAboutToMove, this,
            [this] { m_recordView->selectionModel()->blockSignals(true); });
    // Must follow each recordsAboutToMove. If it did not come, the selection model would stay
    // silent and recordCellChosen() would not hear of the user's next choice.
    connect(&m_document, &RecordDocument::recordsMoved, this,
            [this] { m_recordView->selectionModel()->blockSignals(false); });
    connect(&m_document, &RecordDocument::bytesChanged, this, &RecordViews::showBytes);
    connect(&m_document, &RecordDocument::recordShown, this, &RecordViews::showRecordRow);
    // A repaint is enough here: data() asks for the unsaved edits each time a cell is drawn, so no
    // row has to be read again.
    connect(&m_document, &RecordDocument::saved, m_recordView->viewport(),
            qOverload<>(&QWidget::update));
}

// Puts a new field model in place of the old one. The connections to the tree's selection model
// are made anew each time, because setModel() gives the tree another selection model.
void RecordViews::useLayout() {
    const std::shared_ptr<const FieldLayout> &layout = m_document.layout();
    FieldModel *old = m_fields;
    m_fields = new FieldModel(layout, this);
    // The current record is asked for when a value is written, not now, so one writer serves each
    // record shown under this layout.
    m_fields->setWriter([this](const FieldReading &field, const QString &value) {
        return m_document.write(m_document.currentRecord(), field, value);
    });
    connect(
        m_fields, &FieldModel::refused, this,
        [this](const QModelIndex &index, const QString &reason) { refuse(m_tree, index, reason); });
    connect(m_fields, &QAbstractItemModel::modelReset, m_tree, &QTreeView::expandAll);
    m_tree->setModel(m_fields);
    m_columnsFitted = false;
    // Deleted only after setModel(), since until then the tree still uses it.
    delete old;
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RecordViews::markSelectedField);
    // Whole rows are selected, and the arrows never leave the first column: the current cell
    // is kept on the value, so that F2 and Return edit it.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // NoUpdate moves the current cell and leaves the selected row alone. The move
                // raises currentChanged once more, but then the column is already the value's, so
                // it ends there.
                if (current.isValid() && current.column() != FieldModel::Value)
                    m_tree->selectionModel()->setCurrentIndex(
                        current.siblingAtColumn(FieldModel::Value), QItemSelectionModel::NoUpdate);
            });
    m_tree->expandAll();
    m_hex->setCodePage(layout->codePage());
    m_problem->setText(layout->error());
    m_problem->setVisible(!layout->error().isEmpty());
    emit fieldShown();
}

// The table of another file of records, or none.
void RecordViews::useRecordModel() {
    RecordTableModel *records = m_document.recordModel();
    // Also gives the table a new selection model, which is why currentChanged is connected again
    // below.
    m_recordView->setModel(records);
    if (!records) {
        m_recordView->hide();
        return;
    }
    connect(records, &RecordTableModel::refused, this,
            [this](const QModelIndex &index, const QString &reason) {
                refuse(m_recordView, index, reason);
            });
    m_recordView->verticalHeader()->setDefaultSectionSize(m_recordView->fontMetrics().height() + 6);
    // The columns as the user left them for this record of this copybook.
    const FieldLayout &layout = *m_document.layout();
    const QString copybook = m_document.copybookPath();
    // The key joins the file and the record, as in "/work/cust.cpy|CUST", so two records of one
    // copybook keep separate columns. The layout's own file name serves when the document has no
    // copybook path.
    m_columns->useModel(
        QFileInfo(copybook.isEmpty() ? layout.fileName() : copybook).absoluteFilePath() + u'|' +
        layout.record()->name());
    connect(m_recordView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &RecordViews::recordCellChosen);
    m_recordView->show();
    // The next showBytes() fits the tree's columns to the first record of this table.
    m_columnsFitted = false;
}

void RecordViews::showBytes() {
    // The path is noted before the new bytes go in, because the readings may change with them and
    // an old index could then stand for another field or none.
    const QModelIndexList selected = m_tree->selectionModel()->selectedRows();
    const QString path = selected.isEmpty() ? QString() : m_fields->reading(selected.front()).path;
    m_fields->markEdits(m_document.unsavedEdits(), m_document.currentRecord());
    // nullopt tells the model that there are no bytes at all, which is not the same as a record of
    // length zero.
    m_fields->setCommArea(m_document.hasBytes() ? std::optional(m_document.recordBytes())
                                                : std::nullopt);
    m_hex->setBytes(m_document.recordBytes());
    const QModelIndex again = path.isEmpty() ? QModelIndex() : m_fields->indexOfPath(path);
    // A row that is still selected is left alone, which avoids a second round of selection
    // signals.
    if (again.isValid() && !m_tree->selectionModel()->isRowSelected(again.row(), again.parent()))
        m_tree->selectionModel()->setCurrentIndex(again, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
    // Called by hand, because an unchanged selection sends no signal although the bytes under it
    // have changed.
    markSelectedField();
    // A new layout's columns fit what the first record shows; later ones keep the user's.
    if (!m_columnsFitted) {
        fitColumns();
        // Before the window is visible the tree does not have its final width, so this fit is
        // provisional: the flag stays false and shown() fits once more.
        m_columnsFitted = m_tree->window()->isVisible();
    }
}

void RecordViews::shown() {
    if (!m_columnsFitted) {
        fitColumns();
        m_columnsFitted = true;
    }
}

// Every column readable at once in the tree's width: each as wide as what it shows, but the
// value no wider than leaves the bytes a few bytes' room, and the bytes, which may be as wide
// as the record, in what is left (the whole of them in their tooltip).
void RecordViews::fitColumns() {
    QHeaderView *header = m_tree->header();
    // Sections must be resizable by hand, or the widths set below would be ignored.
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
    // The width taken by the columns other than the value and the bytes, which share what is left.
    int fixed = 0;
    for (int column = 0; column < FieldModel::ColumnCount; ++column)
        if (column != FieldModel::Value && column != FieldModel::Bytes)
            fixed += header->sectionSize(column);
    const int fewestBytes = digit * kBytesColumnCharacters;
    // With a digit of 8 pixels, room 800 and fixed 300, the bytes keep 96, which leaves 404. A
    // value that needs 500 gets 404 and the bytes 96; one that needs 150 gets 150 and the bytes
    // 350. The max in the upper bound keeps it from falling below the lower one, which std::clamp
    // requires. In a very narrow tree the value keeps its 12 digits and the bytes shrink to the
    // minimum section size.
    const int value = std::clamp(room - fixed - fewestBytes, digit * 12,
                                 std::max(digit * 12, header->sectionSize(FieldModel::Value)));
    header->resizeSection(FieldModel::Value, value);
    header->resizeSection(FieldModel::Bytes,
                          std::max(room - fixed - value, header->minimumSectionSize()));
}

const FieldReading *RecordViews::selectedField() const {
    // The tree has no selection model until useLayout() first gives it a model.
    const QModelIndexList rows =
        m_tree->selectionModel() ? m_tree->selectionModel()->selectedRows() : QModelIndexList();
    // The reading belongs to the field model, so the pointer must not be kept once the bytes or
    // the layout change.
    return rows.isEmpty() ? nullptr : &m_fields->reading(rows.front());
}

// Where choices from all three panes meet: a field picked in the table or through its bytes
// reaches here by way of the tree's selection. fieldShown goes out last, so that listeners find
// the bytes and the table's cell already in step.
void RecordViews::markSelectedField() {
    const FieldReading *field = selectedField();
    if (!field) {
        // A length of zero takes the mark away.
        m_hex->mark(0, 0);
        emit fieldShown();
        return;
    }
    m_hex->mark(field->offset, field->length);
    const QModelIndex first = m_hex->indexOf(field->offset);
    if (first.isValid())
        m_hexView->scrollTo(first);
    markFieldCell(*field);
    emit fieldShown();
}

// The same field's cell in the record's row of the table.
void RecordViews::markFieldCell(const FieldReading &field) {
    RecordTableModel *records = m_document.recordModel();
    const qint64 current = m_document.currentRecord();
    if (!records || current < 0)
        return;
    const int column = records->columnOf(field.path);
    // A field without a column, such as a group, gives -1, which max turns into the problem column
    // so that the row is still the right one. When a filter leaves the record out, rowOf() gives
    // -1, the index is invalid and the table stays where it is.
    const QModelIndex cell = records->index(records->rowOf(current), std::max(column, 0));
    if (!cell.isValid() || m_recordView->currentIndex() == cell)
        return;
    // Without this, currentChanged would come back through recordCellChosen() and select a field
    // again.
    const QSignalBlocker quiet(m_recordView->selectionModel());
    m_recordView->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    // The blocked signals do not reach the view either, so the cells and both headers are
    // repainted here.
    m_recordView->viewport()->update();
    m_recordView->horizontalHeader()->viewport()->update();
    m_recordView->verticalHeader()->viewport()->update();
    m_recordView->scrollTo(cell);
}

// Marking a field's bytes leaves the bytes selected as they are, so the tree may follow the
// hex view without the two feeding back into each other.
void RecordViews::bytesSelected() {
    int first = -1;
    int last = -1;
    // Selected cells come in no set order, so both ends are searched for: offsets 12, 10 and 11
    // give first 10 and last 12. Cells that stand for no byte have a negative offset and are
    // passed over.
    for (const QModelIndex &cell : m_hexView->selectionModel()->selectedIndexes()) {
        const int offset = m_hex->offsetOf(cell);
        if (offset < 0)
            continue;
        first = first < 0 ? offset : std::min(first, offset);
        last = std::max(last, offset);
    }
    // With no byte selected, the tree keeps its field.
    if (first >= 0)
        selectField(m_fields->indexOf(m_fields->readingHolding(first, last)));
}

void RecordViews::recordCellChosen() {
    // Taken once and kept: showRecord() can lead through showBytes() to markFieldCell(), which
    // moves the current cell to the column of the field selected before. The copy still names the
    // cell that was chosen.
    const QModelIndex cell = m_recordView->currentIndex();
    if (!cell.isValid())
        return;
    const RecordTableModel *records = m_document.recordModel();
    if (const qint64 record = records->recordOf(cell.row()); record != m_document.currentRecord())
        m_document.showRecord(record);
    // Looked up only after the record has changed, since new bytes can bring new readings and make
    // an earlier index stale.
    selectField(m_fields->indexOfPath(records->pathOf(cell.column())));
}

void RecordViews::selectField(const QModelIndex &field) {
    if (!field.isValid())
        return;
    m_tree->selectionModel()->setCurrentIndex(field, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_tree->scrollTo(field);
}

void RecordViews::showRecordRow(qint64 record) {
    const RecordTableModel *records = m_document.recordModel();
    // Keeps the column the user was in; with no current cell, column() is -1 and the first one is
    // used.
    const QModelIndex row =
        records->index(records->rowOf(record), std::max(0, m_recordView->currentIndex().column()));
    // When the record was chosen in the table itself, its row is already current, and the cell is
    // not set a second time.
    if (m_recordView->currentIndex().row() != row.row()) {
        m_recordView->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
        m_recordView->scrollTo(row);
    }
    emit fieldShown();
}

// Told once the edit has ended, with the focus back on the field and its bytes as they were.
void RecordViews::refuse(QAbstractItemView *view, const QModelIndex &index, const QString &reason) {
    // The message waits for the event loop, and rows may move before then. A persistent index
    // follows them, or turns invalid if its model is reset or deleted, and then the current cell
    // is left alone.
    const QPersistentModelIndex field(index);
    QWidget *window = m_tree->window();
    // Queued so that setData() and the editor can finish before the message box starts an event
    // loop of its own. With this object as the context, the call is dropped if the object is
    // destroyed first.
    QMetaObject::invokeMethod(
        this,
        [window, view, field, reason] {
            QMessageBox::warning(window, QStringLiteral("Value Refused"), reason);
            if (field.isValid())
                view->setCurrentIndex(field);
            window->activateWindow();
            view->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

void RecordViews::copyBytesAsHex() {
    QByteArray bytes;
    const QModelIndexList cells = m_hexView->selectionModel()->selectedIndexes();
    // Selected bytes count only while the hex view has the focus; in the other panes the selected
    // field is copied.
    if (m_hexView->hasFocus() && !cells.isEmpty()) {
        int first = INT_MAX;
        int last = -1;
        for (const QModelIndex &cell : cells) {
            first = std::min(first, m_hex->offsetOf(cell));
            last = std::max(last, m_hex->offsetOf(cell));
        }
        // Both ends are included: offsets 4 to 6 give 6 - 4 + 1 = 3 bytes.
        bytes = m_document.recordBytes().mid(first, last - first + 1);
    } else if (const FieldReading *field = selectedField()) {
        bytes = field->bytes;
    }
    // Two bytes C1 and C2 are copied as "C1 C2". With nothing to copy, the clipboard keeps what it
    // had.
    if (!bytes.isEmpty())
        QApplication::clipboard()->setText(QString::fromLatin1(bytes.toHex(' ').toUpper()));
}
