// SPDX-License-Identifier: MIT
#include "workflow/call_program_dialog.h"

#include "record_window/field_layout.h"
#include "workflow/busy_bar.h"
#include "workflow/handler_guard.h"
#include "workflow/message_box.h"
#include "workflow/program_choice.h"
#include "workflow/program_run.h"
#include "workflow/save_case_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

namespace {

// Lets the user call a program on a record's CommArea and compare the record before and after.
// open() obtains the program object and shows the dialog; call() puts the module, name and timeout
// into that object and starts m_run on the host's bytes. When m_run finishes, showResult() stores
// the returned bytes, the ending and the return code, which keep() and saveCase() then pass on.
// The host's CommArea is not changed here, so a second call starts from the same input, and the
// returned bytes go back to the host through keep() alone.
QString textOf(const FieldReading &reading) {
    return reading.isBad() ? reading.error : reading.value;
}

// "Passes the 37 bytes of SAMPLE-COMMAREA in /home/pat/sample.cpy"
QString describePassed(const FieldLayout *layout, qsizetype bytes) {
    if (!layout || !layout->record())
        return CallProgramDialog::tr("Passes %1 bytes").arg(bytes);
    // The count fills %1 first; the name and path then go in together, in one pass, so a percent
    // sign followed by a digit in either of them is left as it is.
    return CallProgramDialog::tr("Passes the %1 bytes of %2 in %3")
        .arg(bytes)
        .arg(layout->record()->name(), QDir::toNativeSeparators(layout->fileName()));
}

} // namespace

// m_run is built from m_host, since host has been moved from by then. Members are initialised in
// the order of their declaration, so m_host has to be declared before m_run.
CallProgramDialog::CallProgramDialog(Host host, QWidget *parent)
    : QDialog(parent), m_host(std::move(host)), m_run(new ProgramRun(m_host.program, this)),
      m_module(new QLineEdit(this)), m_name(new QLineEdit(this)), m_timeout(new QSpinBox(this)),
      m_busy(new QProgressBar(this)), m_outcome(new QLabel(this)), m_fields(new QTreeWidget(this)),
      m_output(new QPlainTextEdit(this)), m_call(new QPushButton(tr("C&all"), this)),
      m_cancel(new QPushButton(tr("Cancel"), this)), m_keep(new QPushButton(tr("&Keep"), this)),
      m_discard(new QPushButton(tr("&Discard"), this)),
      m_saveCase(new QPushButton(tr("Save as &Test Case…"), this)), m_saved(new QLabel(this)) {
    setObjectName(QStringLiteral("callProgramDialog"));
    setWindowTitle(tr("Call Program"));
    setAttribute(Qt::WA_DeleteOnClose);

    // The range has to be set before offerProgram() sets the value: a QSpinBox starts with 0 to 99
    // and would cut a remembered 120 down to 99.
    m_timeout->setRange(1, kLongestTimeout);
    m_timeout->setSuffix(tr(" s"));
    offerProgram();
    QFormLayout *form = makeForm();
    setUpResults();
    QDialogButtonBox *buttons = makeButtons();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_busy);
    layout->addWidget(m_outcome);
    layout->addWidget(m_fields, 1);
    layout->addWidget(m_output);
    layout->addWidget(m_saved);
    layout->addWidget(buttons);

    connect(m_call, &QPushButton::clicked, this, guardedHandler(this, &CallProgramDialog::call));
    connect(m_cancel, &QPushButton::clicked, this, &CallProgramDialog::reject);
    // reject() is virtual, so this also runs the dialog's own override. Discard is enabled only
    // once a call has come back, so there it simply closes the dialog and the returned bytes are
    // dropped.
    connect(m_discard, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_keep, &QPushButton::clicked, this, guardedHandler(this, &CallProgramDialog::keep));
    connect(m_saveCase, &QPushButton::clicked, this,
            guardedHandler(this, &CallProgramDialog::saveCase));
    connect(m_run, &ProgramRun::finished, this,
            guardedHandler(this, &CallProgramDialog::showResult));
}

