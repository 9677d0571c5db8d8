// SPDX-License-Identifier: MIT
#pragma once

#include "platform/automation.h"
#include "workflow/program_choice.h"

#include <QByteArray>
#include <QDialog>

#include <memory>

class FieldLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// Save as Test Case…: a case's name and a cases file (the last one used for the record), and
// the call that came back added to it as a case that `commarea test` runs again. What keeps
// it from being saved is told here, and the dialog stays.
class SaveCaseDialog : public QDialog {
    Q_OBJECT

public:
    struct Host {
        automation::Object suite; // a Mox.TestSuite
        std::shared_ptr<const FieldLayout> layout;
        ProgramChoice program;
        QByteArray sent;
        QByteArray returned;
        QString ending; // as Mox.Program's Ending names it
        qint16 returnCode = 0;
    };

    SaveCaseDialog(Host host, QWidget *parent);

signals:
    // The case is saved: where, what to know of it, and how to run it.
    void saved(const QString &told);

private:
    void chooseFile();
    void save();

    Host m_host;
    QLineEdit *m_name;
    QLineEdit *m_file;
    QLabel *m_problem;
    QPushButton *m_save;
};
