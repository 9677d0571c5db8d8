// SPDX-License-Identifier: MIT
#include "workflow/save_case_dialog.h"

#include "record_window/field_layout.h"
#include "workflow/handler_guard.h"
#include "workflow/suite_setup.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Hands a call that has come back to a suite object, to be kept as a named case in a cases file.
// The constructor fills in the file remembered for the layout; chooseFile only changes that field,
// so save takes both values from the line edits. save checks them, sets up the suite, describes
// the case and makes the call, and only then remembers the file, emits saved and accepts. An
// automation error is shown in m_problem and leaves the dialog open for another try.
SaveCaseDialog::SaveCaseDialog(Host host, QWidget *parent)
    : QDialog(parent), m_host(std::move(host)), m_name(new QLineEdit(this)),
      m_file(new QLineEdit(this)), m_problem(new QLabel(this)),
      m_save(new QPushButton(tr("&Save"), this)) {
    setObjectName(QStringLiteral("saveCaseDialog"));
    setWindowTitle(tr("Save as Test Case"));
    // Accepting or rejecting deletes the dialog, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    m_name->setObjectName(QStringLiteral("caseName"));
    m_file->setObjectName(QStringLiteral("casesFile"));
    m_problem->setObjectName(QStringLiteral("problem"));
    m_save->setObjectName(QStringLiteral("save"));
    m_file->setText(rememberedCasesFile(m_host.layout.get()));
    m_file->setPlaceholderText(tr("a JSON lines file; made when it is not there"));
    m_problem->setWordWrap(true);
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto *browse = new QPushButton(tr("&Browse…"), this);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    auto *form = new QFormLayout;
    form->addRow(tr("Case &name:"), m_name);
    auto *fileLabel = new QLabel(tr("Cases &file:"), this);
    // The row's field is a layout, for which QFormLayout sets no buddy; without this the label's
    // shortcut would lead nowhere.
    fileLabel->setBuddy(m_file);
    form->addRow(fileLabel, fileRow);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->addButton(m_save, QDialogButtonBox::AcceptRole);
    m_save->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, guardedHandler(this, &SaveCaseDialog::chooseFile));
    // Save is wired by its click, not by the box's accepted signal, so that save alone decides
    // whether the dialog closes.
    connect(m_save, &QPushButton::clicked, this, guardedHandler(this, &SaveCaseDialog::save));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void SaveCaseDialog::chooseFile() {
    const QString start = m_file->text().isEmpty() ? QDir::homePath() : m_file->text();
    // A save dialog lets a file be named that is not there yet. Picking one that exists only fills
    // in the field, so no overwrite question is asked.
    const QString path = QFileDialog::getSaveFileName(this, tr("Choose a Cases File"), start,
                                                      tr("Cases (*.jsonl);;All files (*)"), nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    if (!path.isEmpty())
        m_file->setText(path);
}

void SaveCaseDialog::save() {
    const QString name = m_name->text().trimmed();
    const QString path = m_file->text().trimmed();
    if (name.isEmpty() || path.isEmpty()) {
        m_problem->setText(name.isEmpty() ? tr("A case needs a name.")
                                          : tr("Choose the cases file to add it to."));
        return;
    }
    QString notes;
    QString command;
    try {
        setUpSuite(m_host.suite, *m_host.layout, m_host.program, path);
        m_host.suite.set(QStringLiteral("CaseName"), name);
        m_host.suite.set(QStringLiteral("CaseGiven"), m_host.sent);
        m_host.suite.set(QStringLiteral("CaseEnding"), m_host.ending);
        // Passed plainly, a qint16 would become an int in the variant; fromValue keeps it 16 bits
        // wide.
        m_host.suite.set(QStringLiteral("CaseReturnCode"), QVariant::fromValue(m_host.returnCode));
        QVariant returned = m_host.returned;
        m_host.suite.call(QStringLiteral("SaveCase"), returned);
        notes = m_host.suite.get(QStringLiteral("Notes")).toString();
        command = m_host.suite.get(QStringLiteral("CommandLine")).toString();
    } catch (const automation::Error &error) {
        m_problem->setText(error.description());
        return;
    }
    rememberCasesFile(m_host.layout.get(), path);
    // Both places are filled in one pass, so a case name that holds "%2" is kept as typed.
    QString told = tr("Saved as the case \"%1\" in %2.").arg(name, QDir::toNativeSeparators(path));
    if (!notes.isEmpty())
        told += u'\n' + notes;
    told += u'\n' + tr("commarea test runs it: %1").arg(command);
    emit saved(told);
    accept();
}
