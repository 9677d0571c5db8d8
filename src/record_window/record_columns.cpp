// SPDX-License-Identifier: MIT
#include "record_window/record_columns.h"

#include "record_window/program_settings.h"
#include "record_window/record_table_model.h"

#include <QCryptographicHash>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace {

// Rows read to fit a column: those of the first screens, as a user first sees them.
constexpr int kSampledRows = 64;
// No column wider than this many digits on its own; its whole value is in its tooltip.
constexpr int kWidestCharacters = 40;
// Keeps a column of empty or one-character values wide enough to see and to grab by its edge.
constexpr int kNarrowestCharacters = 2;
// Stands for the problem column in the settings, where other columns go by their item's path.
const QString kProblemKey = QStringLiteral("(problem)");

// A copybook key may hold slashes, which QSettings would read as nested groups. Its SHA-1 in hex
// is always 40 plain characters and makes one group for each key.
QString settingsGroup(const QString &copybookKey) {
    return QStringLiteral("RecordColumns/") +
           QString::fromLatin1(
               QCryptographicHash::hash(copybookKey.toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

// The frozen columns are a second view, a child of the table laid over its left edge. The
// connections below keep the two in step, and the flags m_applying and m_layingOut tell changes
// made by the code from those made by the user.
RecordColumns::RecordColumns(QTableView *table)
    : QObject(table), m_table(table), m_frozen(new QTableView(table)) {
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // The columns slide beneath the frozen ones a pixel at a time, not a column at a time.
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The current cell is brought into sight here, clear of the frozen columns.
    m_table->setAutoScroll(false);

    m_frozen->setObjectName(QStringLiteral("frozenColumns"));
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->setWordWrap(false);
    m_frozen->verticalHeader()->hide();
    m_frozen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->viewport()->stackUnder(m_frozen);
    m_frozen->hide();

    // The scroll bars drive each other without going round in circles, because setValue emits
    // nothing when the value is already the one set.
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, m_table->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(header, &QHeaderView::sectionResized, this,
            [this](int column, int, int size) { userResized(column, size); });
    connect(header, &QHeaderView::sectionMoved, this, [this] {
        // A move made by the code itself is not stored. Neither is one that comes after the table
        // got another model but before useModel ran, as it would go under the previous copybook's
        // key.
        if (!m_applying && model() && m_table->model() == m_model) {
            remember();
            layOutFrozen();
        }
    });
    connect(m_table->verticalHeader(), &QHeaderView::geometriesChanged, this,
            &RecordColumns::layOutFrozen);
    // A frozen column widened in its own header widens the table's.
    connect(m_frozen->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int size) {
                // Hiding a section reports a size of 0, which must not reach the table. A real
                // change does, and comes back through userResized, which stores the width and lays
                // the frozen view out again.
                if (!m_layingOut && size > 0)
                    m_table->horizontalHeader()->resizeSection(column, size);
            });
    for (QHeaderView *each : {header, m_frozen->horizontalHeader()})
        connect(each, &QWidget::customContextMenuRequested, this, [this, each](const QPoint &at) {
            // Both headers number their columns by the same model, so the logical index means the
            // same column whichever header was clicked.
            const int column = each->logicalIndexAt(at);
            if (column < 0 || !model())
                return;
            QMenu *menu = menuFor(column, m_table);
            // exec returns only after the menu has closed and the chosen action has run, so the
            // menu can be deleted right after.
            menu->exec(each->mapToGlobal(at));
            delete menu;
        });
    m_table->installEventFilter(this);
}

// Looks at the table's model each time; null when there is none or when it is of another type.
RecordTableModel *RecordColumns::model() const {
    return qobject_cast<RecordTableModel *>(m_table->model());
}

QString RecordColumns::keyOf(int column) const {
    return column == RecordTableModel::kProblemColumn ? kProblemKey : model()->pathOf(column);
}

// The inverse of keyOf. Callers take a negative result to mean that the layout has no such column,
// as can happen with a key from older settings.
int RecordColumns::columnOfKey(const QString &key) const {
    return key == kProblemKey ? RecordTableModel::kProblemColumn : model()->columnOf(key);
}

// To be called each time the table has been given a model. It forgets the widths and the frozen
// count of the model before, then reads those stored under the new key.
void RecordColumns::useModel(const QString &copybookKey) {
    m_model = model();
    m_copybookKey = copybookKey;
    m_userWidths.clear();
    m_frozenCount = 0;
    // The connection belongs to the former selection model, which may live on after the table has
    // let go of it.
    disconnect(m_followCurrent);
    if (!m_model) {
        m_frozen->hide();
        return;
    }
    m_frozen->setModel(m_table->model());
    // Sharing the table's selection model makes a selection or current cell in one view show in
    // both. It has to follow setModel, which gives the view a selection model of its own.
    m_frozen->setSelectionModel(m_table->selectionModel());
    m_frozen->verticalHeader()->setDefaultSectionSize(
        m_table->verticalHeader()->defaultSectionSize());
    m_followCurrent = connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
                              &RecordColumns::keepCurrentInSight);
    // The order counts: restore moves and hides columns from a plain start and fills m_userWidths,
    // fitWidths uses those widths, and layOutFrozen copies the final order and sizes.
    putInPlace();
    restore();
    fitWidths();
    layOutFrozen();
}

// Every column shown, in the model's order.
void RecordColumns::putInPlace() {
    // Showing and moving sections emits the same signals as a user's drag; the flag keeps them
    // from being stored as the user's choice.
    const QScopedValueRollback applying(m_applying, true);
    QHeaderView *header = m_table->horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        header->setSectionHidden(column, false);
        // Going from the lowest column up, each move leaves the columns already placed where they
        // are.
        header->moveSection(header->visualIndex(column), column);
    }
}

