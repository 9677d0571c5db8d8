// SPDX-License-Identifier: MIT
#include "workflow/run_tests_dialog.h"

#include "record_window/field_layout.h"
#include "workflow/background_work.h"
#include "workflow/busy_bar.h"
#include "workflow/handler_guard.h"
#include "workflow/message_box.h"
#include "workflow/suite_setup.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// "sampupd in /usr/lib/…/sampupd.so"
QString describeProgram(const ProgramChoice &program) {
    // The name decides first: without one a module means nothing, and the constructor leaves Run
    // disabled.
    if (program.name.isEmpty())
        return RunTestsDialog::tr("none chosen for this record: choose one in Call Program…");
    if (program.module.isEmpty())
        return RunTestsDialog::tr("%1, found on COB_LIBRARY_PATH").arg(program.name);
    return RunTestsDialog::tr("%1 in %2")
        .arg(program.name, QDir::toNativeSeparators(program.module));
}

// A case's row, and under it a row for each thing that differs.
QTreeWidgetItem *caseRow(const QJsonObject &result) {
    // A result without a "passed" value reads as false, so it is shown as failed.
    const bool passed = result.value(QStringLiteral("passed")).toBool();
    auto *row = new QTreeWidgetItem(
        QStringList{result.value(QStringLiteral("name")).toString(),
                    passed ? RunTestsDialog::tr("passed") : RunTestsDialog::tr("failed"),
                    result.value(QStringLiteral("ends")).toString()});
    for (const QJsonValue difference : result.value(QStringLiteral("differences")).toArray()) {
        const QJsonObject what = difference.toObject();
        // Child rows fill only the field, expected and actual columns; the case, result and ending
        // stand once, on the parent row.
        auto *child = new QTreeWidgetItem(row);
        child->setText(RunTestsDialog::FieldColumn, what.value(QStringLiteral("field")).toString());
        child->setText(RunTestsDialog::ExpectedColumn,
                       what.value(QStringLiteral("expected")).toString());
        child->setText(RunTestsDialog::ActualColumn,
                       what.value(QStringLiteral("actual")).toString());
    }
    if (!passed) {
        QFont bold = row->font(RunTestsDialog::CaseColumn);
        bold.setBold(true);
        row->setFont(RunTestsDialog::CaseColumn, bold);
        row->setFont(RunTestsDialog::ResultColumn, bold);
    }
    return row;
}

} // namespace

// The program is looked up once, when the dialog opens, and stays the same for each run in it;
// only the timeout can be changed here. The program lookup and the cancel function use m_host
// rather than the host parameter, which has been moved from by then.
RunTestsDialog::RunTestsDialog(Host host, QWidget *parent)
    : QDialog(parent), m_host(std::move(host)),
      m_program(ProgramChoice::rememberedFor(m_host.layout.get(), m_host.suite)),
      m_file(new QLineEdit(this)), m_timeout(new QSpinBox(this)), m_busy(new QProgressBar(this)),
      m_summary(new QLabel(this)), m_results(new QTreeWidget(this)),
      m_run(new QPushButton(tr("&Run"), this)), m_cancel(new QPushButton(tr("Close"), this)),
      m_work(new BackgroundWork(
          [this] {
              QVariant none;
              m_host.suite.call(QStringLiteral("Cancel"), none);
          },
          this)) {
    setObjectName(QStringLiteral("runTestsDialog"));
    setWindowTitle(tr("Run Tests"));
    // open() keeps no pointer to the dialog, so closing it is what deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    m_file->setObjectName(QStringLiteral("casesFile"));
    m_timeout->setObjectName(QStringLiteral("timeout"));
    m_summary->setObjectName(QStringLiteral("summary"));
    m_results->setObjectName(QStringLiteral("results"));
    m_run->setObjectName(QStringLiteral("run"));
    m_cancel->setObjectName(QStringLiteral("cancel"));

    m_file->setText(rememberedCasesFile(m_host.layout.get()));
    // The range must come before the value: a spin box starts with 0 to 99 and would cut a
    // remembered 600 down to 99.
    m_timeout->setRange(1, kLongestTimeout);
    m_timeout->setSuffix(tr(" s"));
    m_timeout->setValue(m_program.timeoutSeconds);
    auto *program = new QLabel(describeProgram(m_program), this);
    program->setObjectName(QStringLiteral("program"));
    program->setWordWrap(true);
    auto *browse = new QPushButton(tr("&Browse…"), this);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    auto *form = new QFormLayout;
    form->addRow(tr("Program:"), program);
    auto *fileLabel = new QLabel(tr("Cases &file:"), this);
    fileLabel->setBuddy(m_file);
    form->addRow(fileLabel, fileRow);
    form->addRow(tr("&Timeout:"), m_timeout);

    makeBusyBar(m_busy);
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_results->setHeaderLabels(
        {tr("Case"), tr("Result"), tr("Ended"), tr("Field"), tr("Expected"), tr("Actual")});
    m_results->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_run, QDialogButtonBox::ActionRole);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    m_run->setDefault(true);
    m_run->setEnabled(!m_program.name.isEmpty());
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_busy);
    layout->addWidget(m_summary);
    layout->addWidget(m_results, 1);
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, guardedHandler(this, &RunTestsDialog::chooseFile));
    connect(m_run, &QPushButton::clicked, this, guardedHandler(this, &RunTestsDialog::run));
    // Escape and the title bar's close button also end in reject(), so none of them can close the
    // dialog during a run.
    connect(m_cancel, &QPushButton::clicked, this, &RunTestsDialog::reject);
    connect(m_work, &BackgroundWork::finished, this,
            guardedHandler(this, &RunTestsDialog::showResults));
}

