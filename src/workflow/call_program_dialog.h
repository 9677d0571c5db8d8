// SPDX-License-Identifier: MIT
#pragma once

#include "platform/automation.h"

#include <QByteArray>
#include <QDialog>

#include <functional>
#include <memory>

class FieldLayout;
class ProgramRun;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// Call Program…: a module and a program name (remembered), the call run in the background
// with a busy bar and Cancel, then the record that came back, its changed fields marked,
// to keep or to discard, or to save as a test case.
class CallProgramDialog : public QDialog {
    Q_OBJECT

public:
    // A component from make(), or the error of making one.
    using ProgramMaker = std::function<automation::Object()>;

    struct Host {
        automation::Object program; // a Mox.Program
        std::shared_ptr<const FieldLayout> layout;
        QByteArray commArea; // what the call is given
        // Takes the bytes the program returned in place of the CommArea.
        std::function<void(const QByteArray &)> keep;
        // New Mox.TestSuites, to save a call as a case; none: calls are not saved.
        ProgramMaker suites;
    };

    CallProgramDialog(Host host, QWidget *parent);
    ~CallProgramDialog() override;

    // Opens the dialog over parent, modal to it, with a new program from make; a program that
    // cannot be made is told instead, and nothing opens.
    static void open(const ProgramMaker &make, std::shared_ptr<const FieldLayout> layout,
                     const QByteArray &commArea, std::function<void(const QByteArray &)> keep,
                     QWidget *parent, ProgramMaker suites = {});

    // The field tree's role that holds whether a field changed.
    static constexpr int kChangedRole = Qt::UserRole + 1;

    void reject() override;

private:
    // The module and program remembered for the record, or the sample's for its own.
    void offerProgram();
    QFormLayout *makeForm();
    void setUpResults();
    void setUpBusyAndOutcome();
    QDialogButtonBox *makeButtons();
    void chooseModule();
    void call();
    void showResult();
    // Hands the returned bytes on and closes.
    void keep();
    // Asks for a case's name and a cases file, and adds the call that came back to it.
    void saveCase();
    void showFields(const QByteArray &returned);
    void setRunning(bool running);

    Host m_host;
    ProgramRun *m_run;
    QLineEdit *m_module;
    QLineEdit *m_name;
    QSpinBox *m_timeout;
    QProgressBar *m_busy;
    QLabel *m_outcome;
    QTreeWidget *m_fields;
    QPlainTextEdit *m_output;
    QPushButton *m_call;
    QPushButton *m_cancel;
    QPushButton *m_keep;
    QPushButton *m_discard;
    QPushButton *m_saveCase;
    QLabel *m_saved;
    QByteArray m_returned;
    QString m_ending;
    qint16 m_returnCode = 0;
};