void RecordColumns::reset() {
    if (!model())
        return;
    QSettings settings = programSettings();
    // The group goes as a whole and nothing is stored in its place, so the next opening starts
    // from the defaults too, unless the user changes a column before then.
    settings.remove(settingsGroup(m_copybookKey));
    m_userWidths.clear();
    m_frozenCount = 0;
    putInPlace();
    fitWidths();
    layOutFrozen();
}

// Measures the display text of up to 64 rows; the column's heading is not measured.
int RecordColumns::fittedWidth(int column) const {
    const RecordTableModel *records = model();
    const QFontMetrics metrics(m_table->font());
    int widest = 0;
    for (int row = 0; records && row < std::min(records->rowCount(), kSampledRows); ++row)
        widest = std::max(widest,
                          metrics.horizontalAdvance(records->index(row, column).data().toString()));
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    // As an item's own text is laid out: a focus frame's margin each side, and the grid.
    const int margin =
        2 * (m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1) + 2;
    // With digits 8 pixels wide, the text's width is held between 16 and 320 pixels before the
    // margin is added. A style with a focus margin of 2 adds 2 * (2 + 1) + 2 = 8, so 400 pixels of
    // text give a column of 328.
    return std::clamp(widest, digit * kNarrowestCharacters, digit * kWidestCharacters) + margin;
}

void RecordColumns::fitWidths() {
    const QScopedValueRollback applying(m_applying, true);
    QHeaderView *header = m_table->horizontalHeader();
    // A width the user gave wins over the fitted one. Hidden columns are sized too, and come back
    // with that width when shown.
    for (int column = 0; column < header->count(); ++column)
        header->resizeSection(column, m_userWidths.value(keyOf(column), fittedWidth(column)));
}

void RecordColumns::restore() {
    QSettings settings = programSettings();
    settings.beginGroup(settingsGroup(m_copybookKey));
    const QScopedValueRollback applying(m_applying, true);
    QHeaderView *header = m_table->horizontalHeader();
    // Only keys that are found use up a place. A stored order of B, X, A without an X any more
    // puts B at 0 and A at 1; columns the order does not name end up after them.
    int place = 0;
    for (const QString &key : settings.value(QStringLiteral("order")).toStringList()) {
        const int column = columnOfKey(key);
        if (column >= 0)
            header->moveSection(header->visualIndex(column), place++);
    }
    for (const QString &key : settings.value(QStringLiteral("hidden")).toStringList())
        if (const int column = columnOfKey(key); column >= 0)
            header->setSectionHidden(column, true);
    // Widths are only collected here; fitWidths applies them. Unknown columns and widths that are
    // not positive are dropped.
    const QVariantMap widths = settings.value(QStringLiteral("widths")).toMap();
    for (auto width = widths.begin(); width != widths.end(); ++width)
        if (columnOfKey(width.key()) >= 0 && width.value().toInt() > 0)
            m_userWidths.insert(width.key(), width.value().toInt());
    m_frozenCount = std::max(0, settings.value(QStringLiteral("frozen")).toInt());
}

