// SPDX-License-Identifier: MIT
#include "record_window/file_actions.h"

#include "record_window/file_problem.h"
#include "record_window/open_dialogs.h"
#include "record_window/record_document.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QWidget>

namespace {

// Compared in openDropped with the lowered suffix, which has no dot, so an entry added here must
// be in lower case and without one.
const QStringList kCopybookSuffixes = {QStringLiteral("cpy"), QStringLiteral("cob"),
                                       QStringLiteral("cbl"), QStringLiteral("copy")};

} // namespace

// The window is the parent, so this object goes with it and m_window stays valid for as long as
// the actions can be triggered. The document is only referred to and must outlive any action that
// runs.
FileActions::FileActions(RecordDocument &document, QWidget &window)
    : QObject(&window), m_document(document), m_window(window) {
    connect(&document, &RecordDocument::fileChanged, this, [this](const QString &change) {
        QMessageBox::warning(&m_window, QStringLiteral("File Changed"),
                             QStringLiteral("%1. The edits not saved are kept.").arg(change));
    });
}

// Returns the Save action, so that the caller can hand it to whatever else adds to the same menu.
QAction *FileActions::addTo(QMenu *menu) {
    QAction *openCopybook =
        menu->addAction(QStringLiteral("Open &Copybook…"), this, &FileActions::chooseCopybook);
    openCopybook->setShortcut(QKeySequence::Open);
    openCopybook->setObjectName(QStringLiteral("openCopybook"));
    QAction *openRecords =
        menu->addAction(QStringLiteral("Open &Records…"), this, &FileActions::chooseRecords);
    openRecords->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    openRecords->setObjectName(QStringLiteral("openRecords"));
    QAction *saving = menu->addAction(QStringLiteral("&Save"), this, &FileActions::save);
    saving->setShortcut(QKeySequence::Save);
    saving->setObjectName(QStringLiteral("save"));
    menu->addSeparator();
    // Esc is left to what it cancels, an edit; a window closed by it loses the user's place.
    QAction *closing = menu->addAction(QStringLiteral("&Close"), &m_window, &QWidget::close);
    closing->setObjectName(QStringLiteral("close"));
    // The platform's own keys for Close may lack Ctrl+W. It is then put first, where the menu
    // shows it: a list of only Ctrl+F4 becomes Ctrl+W, Ctrl+F4. A list that has it already is left
    // alone, so that the key is not in it twice.
    QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    if (!closeKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
        closeKeys.prepend(QKeySequence(Qt::CTRL | Qt::Key_W));
    closing->setShortcuts(closeKeys);
    return saving;
}

// The copybook is read and checked before the question about edits, and the document is touched
// only after both, so a copybook that does not read costs the user nothing.
bool FileActions::openCopybook(const QString &path, const LayoutChoice &choice) {
    auto layout = FieldLayout::fromFile(path, choice);
    if (!layout->record()) {
        QMessageBox::warning(&m_window, QStringLiteral("Copybook Not Read"), layout->error());
        return false;
    }
    if (!askToKeepEdits())
        return false;
    // This must come before openRecords, which takes the layout from the document and not as an
    // argument.
    m_document.useCopybook(path, std::move(layout));
    // The file of records open is read again in the new layout, or let go.
    if (const RecordFile *file = m_document.recordFile()) {
        // A copy of the path, because openRecords hands the document another file while it may
        // still be using the path of this one.
        const QString records = file->path();
        if (!openRecords(records, file->framing(), m_document.layout()->record()->maxLength()))
            m_document.closeRecords();
        return true;
    }
    // A record of the new layout, blank until one is read.
    m_document.showBlankRecord();
    return true;
}

// The checks run from the layout to the file to the user's consent. Up to the last of them the new
// file belongs to this function alone, so any early return closes it and the document keeps what
// it had.
bool FileActions::openRecords(const QString &path, RecordFile::Framing framing, int recordLength) {
    const FieldLayout &layout = *m_document.layout();
    if (!layout.record()) {
        QMessageBox::warning(&m_window, QStringLiteral("Records Not Read"),
                             QStringLiteral("Open a copybook first: %1").arg(layout.error()));
        return false;
    }
    QString error = unreadableFile(path);
    std::unique_ptr<RecordFile> file =
        error.isEmpty() ? RecordFile::open(path, framing, recordLength, &error) : nullptr;
    if (!file) {
        QMessageBox::warning(&m_window, QStringLiteral("Records Not Read"), error);
        return false;
    }
    if (!askToKeepEdits())
        return false;
    // The document owns the file from here on.
    m_document.useRecords(std::move(file));
    return true;
}

// Only a record of no file needs a path, and it is asked for here only while the document has
// none, so a second save goes to the same place without a question. With no bytes there is nothing
// to write, and the result is false without a message.
bool FileActions::save() {
    if (!m_document.recordFile()) {
        if (!m_document.hasBytes())
            return false;
        if (m_document.savePath().isEmpty())
            m_document.setSavePath(
                QFileDialog::getSaveFileName(&m_window, QStringLiteral("Save Record")));
    }
    QString error;
    // The error is passed on by reference, so it is read after the document has filled it, in
    // whatever order the arguments are evaluated.
    return tellNotSaved(m_document.save(&error), error);
}

bool FileActions::saveAs(const QString &path) {
    QString error;
    return tellNotSaved(m_document.saveAs(path, &error), error);
}

// A failure without a text is passed back silently; only one that gives a reason is shown.
bool FileActions::tellNotSaved(bool saved, const QString &error) {
    if (!saved && !error.isEmpty())
        QMessageBox::warning(&m_window, QStringLiteral("Not Saved"), error);
    return saved;
}

// Must be called before anything that drops edits: true lets the caller go on, false means that it
// must change nothing. Choosing Save gives the result of the save, so a failed one also holds the
// caller back.
bool FileActions::askToKeepEdits() {
    if (!m_document.hasUnsavedEdits())
        return true;
    const auto answer = QMessageBox::question(
        &m_window, QStringLiteral("Unsaved Edits"),
        QStringLiteral("The records have edits that are not saved. Save them?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return save();
    return answer == QMessageBox::Discard;
}

void FileActions::chooseCopybook() {
    CopybookDialog dialog(m_document.copybookPath(), m_document.layout()->choice(), &m_window);
    if (dialog.exec() == QDialog::Accepted)
        openCopybook(dialog.path(), dialog.choice());
}

// A length of 0 stands for no layout; openRecords then refuses whatever the dialog returns.
void FileActions::chooseRecords() {
    const FieldLayout &layout = *m_document.layout();
    const RecordFile *file = m_document.recordFile();
    RecordsDialog dialog(file ? file->path() : QString(),
                         layout.record() ? layout.record()->maxLength() : 0, &m_window);
    if (dialog.exec() == QDialog::Accepted)
        openRecords(dialog.path(), dialog.framing(), dialog.recordLength());
}

// Only the first URL counts, here and in openDropped: of several files dragged together the others
// are ignored.
bool FileActions::isFile(const QMimeData *dragged) {
    const QList<QUrl> urls = dragged->urls();
    return !urls.isEmpty() && urls.front().isLocalFile();
}

// Call this only when isFile is true for the same data, since taking the front of an empty list is
// undefined.
void FileActions::openDropped(const QMimeData *dropped) {
    const QString path = dropped->urls().front().toLocalFile();
    // A pointer of its own keeps the old layout alive while openCopybook, which is given a choice
    // taken from it, puts another in the document.
    const std::shared_ptr<const FieldLayout> layout = m_document.layout();
    if (kCopybookSuffixes.contains(QFileInfo(path).suffix().toLower()) || !layout->record()) {
        openCopybook(path, layout->choice());
        return;
    }
    const RecordFile *file = m_document.recordFile();
    // The framing of the open file is carried over, and with none open it is fixed: under a layout
    // of at most 80 bytes, a first dropped file is read as fixed records of 80.
    openRecords(path, file ? file->framing() : RecordFile::Framing::Fixed,
                layout->record()->maxLength());
}