RunTestsDialog::~RunTestsDialog() {
    // The run uses the suite: it ends before the suite goes.
    delete m_work;
}

void RunTestsDialog::open(const SuiteMaker &make, std::shared_ptr<const FieldLayout> layout,
                          QWidget *parent) {
    // run() dereferences the layout without a check of its own, so a dialog is never made without
    // a record.
    if (!layout || !layout->record()) {
        showMessageBox(parent, tr("Run Tests"),
                       tr("Open a copybook first: the cases are laid out by its record."));
        return;
    }
    automation::Object suite;
    try {
        suite = make();
    } catch (const automation::Error &error) {
        showMessageBox(parent, tr("Run Tests"), error.message());
        return;
    }
    // The dialog shares ownership of the layout, which therefore outlives a change of copybook in
    // the window. show() returns at once, while window modality blocks the parent.
    auto *dialog = new RunTestsDialog({suite, std::move(layout)}, parent);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    dialog->activateWindow();
}

void RunTestsDialog::reject() {
    // Cancel during a run ends the run; the dialog stays to show what ran.
    if (m_work->isRunning()) {
        // This only asks for the end. The work's finished signal then leads to showResults(),
        // which turns the button back to Close, and the next press closes the dialog.
        m_work->cancel();
        return;
    }
    QDialog::reject();
}

void RunTestsDialog::chooseFile() {
    const QString start = m_file->text().isEmpty() ? QDir::homePath() : m_file->text();
    const QString path = QFileDialog::getOpenFileName(this, tr("Choose a Cases File"), start,
                                                      tr("Cases (*.jsonl);;All files (*)"));
    if (!path.isEmpty())
        m_file->setText(path);
}

void RunTestsDialog::run() {
    const QString path = m_file->text().trimmed();
    // An empty path gets a message; a run already under way is left alone, its summary untouched.
    if (m_work->isRunning() || path.isEmpty()) {
        if (path.isEmpty())
            m_summary->setText(tr("Choose the cases file to run."));
        return;
    }
    m_program.timeoutSeconds = m_timeout->value();
    try {
        // Done before anything is cleared or disabled, so a setup failure leaves the earlier
        // results on show and the controls usable.
        setUpSuite(m_host.suite, *m_host.layout, m_program, path);
    } catch (const automation::Error &error) {
        m_summary->setText(error.description());
        return;
    }
    // Only a path that the suite's setup accepted is remembered.
    rememberCasesFile(m_host.layout.get(), path);
    m_results->clear();
    m_resultsJson.clear();
    // showResults() takes any text here as a failed run, so an old error would hide the new
    // results.
    m_error.clear();
    m_summary->setText(tr("Running the cases of %1…").arg(QDir::toNativeSeparators(path)));
    setRunning(true);
    // The work writes only m_resultsJson and m_error and touches no widget; showResults() reads
    // both once the work has finished. An automation error is kept as text rather than leaving the
    // work function.
    m_work->start([this] {
        try {
            QVariant none;
            m_host.suite.call(QStringLiteral("Run"), none);
            m_resultsJson = m_host.suite.get(QStringLiteral("Results")).toString();
        } catch (const automation::Error &error) {
            m_error = error.description();
        }
    });
}

void RunTestsDialog::setRunning(bool running) {
    m_busy->setVisible(running);
    m_run->setEnabled(!running);
    m_file->setEnabled(!running);
    m_timeout->setEnabled(!running);
    // The button stays enabled throughout, and its label follows what reject() does at the time.
    m_cancel->setText(running ? tr("Cancel") : tr("Close"));
}

void RunTestsDialog::showResults() {
    // Comes before the error check, so that a failed run also gives the controls back.
    setRunning(false);
    if (!m_error.isEmpty()) {
        m_summary->setText(m_error);
        return;
    }
    // Text that is not a JSON object gives an empty one here, and the summary then reads "0
    // passed, 0 failed".
    const QJsonObject all = QJsonDocument::fromJson(m_resultsJson.toUtf8()).object();
    QList<QJsonObject> cases;
    for (const QJsonValue result : all.value(QStringLiteral("cases")).toArray())
        cases << result.toObject();
    // The failed ones first, each kind in the file's order.
    std::stable_partition(cases.begin(), cases.end(), [](const QJsonObject &result) {
        // With A passed, B failed, C passed and D failed, the order becomes B, D, A, C.
        return !result.value(QStringLiteral("passed")).toBool();
    });
    const auto failed = std::count_if(cases.begin(), cases.end(), [](const QJsonObject &result) {
        return !result.value(QStringLiteral("passed")).toBool();
    });
    for (const QJsonObject &result : cases) {
        QTreeWidgetItem *row = caseRow(result);
        m_results->addTopLevelItem(row);
        // The row must already be in the tree, since expanding an item that belongs to no tree has
        // no effect.
        row->setExpanded(true);
    }
    QString summary = tr("%1 passed, %2 failed").arg(cases.size() - failed).arg(failed);
    // The list holds only the cases reported back, while "total" comes from the suite: three
    // results of ten, one of them failed, read "2 passed, 1 failed; cancelled after 3 of 10
    // cases".
    if (all.value(QStringLiteral("cancelled")).toBool())
        summary += tr("; cancelled after %1 of %2 cases")
                       .arg(cases.size())
                       .arg(all.value(QStringLiteral("total")).toInteger());
    m_summary->setText(summary);
}