// Stores the whole state anew on every change. Without a copybook key there is nothing to file it
// under, and it lasts only as long as the model is in use.
void RecordColumns::remember() const {
    if (!model() || m_copybookKey.isEmpty())
        return;
    const QHeaderView *header = m_table->horizontalHeader();
    QStringList order;
    QStringList hidden;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        // Hidden columns stay in the order too, so that they return to their old place when shown
        // again.
        order << keyOf(column);
        if (header->isSectionHidden(column))
            hidden << keyOf(column);
    }
    QVariantMap widths;
    for (auto width = m_userWidths.begin(); width != m_userWidths.end(); ++width)
        widths.insert(width.key(), width.value());
    QSettings settings = programSettings();
    settings.beginGroup(settingsGroup(m_copybookKey));
    // The group's name is a hash that cannot be turned back, so the key itself is stored beside
    // the values.
    settings.setValue(QStringLiteral("copybook"), m_copybookKey);
    settings.setValue(QStringLiteral("order"), order);
    settings.setValue(QStringLiteral("hidden"), hidden);
    settings.setValue(QStringLiteral("widths"), widths);
    settings.setValue(QStringLiteral("frozen"), m_frozenCount);
}

// Only a width the user gave is kept: one fitted to a file's values is fitted again to the
// next file's.
void RecordColumns::userResized(int column, int size) {
    // Sizes set by the code, sizes from a model useModel has not yet taken up, and the 0 reported
    // for a hidden column are not widths a user gave.
    if (m_applying || !model() || m_table->model() != m_model || size <= 0)
        return;
    m_userWidths.insert(keyOf(column), size);
    remember();
    layOutFrozen();
}

void RecordColumns::setColumnHidden(int column, bool hidden) {
    if (!model() || column < 0 || column >= model()->columnCount())
        return;
    {
        // The flag covers the hiding alone and is back to its former value before the one store
        // and layout that follow.
        const QScopedValueRollback applying(m_applying, true);
        m_table->horizontalHeader()->setSectionHidden(column, hidden);
    }
    remember();
    layOutFrozen();
}

void RecordColumns::freeze(int count) {
    // A count above the number of shown columns is kept as it is; layOutFrozen then freezes every
    // shown column.
    m_frozenCount = std::max(0, count);
    remember();
    layOutFrozen();
}

// How many columns are shown up to and with this one, in the order they stand.
int RecordColumns::shownThrough(int column) const {
    const QHeaderView *header = m_table->horizontalHeader();
    int shown = 0;
    // With A, B, C in that order and B hidden, the result for C is 2. The frozen count leaves
    // hidden columns out in the same way.
    for (int visual = 0; visual <= header->visualIndex(column); ++visual)
        shown += header->isSectionHidden(header->logicalIndex(visual)) ? 0 : 1;
    return shown;
}

// Needs a model. The menu belongs to the parent given, though the caller may delete it sooner.
QMenu *RecordColumns::menuFor(int column, QWidget *parent) {
    auto *menu = new QMenu(parent);
    const QString name = model()->headerData(column, Qt::Horizontal).toString();
    const QHeaderView *header = m_table->horizontalHeader();
    QAction *hide = menu->addAction(QStringLiteral("&Hide %1").arg(name),
                                    [this, column] { setColumnHidden(column, true); });
    hide->setObjectName(QStringLiteral("hideColumn"));
    // The last column shown cannot be hidden, which would leave no heading to open this menu on.
    hide->setEnabled(header->count() - header->hiddenSectionCount() > 1);
    QMenu *show = menu->addMenu(QStringLiteral("&Show Column"));
    show->setObjectName(QStringLiteral("showColumn"));
    for (int each = 0; each < header->count(); ++each)
        if (header->isSectionHidden(each))
            show->addAction(model()->headerData(each, Qt::Horizontal).toString(),
                            [this, each] { setColumnHidden(each, false); })
                ->setObjectName(keyOf(each));
    // With no hidden columns the submenu has no entries and is greyed out.
    show->setEnabled(!show->isEmpty());
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Freeze Columns Through %1").arg(name),
                    [this, column] { freeze(shownThrough(column)); })
        ->setObjectName(QStringLiteral("freezeColumns"));
    QAction *unfreeze = menu->addAction(QStringLiteral("&Unfreeze Columns"), [this] { freeze(0); });
    unfreeze->setObjectName(QStringLiteral("unfreezeColumns"));
    unfreeze->setEnabled(m_frozenCount > 0);
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Reset Columns"), this, &RecordColumns::reset)
        ->setObjectName(QStringLiteral("resetColumns"));
    return menu;
}