QFormLayout *CallProgramDialog::makeForm() {
    m_module->setObjectName(QStringLiteral("module"));
    m_name->setObjectName(QStringLiteral("programName"));
    m_timeout->setObjectName(QStringLiteral("timeout"));
    m_module->setPlaceholderText(tr("none: found on COB_LIBRARY_PATH"));

    auto *browse = new QPushButton(tr("&Browse…"), this);
    auto *moduleRow = new QHBoxLayout;
    moduleRow->addWidget(m_module, 1);
    moduleRow->addWidget(browse);
    auto *form = new QFormLayout;
    // The row's field is a layout, for which QFormLayout sets no buddy, so the label is made by
    // hand to let its shortcut reach the module's line edit.
    auto *moduleLabel = new QLabel(tr("&Module:"), this);
    moduleLabel->setBuddy(m_module);
    form->addRow(moduleLabel, moduleRow);
    form->addRow(tr("&Program:"), m_name);
    auto *passes = new QLabel(describePassed(m_host.layout.get(), m_host.commArea.size()), this);
    passes->setObjectName(QStringLiteral("passes"));
    passes->setWordWrap(true);
    form->addRow(tr("Record:"), passes);
    form->addRow(tr("&Timeout:"), m_timeout);

    connect(browse, &QPushButton::clicked, this,
            guardedHandler(this, &CallProgramDialog::chooseModule));
    return form;
}

void CallProgramDialog::setUpResults() {
    setUpBusyAndOutcome();
    m_fields->setObjectName(QStringLiteral("fields"));
    m_fields->setHeaderLabels({tr("Field"), tr("Before"), tr("After")});
    m_fields->setRootIsDecorated(false);
    m_fields->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_output->setObjectName(QStringLiteral("programOutput"));
    m_output->setReadOnly(true);
    m_output->setAccessibleName(tr("What the program displayed"));
    // Beyond 10000 lines the oldest are dropped, so the end of the output is what stays.
    m_output->setMaximumBlockCount(10000);
    m_output->setPlaceholderText(tr("What the program displays shows here."));
}

