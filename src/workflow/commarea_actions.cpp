// SPDX-License-Identifier: MIT
#include "workflow/commarea_actions.h"

#include "record_window/field_layout.h"
#include "record_window/field_window.h"
#include "main_window/display_line.h"
#include "workflow/call_program_dialog.h"
#include "workflow/handler_guard.h"
#include "workflow/message_box.h"
#include "workflow/record_window_calls.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSaveFile>
#include <QToolTip>

namespace {

// Gives the CommArea line its context menu, its field tooltip and its field window, and moves the
// buffer's bytes to and from files and programs. follow() supplies the bytes now on show, and the
// menu, the tooltip and the field window work from that copy, while saving reads the buffer
// itself. Opening a file and keeping a program's result end the same way: the bytes go into the
// buffer's Data and then the host is asked to show them, in that order, because the display reads
// the buffer back.
const QString kSaveTitle = QStringLiteral("Save CommArea");
const QString kOpenTitle = QStringLiteral("Open CommArea");
const QString kSuggestedName = QStringLiteral("commarea.bin");
const QString kFileFilter = QStringLiteral("CommArea files (*.bin);;All files (*)");

QString askToSave(QWidget *parent, const QString &title, const QString &suggestion) {
    return QFileDialog::getSaveFileName(parent, title, suggestion, kFileFilter);
}

QString askToOpen(QWidget *parent, const QString &title, const QString &suggestion) {
    return QFileDialog::getOpenFileName(parent, title, suggestion, kFileFilter);
}

// Putting the finished file in place of the old one fails with no text of its own.
QString saveProblem(const QSaveFile &file) {
    return file.error() == QFileDevice::RenameError
               ? QStringLiteral("the finished file could not take its place")
               : file.errorString();
}

bool isMenuKey(const QKeyEvent &key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

QString shownPath(const QString &path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

CommAreaActions::CommAreaActions(Host host, QObject *parent)
    : QObject(parent), chooseFileToSave(askToSave), chooseFileToOpen(askToOpen),
      m_host(std::move(host)), m_lastDirectory(QDir::currentPath()) {
    setObjectName(QStringLiteral("commAreaActions"));
    // With this policy Qt turns a request for a context menu into the signal connected below
    // instead of calling the widget's own handler.
    m_host.line->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_host.line, &QWidget::customContextMenuRequested, this, [this](QPoint position) {
        platform::runHandler(QString::fromLatin1(kErrorReportTitle), [&] { showMenu(position); });
    });
    m_host.line->installEventFilter(this);
}

CommAreaActions::~CommAreaActions() = default;

void CommAreaActions::follow(std::optional<QByteArray> shown) {
    m_shown = std::move(shown);
    // Once there is a CommArea the line is a stop of Tab, after the buttons, so that its menu
    // is there for the keyboard; before the first the order is the buttons' and boxes' alone.
    m_host.line->setFocusPolicy(m_shown ? Qt::TabFocus : Qt::NoFocus);
    const QString fields = m_shown ? layout()->toolTip(*m_shown) : QString();
    m_host.line->setToolTip(fields);
    m_host.line->setAccessibleDescription(fields);
    if (m_fieldWindow)
        m_fieldWindow->showCommArea(m_shown);
}

bool CommAreaActions::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_host.line && event->type() == QEvent::KeyPress &&
        isMenuKey(*static_cast<QKeyEvent *>(event))) {
        platform::runHandler(QString::fromLatin1(kErrorReportTitle),
                             [&] { showMenu(m_host.line->rect().bottomLeft()); });
        return true;
    }
    // The window system may follow the menu key with a request of its own: the key has opened
    // the menu already.
    if (watched == m_host.line && event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard)
        return true;
    // The fields are the line's tooltip whenever there is a CommArea, whether or not its
    // caption fits.
    if (watched == m_host.line && event->type() == QEvent::ToolTip &&
        !m_host.line->toolTip().isEmpty()) {
        const auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), m_host.line->toolTip(), m_host.line,
                           m_host.line->rect());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CommAreaActions::showMenu(const QPoint &position) {
    // A popup takes no focus that a text box reports as left, so opening the menu runs no
    // handler; only the command chosen acts.
    QMenu menu(m_host.line);
    // The menu is built anew at each showing, so the enabled states follow m_shown. Opening a file
    // and showing the fields need no CommArea and stay available.
    menu.addAction(tr("&Copy"), this, &CommAreaActions::copy)->setEnabled(m_shown.has_value());
    menu.addAction(tr("&Save CommArea…"), this, &CommAreaActions::save)
        ->setEnabled(m_shown.has_value());
    menu.addAction(tr("&Open CommArea…"), this, &CommAreaActions::open);
    menu.addSeparator();
    menu.addAction(tr("Show &Fields…"), this, &CommAreaActions::showFields);
    menu.addAction(tr("Call &Program…"), this, &CommAreaActions::callProgram)
        ->setEnabled(m_shown.has_value());
    menu.exec(m_host.line->mapToGlobal(position));
}

void CommAreaActions::copy() const {
    QGuiApplication::clipboard()->setText(m_host.line->text());
}

