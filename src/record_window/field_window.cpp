// SPDX-License-Identifier: MIT
#include "record_window/field_window.h"

#include "record_window/compare_actions.h"
#include "record_window/edit_actions.h"
#include "record_window/file_actions.h"
#include "record_window/record_actions.h"
#include "record_window/record_finder.h"
#include "record_window/record_status.h"
#include "record_window/record_table_model.h"
#include "record_window/window_placement.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QStatusBar>
#include <QUndoStack>

namespace {

constexpr QSize kInitialSize(860, 620);
// closeEvent stores the window's placement under this key and placeBeside looks it up again, so
// both have to use the same one.
constexpr const char *kSettingsKey = "FieldWindow";

} // namespace

// The initialisers run in the order the members are declared: the document first, since the views
// and the actions take a reference to it, then the views, which the edit actions take as well.
// Moving a member in the header changes this order. m_finder stays null until buildMenus makes it.
FieldWindow::FieldWindow(std::shared_ptr<const FieldLayout> layout, QWidget *parent)
    : QMainWindow(parent, Qt::Window), m_document(new RecordDocument(std::move(layout), this)),
      m_views(new RecordViews(*m_document, *this)), m_files(new FileActions(*m_document, *this)),
      m_edits(new EditActions(*m_document, *m_views, *this)),
      m_programs(new ProgramCalls(*m_document, *this)) {
    setAcceptDrops(true);
    new RecordStatus(*m_document, *m_views, statusBar());
    buildMenus();
    resize(kInitialSize);
    // It goes with the window it stands beside.
    if (parent)
        parent->installEventFilter(this);
    // The title is made from the edits' state, the copybook and the open file, so a change of any
    // of them builds it again. The call below gives the first title, before anything has been
    // signalled.
    connect(m_document->undoStack(), &QUndoStack::cleanChanged, this, &FieldWindow::updateTitle);
    connect(m_document, &RecordDocument::layoutChanged, this, &FieldWindow::updateTitle);
    connect(m_document, &RecordDocument::stateChanged, this, &FieldWindow::updateTitle);
    updateTitle();
}

// Nothing that goes with the window reaches it once it goes: the views first, with nothing to
// write to, since an edit they end on the way would be written into records already gone.
FieldWindow::~FieldWindow() {
    m_views->stopWriting();
    if (RecordTableModel *records = recordModel())
        records->setWriter({});
    // Deleting the widgets and the document below can still set off signals. They are cut off
    // here, or updateTitle and other slots would run on a window that is half gone.
    m_document->disconnect();
    m_document->undoStack()->disconnect(this);
    for (QObject *child : children())
        child->disconnect(this);
    // The central widget goes while the document still exists. Left to the base class, both would
    // go after this destructor, in an order not chosen here.
    delete takeCentralWidget();
    delete m_document;
}

// The File menu gets its file actions first, because addTo returns the Save action that the record
// actions are then given along with the menu.
void FieldWindow::buildMenus() {
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction *save = m_files->addTo(file);
    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    m_edits->addTo(edit);
    edit->addSeparator();
    m_programs->addTo(edit);
    (new RecordActions(*m_document, *m_views, *m_files, *this))->addTo(file, save);
    m_finder = new RecordFinder(*m_document, *m_views, *this);
    m_finder->addTo(menuBar()->addMenu(QStringLiteral("F&ind")));
    (new CompareActions(*m_document, *m_views, *this))
        ->addTo(menuBar()->addMenu(QStringLiteral("&Tools")));
}

// The filter runs before the parent handles its own close event. The event is only watched: the
// base class's answer lets it go on to the parent.
bool FieldWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parent() && event->type() == QEvent::Close)
        close();
    return QMainWindow::eventFilter(watched, event);
}

// Ignoring the event keeps the window open. The placement is remembered only once the close goes
// ahead.
void FieldWindow::closeEvent(QCloseEvent *event) {
    if (!m_files->askToKeepEdits()) {
        event->ignore();
        return;
    }
    window_placement::remember(*this, kSettingsKey);
    QMainWindow::closeEvent(event);
}

void FieldWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    m_views->shown();
}

void FieldWindow::dragEnterEvent(QDragEnterEvent *event) {
    if (FileActions::isFile(event->mimeData()))
        event->acceptProposedAction();
}

// The test is repeated here because openDropped takes the first URL without checking that there is
// one.
void FieldWindow::dropEvent(QDropEvent *event) {
    if (!FileActions::isFile(event->mimeData()))
        return;
    event->acceptProposedAction();
    m_files->openDropped(event->mimeData());
}

void FieldWindow::showCommArea(const std::optional<QByteArray> &commArea) {
    m_document->showCommArea(commArea);
}

void FieldWindow::placeBeside(const QWidget *other) {
    if (!window_placement::restore(*this, kSettingsKey) && other)
        window_placement::besides(*this, *other);
}

bool FieldWindow::openCopybook(const QString &path, const LayoutChoice &choice) {
    return m_files->openCopybook(path, choice);
}

bool FieldWindow::openRecords(const QString &path, RecordFile::Framing framing, int recordLength) {
    return m_files->openRecords(path, framing, recordLength);
}

// People count records from 1 and the document from 0, so goToRecord(1) shows record 0.
void FieldWindow::goToRecord(qint64 number) {
    m_document->showRecord(number - 1);
}

bool FieldWindow::save() {
    return m_files->save();
}

bool FieldWindow::saveAs(const QString &path) {
    return m_files->saveAs(path);
}

// What the window shows: a file of records and its copybook, a copybook, or the CommArea
// it was given.
void FieldWindow::updateTitle() {
    // An empty path gives an empty file name, which is how the cases below tell that no copybook
    // was opened. Records from CUST.dat read with CUST.cpy give "CUST.dat — CUST.cpy", and " *"
    // follows while edits are unsaved.
    const QString copybook = QFileInfo(m_document->copybookPath()).fileName();
    QString title = QStringLiteral("CommArea Fields");
    if (const RecordFile *file = recordFile())
        title = copybook.isEmpty()
                    ? QFileInfo(file->path()).fileName()
                    : QStringLiteral("%1 — %2").arg(QFileInfo(file->path()).fileName(), copybook);
    else if (!copybook.isEmpty())
        title = copybook;
    setWindowTitle(title + (m_document->hasUnsavedEdits() ? QStringLiteral(" *") : QString()));
}
