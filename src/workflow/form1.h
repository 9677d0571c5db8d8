// SPDX-License-Identifier: MIT
#pragma once

#include "workflow/workflow_state.h"

#include "ui_form1.h"

#include <QWidget>

class CommAreaActions;
class RefusalBox;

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
    // The window's Load event: creates the components and fills the window.
    void formLoad(const automation::Registry &registry);

    // The three display routines, each also the Click handler of its line. The object-1
    // display also brings the buttons and the prompt back to ready for a CommArea.
    void lblBO1ContentClick();
    void lblBO2ContentClick();
    void lblCommAreaContentClick();
    void cmdQuitClick();

    // Each stores its box's entry in object 1, or refuses it and takes the focus back.
    void txtNameLostFocus();
    void txtDOBLostFocus();
    void txtYearsLostFocus();

    void cmdBuildCommClick();
    void cmdBuildBOClick();
    // Build CommArea's display steps, on what the buffer holds: the hex line, and ready for
    // object 2 with the focus on "Build Business Object". Also for a CommArea opened from a
    // file, which is marked as such.
    void showBufferCommArea();
    void showOpenedCommArea();
    QByteArray shownCommArea() const;

    void connectHandlers();
    automation::Object buffer() const;
    // Shows the object's name, date of birth and years of service on the line, in that order.
    void showSummary(DisplayLine *line, const automation::Object &businessObject) const;
    void refuse(TextBox *box, const QString &prompt, const QString &title);

    Ui::Form1 m_ui;
    WorkflowState m_state;
    CommAreaActions *m_commAreaActions = nullptr;
    // The buffer holds bytes opened from a file rather than a CommArea built by object 1.
    bool m_commAreaFromFile = false;
    RefusalBox *m_refusalBox;
    // Whether the box being left lost the focus to a mouse press still being delivered.
    bool m_leftByPress = false;
};
