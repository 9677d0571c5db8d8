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
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// Call Program…: a module and a program name (remembered), the call run in the background
// with a busy bar and Cancel, then the record that came back, its changed fields marked,
// to keep or to discard.
class CallProgramDialog : public QDialog {
    Q_OBJECT

public:
    struct Host {
        automation::Object program; // a Mox.Program
        std::shared_ptr<const FieldLayout> layout;
        QByteArray commArea; // what the call is given
        // Takes the bytes the program returned in place of the CommArea.
        std::function<void(const QByteArray &)> keep;
    };

    // A program from make(), or the error of making one.
    using ProgramMaker = std::function<automation::Object()>;

    CallProgramDialog(Host host, QWidget *parent);
    ~CallProgramDialog() override;

    // Opens the dialog over parent, modal to it, with a new program from make; a program that
    // cannot be made is told instead, and nothing opens.
    static void open(const ProgramMaker &make, std::shared_ptr<const FieldLayout> layout,
                     const QByteArray &commArea, std::function<void(const QByteArray &)> keep,
                     QWidget *parent);

    // The field tree's role that holds whether a field changed.
    static constexpr int kChangedRole = Qt::UserRole + 1;

    void reject() override;

private:
    // The module and program remembered for the record, or the sample's for its own.
    void offerProgram();
    void setUpBusyAndOutcome();
    void chooseModule();
    void call();
    void showResult();
    // Hands the returned bytes on and closes.
    void keep();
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
    QByteArray m_returned;
};
