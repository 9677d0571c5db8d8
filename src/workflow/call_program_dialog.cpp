// SPDX-License-Identifier: MIT
#include "workflow/call_program_dialog.h"

#include "record_window/field_layout.h"
#include "record_window/program_settings.h"
#include "workflow/handler_guard.h"
#include "workflow/message_box.h"
#include "workflow/program_run.h"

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
#include <QSettings>
#include <QSpinBox>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include <map>

namespace {

const QString kTimeoutKey = QStringLiteral("CallProgram/timeoutSeconds");
const QString kSampleName = QStringLiteral("sampupd");
constexpr int kDefaultTimeout = 10;
constexpr int kLongestTimeout = 3600;

QString textOf(const FieldReading &reading) {
    return reading.isBad() ? reading.error : reading.value;
}

// Where the module and program chosen for the layout's record are kept: one choice for each
// record of each copybook, so that a program is offered only for the record it was used on.
QString settingsGroup(const FieldLayout *layout) {
    QString copybook;
    QString record;
    if (layout && layout->record()) {
        const QFileInfo file(layout->fileName());
        copybook = file.isFile() ? file.canonicalFilePath() : layout->fileName();
        record = layout->record()->name();
    }
    const QString key = copybook + QLatin1Char('#') + record;
    return QStringLiteral("CallProgram/") + QString::fromLatin1(QUrl::toPercentEncoding(key)) +
           QLatin1Char('/');
}

// Whether the record is laid out as the one the sample program takes: every item at the
// same offset with the same length and the same name.
bool laidOutAsSample(const FieldLayout *layout, const QString &sampleCopybook) {
    if (!layout || !layout->record() || sampleCopybook.isEmpty())
        return false;
    const auto sample =
        FieldLayout::fromCopybook(sampleCopybook, QStringLiteral("sample"), layout->choice());
    const std::vector<FieldReading> ours = layout->occurrences();
    const std::vector<FieldReading> theirs = sample->occurrences();
    return sample->record() && std::equal(ours.begin(), ours.end(), theirs.begin(), theirs.end(),
                                          [](const FieldReading &one, const FieldReading &other) {
                                              return one.path == other.path &&
                                                     one.offset == other.offset &&
                                                     one.length == other.length;
                                          });
}

// "Passes the 37 bytes of SAMPLE-COMMAREA in /home/pat/sample.cpy"
QString describePassed(const FieldLayout *layout, qsizetype bytes) {
    if (!layout || !layout->record())
        return CallProgramDialog::tr("Passes %1 bytes").arg(bytes);
    return CallProgramDialog::tr("Passes the %1 bytes of %2 in %3")
        .arg(bytes)
        .arg(layout->record()->name(), QDir::toNativeSeparators(layout->fileName()));
}

} // namespace

