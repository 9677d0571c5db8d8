#pragma once

#include "workflow/workflow_state.h"

#include "ui_form1.h"

#include <QWidget>

// The window: its fields are the workflow state, its methods the handlers of its events.
// Components are reached only through the registry, by identifier and member name.
class Form1 : public QWidget {
    Q_OBJECT

public:
    // Runs the start-up handler before the window is first shown; a component that cannot
    // be created or called raises automation::Error from here.
    explicit Form1(const automation::Registry &registry, QWidget *parent = nullptr);

    const WorkflowState &state() const { return m_state; }

private:
    void formLoad();

    void lblBO1ContentClick();
    void lblBO2ContentClick();
    void lblCommAreaContentClick();
    void cmdQuitClick();

    void txtNameLostFocus();
    void txtDOBLostFocus();
    void txtYearsLostFocus();

    void cmdBuildCommClick();
    void cmdBuildBOClick();

    void connectHandlers();
    automation::Object buffer() const;
    QString summaryLine(const automation::Object &businessObject) const;
    void refuse(TextBox *box, const QString &prompt, const QString &title);
    bool eventFilter(QObject *watched, QEvent *event) override;

    const automation::Registry &m_registry;
    Ui::Form1 m_ui;
    WorkflowState m_state;
    // Set while a refused text box takes the focus back, so that the control the focus
    // had moved to does not run its own handler as it loses the focus again.
    bool m_returningFocus = false;
};