// Takes Data as the buffer holds it, not m_shown, which Form1 cuts to the length the buffer
// reports: with 100 bytes in Data and a length of 80, the line shows 80 and the file gets 100.
void CommAreaActions::save() {
    const QString path =
        chooseFileToSave(m_host.window, kSaveTitle, QDir(m_lastDirectory).filePath(kSuggestedName));
    if (path.isEmpty())
        return;
    const QVariant data = m_host.buffer().get(QStringLiteral("Data"));
    // Checked before the conversion, since toByteArray() gives an empty array for a kind it cannot
    // convert, and that would replace the target with an empty file.
    automation::requireKind(data, QMetaType::fromType<QByteArray>(), QStringLiteral("Data"));
    const QByteArray bytes = data.toByteArray();
    // Written whole to a file beside the target and put in its place only when complete,
    // so that a failure leaves whatever the path held before.
    QSaveFile file(path);
    // The tests stop at the first failure, and a short write counts as one. Without a commit the
    // temporary file is discarded when QSaveFile goes.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        tell(kSaveTitle, tr("The CommArea could not be saved to %1: %2")
                             .arg(shownPath(path), saveProblem(file)));
        return;
    }
    m_lastDirectory = QFileInfo(path).absolutePath();
}

void CommAreaActions::open() {
    const QString path = chooseFileToOpen(m_host.window, kOpenTitle, m_lastDirectory);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        tell(kOpenTitle, tr("%1 cannot be read: %2").arg(shownPath(path), file.errorString()));
        return;
    }
    // One byte more than fits tells a file too large without reading all of it.
    const QByteArray bytes = file.read(kLargestCommArea + 1);
    // read() returns whatever it got before a failure, so the array alone cannot tell a damaged
    // read from a short file.
    if (file.error() != QFileDevice::NoError) {
        tell(kOpenTitle, tr("%1 cannot be read: %2").arg(shownPath(path), file.errorString()));
        return;
    }
    // A file of 32767 bytes passes; a longer one arrives here as 32768 bytes and is refused. An
    // empty file passes as an empty CommArea.
    if (bytes.size() > kLargestCommArea) {
        tell(kOpenTitle, tr("%1 is too large for a CommArea, which holds at most %2 bytes")
                             .arg(shownPath(path), QLocale().toString(kLargestCommArea)));
        return;
    }
    m_lastDirectory = QFileInfo(path).absolutePath();
    // The entry has to be settled before the bytes go in: storing it runs lblBO1ContentClick(),
    // which would otherwise undo the buttons and the prompt that showing the CommArea sets.
    if (!leaveTextBox())
        return;
    m_host.buffer().set(QStringLiteral("Data"), bytes);
    m_host.showOpenedCommArea();
}

bool CommAreaActions::leaveTextBox() const {
    auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // A box in another window, such as the field window, holds no entry of the host's and is left
    // alone.
    if (!box || box->window() != m_host.window)
        return true;
    box->clearFocus();
    // clearFocus() runs the box's lost-focus handler before it returns, and a refusal puts the
    // focus back within that call, so finding the box focused again means its entry was refused.
    return QApplication::focusWidget() != box;
}

void CommAreaActions::showFields() {
    if (!m_fieldWindow) {
        m_fieldWindow = new FieldWindow(layout(), m_host.window);
        offerProgramCalls(*m_fieldWindow, m_host.program);
        // An edit there is an edit of this CommArea: the buffer holds it, the line shows it,
        // and Build Business Object reads it.
        m_fieldWindow->writeCommAreaEditsTo([this](const QByteArray &bytes) {
            platform::runHandler(QString::fromLatin1(kErrorReportTitle), [&] {
                m_host.buffer().set(QStringLiteral("Data"), bytes);
                m_host.showOpenedCommArea();
            });
        });
        m_fieldWindow->showCommArea(m_shown);
        m_fieldWindow->placeBeside(m_host.window);
    }
    m_fieldWindow->show();
    m_fieldWindow->raise();
    m_fieldWindow->activateWindow();
}

void CommAreaActions::callProgram() {
    // m_shown is tested first, so that without a CommArea the text box keeps its focus; the
    // dereference below relies on it.
    if (!m_shown || !leaveTextBox())
        return;
    CallProgramDialog::open(
        m_host.program, layout(), *m_shown,
        [this](const QByteArray &bytes) {
            m_host.buffer().set(QStringLiteral("Data"), bytes);
            m_host.showOpenedCommArea();
        },
        m_host.window);
}

// The outcome is kept whether or not the copybook could be read, so the business object is asked
// once and a later change to its Copybook or Dialect is not seen.
std::shared_ptr<const FieldLayout> CommAreaActions::layout() {
    if (!m_layout) {
        // A business object that publishes no copybook leaves its bytes without fields.
        QString copybook;
        try {
            const QVariant text = m_host.businessObject().get(QStringLiteral("Copybook"));
            automation::requireKind(text, QMetaType::fromType<QString>(),
                                    QStringLiteral("Copybook"));
            copybook = text.toString();
        } catch (const automation::Error &error) {
            m_layout = FieldLayout::unavailable(error.message());
            return m_layout;
        }
        // One that publishes no dialect writes in the mainframe's.
        LayoutChoice choice;
        try {
            // Dialect is not held to a kind as Copybook is, and a failure leaves the choice as it
            // was constructed.
            choice.published = m_host.businessObject().get(QStringLiteral("Dialect")).toString();
        } catch (const automation::Error &) {
        }
        m_layout = FieldLayout::fromCopybook(copybook, QStringLiteral("Copybook"), choice);
    }
    return m_layout;
}

void CommAreaActions::tell(const QString &title, const QString &text) const {
    showMessageBox(m_host.window, title, text);
}