CallProgramDialog::CallProgramDialog(Host host, QWidget *parent)
    : QDialog(parent), m_host(std::move(host)), m_run(new ProgramRun(m_host.program, this)),
      m_module(new QLineEdit(this)), m_name(new QLineEdit(this)), m_timeout(new QSpinBox(this)),
      m_busy(new QProgressBar(this)), m_outcome(new QLabel(this)), m_fields(new QTreeWidget(this)),
      m_output(new QPlainTextEdit(this)), m_call(new QPushButton(tr("C&all"), this)),
      m_cancel(new QPushButton(tr("Cancel"), this)), m_keep(new QPushButton(tr("&Keep"), this)),
      m_discard(new QPushButton(tr("&Discard"), this)) {
    setObjectName(QStringLiteral("callProgramDialog"));
    setWindowTitle(tr("Call Program"));
    setAttribute(Qt::WA_DeleteOnClose);

    offerProgram();
    const QSettings settings = programSettings();
    m_timeout->setRange(1, kLongestTimeout);
    m_timeout->setSuffix(tr(" s"));
    m_timeout->setValue(settings.value(kTimeoutKey, kDefaultTimeout).toInt());
    m_module->setObjectName(QStringLiteral("module"));
    m_name->setObjectName(QStringLiteral("programName"));
    m_timeout->setObjectName(QStringLiteral("timeout"));
    m_module->setPlaceholderText(tr("none: found on COB_LIBRARY_PATH"));

    auto *browse = new QPushButton(tr("&Browse…"), this);
    auto *moduleRow = new QHBoxLayout;
    moduleRow->addWidget(m_module, 1);
    moduleRow->addWidget(browse);
    auto *form = new QFormLayout;
    auto *moduleLabel = new QLabel(tr("&Module:"), this);
    moduleLabel->setBuddy(m_module);
    form->addRow(moduleLabel, moduleRow);
    form->addRow(tr("&Program:"), m_name);
    auto *passes = new QLabel(describePassed(m_host.layout.get(), m_host.commArea.size()), this);
    passes->setObjectName(QStringLiteral("passes"));
    passes->setWordWrap(true);
    form->addRow(tr("Record:"), passes);
    form->addRow(tr("&Timeout:"), m_timeout);

    setUpBusyAndOutcome();
    m_fields->setObjectName(QStringLiteral("fields"));
    m_fields->setHeaderLabels({tr("Field"), tr("Before"), tr("After")});
    m_fields->setRootIsDecorated(false);
    m_fields->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_output->setObjectName(QStringLiteral("programOutput"));
    m_output->setReadOnly(true);
    m_output->setAccessibleName(tr("What the program displayed"));
    m_output->setMaximumBlockCount(10000);
    m_output->setPlaceholderText(tr("What the program displays shows here."));

    m_call->setObjectName(QStringLiteral("call"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_keep->setObjectName(QStringLiteral("keep"));
    m_discard->setObjectName(QStringLiteral("discard"));
    m_call->setDefault(true);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_call, QDialogButtonBox::ActionRole);
    buttons->addButton(m_keep, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_discard, QDialogButtonBox::DestructiveRole);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    m_keep->setEnabled(false);
    m_discard->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_busy);
    layout->addWidget(m_outcome);
    layout->addWidget(m_fields, 1);
    layout->addWidget(m_output);
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this,
            guardedHandler(this, &CallProgramDialog::chooseModule));
    connect(m_call, &QPushButton::clicked, this, guardedHandler(this, &CallProgramDialog::call));
    connect(m_cancel, &QPushButton::clicked, this, &CallProgramDialog::reject);
    connect(m_discard, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_keep, &QPushButton::clicked, this, guardedHandler(this, &CallProgramDialog::keep));
    connect(m_run, &ProgramRun::finished, this,
            guardedHandler(this, &CallProgramDialog::showResult));
}

CallProgramDialog::~CallProgramDialog() = default;