bool RecordColumns::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_table && event->type() == QEvent::Resize)
        layOutFrozen();
    // The event is only watched: it goes on to the table as usual.
    return QObject::eventFilter(watched, event);
}

// The frozen view shows the first columns shown, in their order and widths, over the place
// where the table shows them.
void RecordColumns::layOutFrozen() {
    // After a change of model the frozen view still holds the former one until useModel runs, and
    // the two headers' columns would not match. The width goes to 0 so that keepCurrentInSight
    // leaves no room for a hidden view.
    if (m_frozenCount == 0 || !model() || m_frozen->model() != m_table->model()) {
        m_frozenWidth = 0;
        m_frozen->hide();
        return;
    }
    // The resizes below would otherwise be sent back to the table as if the user had made them.
    const QScopedValueRollback layingOut(m_layingOut, true);
    const QHeaderView *header = m_table->horizontalHeader();
    QHeaderView *frozenHeader = m_frozen->horizontalHeader();
    int shown = 0;
    m_frozenWidth = 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        const bool frozen = !header->isSectionHidden(column) && shown < m_frozenCount;
        frozenHeader->setSectionHidden(column, !frozen);
        if (!frozen)
            continue;
        // Each frozen column takes the next place from the left. With two frozen in a visual order
        // of C, A, B, column C goes to 0 and A to 1, while B is hidden in this view.
        frozenHeader->moveSection(frozenHeader->visualIndex(column), shown++);
        frozenHeader->resizeSection(column, header->sectionSize(column));
        m_frozenWidth += header->sectionSize(column);
    }
    const int frame = m_table->frameWidth();
    const QHeaderView *rows = m_table->verticalHeader();
    // Starts right of the row numbers, when those are shown, and at the top of the table's header,
    // so that the view's own header covers the table's headings and its rows line up with the
    // table's.
    m_frozen->setGeometry(frame + (rows->isHidden() ? 0 : rows->width()), frame, m_frozenWidth,
                          m_table->viewport()->height() + header->height());
    m_frozen->verticalScrollBar()->setValue(m_table->verticalScrollBar()->value());
    m_frozen->show();
}

bool RecordColumns::isFrozen(int column) const {
    // isHidden tells only whether the view itself was hidden, so the answer holds even before the
    // window is on screen.
    if (m_frozen->isHidden() || column < 0)
        return false;
    return !m_frozen->horizontalHeader()->isSectionHidden(column);
}

// As a view brings its current cell into sight, but a cell of a column that scrolls is kept
// clear of the frozen ones, and a frozen one, always in sight, scrolls the rows alone.
void RecordColumns::keepCurrentInSight(const QModelIndex &current) {
    if (!current.isValid())
        return;
    QScrollBar *across = m_table->horizontalScrollBar();
    // scrollTo may move the table both ways. For a frozen column the sideways part is put back,
    // and the rows stay scrolled.
    const int before = across->value();
    m_table->scrollTo(current);
    if (isFrozen(current.column())) {
        across->setValue(before);
        return;
    }
    const int left = m_table->visualRect(current).left();
    // A cell at 30 under frozen columns 120 wide scrolls the table back by 90, which brings its
    // left edge to 120, just clear of them.
    if (left < m_frozenWidth)
        across->setValue(across->value() - (m_frozenWidth - left));
}
