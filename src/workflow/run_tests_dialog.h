// SPDX-License-Identifier: MIT
#pragma once

#include "platform/automation.h"
#include "workflow/program_choice.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class BackgroundWork;
class FieldLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// Run Tests…: a cases file run through the program chosen for the record in Call Program…,
// in the background with a busy bar and Cancel, then a table of the cases, the failed ones
// first, each with the fields that differ, expected and actual.
class RunTestsDialog : public QDialog {
    Q_OBJECT

public:
    struct Host {
        automation::Object suite; // a Mox.TestSuite
        std::shared_ptr<const FieldLayout> layout;
    };
    using SuiteMaker = std::function<automation::Object()>;

    RunTestsDialog(Host host, QWidget *parent);
    // Cancels a run still under way and waits for its end.
    ~RunTestsDialog() override;

    // Opens the dialog over parent with a new suite from make; one that cannot be made is
    // told instead, and nothing opens.
    static void open(const SuiteMaker &make, std::shared_ptr<const FieldLayout> layout,
                     QWidget *parent);

    // The result table's columns.
    enum Column {
        CaseColumn,
        ResultColumn,
        EndedColumn,
        FieldColumn,
        ExpectedColumn,
        ActualColumn
    };

    void reject() override;

private:
    void chooseFile();
    void run();
    void showResults();
    void setRunning(bool running);

    Host m_host;
    ProgramChoice m_program;
    QLineEdit *m_file;
    QSpinBox *m_timeout;
    QProgressBar *m_busy;
    QLabel *m_summary;
    QTreeWidget *m_results;
    QPushButton *m_run;
    QPushButton *m_cancel;
    BackgroundWork *m_work;
    // Filled by the run's thread, read once it has finished.
    QString m_resultsJson;
    QString m_error;
};