void CallProgramDialog::setUpBusyAndOutcome() {
    m_busy->setObjectName(QStringLiteral("busy"));
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    // The dialog keeps its size as a call starts and ends, so that nothing moves under the
    // pointer on its way to Cancel or Keep.
    QSizePolicy busyPolicy = m_busy->sizePolicy();
    busyPolicy.setRetainSizeWhenHidden(true);
    m_busy->setSizePolicy(busyPolicy);
    m_busy->hide();
    m_outcome->setObjectName(QStringLiteral("outcome"));
    m_outcome->setWordWrap(true);
    m_outcome->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void CallProgramDialog::offerProgram() {
    // What was used last on this record, or the sample program that comes with the window
    // when the record is the one it takes; for another record, nothing until one is chosen.
    const QSettings settings = programSettings();
    const bool sample = laidOutAsSample(
        m_host.layout.get(), m_host.program.get(QStringLiteral("SampleCopybook")).toString());
    const QString sampleModule =
        sample ? m_host.program.get(QStringLiteral("SampleModule")).toString() : QString();
    const QString group = settingsGroup(m_host.layout.get());
    m_module->setText(settings.value(group + QStringLiteral("module"), sampleModule).toString());
    m_name->setText(settings.value(group + QStringLiteral("name"), sample ? kSampleName : QString())
                        .toString());
}

void CallProgramDialog::open(const ProgramMaker &make, std::shared_ptr<const FieldLayout> layout,
                             const QByteArray &commArea,
                             std::function<void(const QByteArray &)> keep, QWidget *parent) {
    automation::Object program;
    try {
        program = make();
    } catch (const automation::Error &error) {
        showMessageBox(parent, tr("Call Program"), error.message());
        return;
    }
    auto *dialog =
        new CallProgramDialog({program, std::move(layout), commArea, std::move(keep)}, parent);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    // Without a window manager nothing activates a new window, and keys go nowhere.
    dialog->activateWindow();
}

void CallProgramDialog::keep() {
    m_host.keep(m_returned);
    accept();
}

void CallProgramDialog::reject() {
    // Cancel during a call ends the call; the dialog stays to show how it ended.
    if (m_run->isRunning()) {
        m_run->cancel();
        return;
    }
    QDialog::reject();
}

void CallProgramDialog::chooseModule() {
    const QString start =
        m_module->text().isEmpty() ? QDir::homePath() : QFileInfo(m_module->text()).absolutePath();
    const QString path = QFileDialog::getOpenFileName(this, tr("Choose a Module"), start,
                                                      tr("COBOL modules (*.so);;All files (*)"));
    if (!path.isEmpty())
        m_module->setText(path);
}

void CallProgramDialog::call() {
    if (m_run->isRunning())
        return;
    QSettings settings = programSettings();
    const QString group = settingsGroup(m_host.layout.get());
    settings.setValue(group + QStringLiteral("module"), m_module->text());
    settings.setValue(group + QStringLiteral("name"), m_name->text().trimmed());
    settings.setValue(kTimeoutKey, m_timeout->value());
    try {
        m_host.program.set(QStringLiteral("Module"), m_module->text());
        m_host.program.set(QStringLiteral("Name"), m_name->text().trimmed());
        m_host.program.set(QStringLiteral("TimeoutSeconds"),
                           QVariant::fromValue(qint16(m_timeout->value())));
    } catch (const automation::Error &error) {
        m_outcome->setText(error.description());
        return;
    }
    m_returned.clear();
    m_fields->clear();
    m_output->clear();
    m_keep->setEnabled(false);
    m_discard->setEnabled(false);
    m_outcome->setText(tr("Calling %1…").arg(m_name->text().trimmed()));
    setRunning(true);
    m_run->start(m_host.commArea);
}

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
    if (!result.ran) {
        m_outcome->setText(result.error);
        return;
    }
    m_outcome->setText(result.outcome);
    m_returned = result.commArea;
    showFields(result.commArea);
    m_output->setPlainText(result.output);
    m_keep->setEnabled(true);
    m_discard->setEnabled(true);
    m_keep->setDefault(true);
    m_keep->setFocus();
}

void CallProgramDialog::showFields(const QByteArray &returned) {
    if (!m_host.layout || !m_host.layout->record())
        return;
    std::map<QString, QString> before;
    for (const FieldReading &reading : m_host.layout->read(m_host.commArea)) {
        if (!reading.isGroup)
            before[reading.field] = textOf(reading);
    }
    for (const FieldReading &reading : m_host.layout->read(returned)) {
        if (reading.isGroup)
            continue;
        const QString was = before.count(reading.field) ? before[reading.field] : QString();
        const QString now = textOf(reading);
        const bool changed = was != now;
        auto *item = new QTreeWidgetItem(m_fields, {reading.field, was, now});
        item->setData(0, kChangedRole, changed);
        if (changed) {
            QFont bold = item->font(0);
            bold.setBold(true);
            for (int column = 0; column < 3; ++column)
                item->setFont(column, bold);
            item->setToolTip(0, tr("Changed by the program"));
            item->setData(0, Qt::AccessibleDescriptionRole, tr("changed"));
        }
    }
}