QDialogButtonBox *CallProgramDialog::makeButtons() {
    m_call->setObjectName(QStringLiteral("call"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_keep->setObjectName(QStringLiteral("keep"));
    m_discard->setObjectName(QStringLiteral("discard"));
    m_call->setDefault(true);
    // The box's accepted and rejected signals are not connected; the roles only place the buttons,
    // and the constructor connects each button's click itself.
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_call, QDialogButtonBox::ActionRole);
    buttons->addButton(m_keep, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_discard, QDialogButtonBox::DestructiveRole);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    // Keep, Discard and Save as Test Case have nothing to work on until showResult() has stored a
    // result; call() disables them again for the next one.
    m_keep->setEnabled(false);
    m_discard->setEnabled(false);
    // A call that came back, with what it was given and how it ended, is a case of a suite.
    m_saveCase->setObjectName(QStringLiteral("saveCase"));
    buttons->addButton(m_saveCase, QDialogButtonBox::ActionRole);
    // A case needs a suite to go into and a record to describe its fields; without either the
    // button is not offered at all, whatever showResult() enables.
    m_saveCase->setVisible(m_host.suites && m_host.layout && m_host.layout->record());
    m_saveCase->setEnabled(false);
    m_saved->setObjectName(QStringLiteral("savedCase"));
    m_saved->setWordWrap(true);
    m_saved->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_saved->hide();

    return buttons;
}

CallProgramDialog::~CallProgramDialog() = default;

void CallProgramDialog::setUpBusyAndOutcome() {
    makeBusyBar(m_busy);
    m_outcome->setObjectName(QStringLiteral("outcome"));
    m_outcome->setWordWrap(true);
    m_outcome->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void CallProgramDialog::offerProgram() {
    // What was used last on this record, or the sample program that comes with the window
    // when the record is the one it takes; for another record, nothing until one is chosen.
    const ProgramChoice choice = ProgramChoice::rememberedFor(m_host.layout.get(), m_host.program);
    m_module->setText(choice.module);
    m_name->setText(choice.name);
    m_timeout->setValue(choice.timeoutSeconds);
}

void CallProgramDialog::open(const ProgramMaker &make, std::shared_ptr<const FieldLayout> layout,
                             const QByteArray &commArea,
                             std::function<void(const QByteArray &)> keep, QWidget *parent,
                             ProgramMaker suites) {
    // The program object is made before the dialog, so a failure shows one message and leaves no
    // empty dialog behind.
    automation::Object program;
    try {
        program = make();
    } catch (const automation::Error &error) {
        showMessageBox(parent, tr("Call Program"), error.message());
        return;
    }
    // No pointer is kept: the dialog deletes itself on closing, through WA_DeleteOnClose. The
    // braces fill Host in the order of its members, so reordering those means changing this list
    // too.
    auto *dialog = new CallProgramDialog(
        {program, std::move(layout), commArea, std::move(keep), std::move(suites)}, parent);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    // Without a window manager nothing activates a new window, and keys go nowhere.
    dialog->activateWindow();
}

void CallProgramDialog::keep() {
    // The bytes are handed over before accept(), which closes the dialog and so leads to its
    // deletion. If the host's function throws, accept() is not reached.
    m_host.keep(m_returned);
    accept();
}

void CallProgramDialog::saveCase() {
    // The suite is fetched anew at each click, and a failure leaves this dialog open with its
    // result, so saving can be tried again.
    automation::Object suite;
    try {
        suite = m_host.suites();
    } catch (const automation::Error &error) {
        showMessageBox(this, tr("Save as Test Case"), error.message());
        return;
    }
    const ProgramChoice program{m_module->text(), m_name->text().trimmed(), m_timeout->value()};
    // The case gets the bytes passed in as well as those returned, with the ending and return code
    // that showResult() stored.
    auto *dialog = new SaveCaseDialog(
        {suite, m_host.layout, program, m_host.commArea, m_returned, m_ending, m_returnCode}, this);
    // show() returns at once, so the confirmation comes later through this signal, and is shown in
    // this dialog after the other has done its work.
    connect(dialog, &SaveCaseDialog::saved, this, [this](const QString &told) {
        m_saved->setText(told);
        m_saved->show();
    });
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    dialog->activateWindow();
}

void CallProgramDialog::reject() {
    // Cancel during a call ends the call; the dialog stays to show how it ended.
    if (m_run->isRunning()) {
        // Escape and the window's close button reach reject() too, through QDialog, so they also
        // end the call first. The dialog closes at a later reject(), once showResult() has had its
        // turn.
        m_run->cancel();
        return;
    }
    QDialog::reject();
}

void CallProgramDialog::chooseModule() {
    // Browsing starts in the folder of the module already entered, so "/opt/cobol/PAY.so" opens
    // "/opt/cobol"; with none entered it starts in the home folder.
    const QString start =
        m_module->text().isEmpty() ? QDir::homePath() : QFileInfo(m_module->text()).absolutePath();
    const QString path = QFileDialog::getOpenFileName(this, tr("Choose a Module"), start,
                                                      tr("COBOL modules (*.so);;All files (*)"));
    // An empty path means that the file dialog was cancelled; the module entered before then
    // stays.
    if (!path.isEmpty())
        m_module->setText(path);
}

void CallProgramDialog::call() {
    if (m_run->isRunning())
        return;
    // The choice is remembered before the call is tried, so it is offered next time even if the
    // program fails.
    ProgramChoice{m_module->text(), m_name->text().trimmed(), m_timeout->value()}.rememberFor(
        m_host.layout.get());
    try {
        m_host.program.set(QStringLiteral("Module"), m_module->text());
        m_host.program.set(QStringLiteral("Name"), m_name->text().trimmed());
        // The seconds are passed on as a 16-bit integer, so kLongestTimeout must not exceed 32767:
        // 40000 would arrive as -25536.
        m_host.program.set(QStringLiteral("TimeoutSeconds"),
                           QVariant::fromValue(qint16(m_timeout->value())));
    } catch (const automation::Error &error) {
        m_outcome->setText(error.description());
        return;
    }
    // The previous result is cleared only after the program object has taken all three settings;
    // if it refuses one, the earlier fields and output stay on show beside the error.
    m_returned.clear();
    m_fields->clear();
    m_output->clear();
    m_keep->setEnabled(false);
    m_discard->setEnabled(false);
    m_saveCase->setEnabled(false);
    m_saved->hide();
    m_outcome->setText(tr("Calling %1…").arg(m_name->text().trimmed()));
    // This comes before start() so that the setRunning(false) in showResult() is certain to be the
    // later of the two; the other way round, a very quick end could leave the dialog locked.
    setRunning(true);
    m_run->start(m_host.commArea);
}

// Locks the inputs during a call, and names the one button by what reject() would do at that
// moment: end the call or close the dialog.
void CallProgramDialog::setRunning(bool running) {
    m_busy->setVisible(running);
    m_call->setEnabled(!running);
    m_module->setEnabled(!running);
    m_name->setEnabled(!running);
    m_timeout->setEnabled(!running);
    m_cancel->setText(running ? tr("Cancel") : tr("Close"));
}

void CallProgramDialog::showResult() {
    setRunning(false);
    const ProgramRun::Result &result = m_run->result();
    // Nothing ran, so there are no bytes to compare or keep. The result buttons stay disabled as
    // call() left them, and Call is available again.
    if (!result.ran) {
        m_outcome->setText(result.error);
        return;
    }
    m_outcome->setText(result.outcome);
    m_returned = result.commArea;
    m_ending = result.ending;
    m_returnCode = result.returnCode;
    // A cancelled call cannot be saved as a case, but its bytes are still shown and may be kept.
    m_saveCase->setEnabled(m_ending != QLatin1StringView("cancelled"));
    showFields(result.commArea);
    m_output->setPlainText(result.output);
    m_keep->setEnabled(true);
    m_discard->setEnabled(true);
    // Enter now keeps the result instead of calling the program again.
    m_keep->setDefault(true);
    m_keep->setFocus();
}

void CallProgramDialog::showFields(const QByteArray &returned) {
    // Without a record there are no fields to name, so the list stays empty; the outcome, the
    // output and Keep work all the same.
    if (!m_host.layout || !m_host.layout->record())
        return;
    std::map<QString, QString> before;
    // Both readings go through the same layout, and groups are left out of both, so the rows are
    // single fields matched by name. A field that cannot be read is shown and compared by its
    // error text.
    for (const FieldReading &reading : m_host.layout->read(m_host.commArea)) {
        if (!reading.isGroup)
            before[reading.field] = textOf(reading);
    }
    for (const FieldReading &reading : m_host.layout->read(returned)) {
        if (reading.isGroup)
            continue;
        // A field that is missing from the first reading gets an empty Before, and then counts as
        // changed unless its After is empty too.
        const QString was = before.count(reading.field) ? before[reading.field] : QString();
        const QString now = textOf(reading);
        // The texts are compared, not the bytes: "100" before and "95" after makes a bold row,
        // while bytes that differ but read as the same text do not.
        const bool changed = was != now;
        auto *item = new QTreeWidgetItem(m_fields, {reading.field, was, now});
        item->setData(0, kChangedRole, changed);
        if (changed) {
            QFont bold = item->font(0);
            bold.setBold(true);
            for (int column = 0; column < 3; ++column)
                item->setFont(column, bold);
            item->setToolTip(0, tr("Changed by the program"));
            // Bold type says nothing to a screen reader, so the change is also given as an
            // accessible description.
            item->setData(0, Qt::AccessibleDescriptionRole, tr("changed"));
        }
    }
}
