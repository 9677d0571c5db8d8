// SPDX-License-Identifier: MIT
#pragma once

#include "platform/automation.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DisplayLine;
class FieldLayout;
class FieldWindow;
class QWidget;

// The CommArea line's own commands: its context menu (Copy, Save CommArea…, Open CommArea…,
// Show Fields…), its tooltip of the fields one a line, and the field window that follows the
// CommArea as it changes. Components are reached only by member name.
class CommAreaActions : public QObject {
    Q_OBJECT

public:
    // What the actions use of the window they serve.
    struct Host {
        QWidget *window = nullptr;
        DisplayLine *line = nullptr;
        // The buffer and the business object whose Copybook lays the buffer's bytes out,
        // read afresh at every use.
        std::function<automation::Object()> buffer;
        std::function<automation::Object()> businessObject;
        // Shows the buffer's bytes as a CommArea just built is shown, for bytes from a file.
        std::function<void()> showOpenedCommArea;
        // A new Mox.Program, for Call Program….
        std::function<automation::Object()> program;
        // A new Mox.TestSuite, to save a call as a case and to run cases.
        std::function<automation::Object()> suite;
    };

    // Asks for a file: the dialog's parent, its title and the path it suggests; an empty
    // result when the user cancels.
    using FileChooser =
        std::function<QString(QWidget *parent, const QString &title, const QString &suggestion)>;

    explicit CommAreaActions(Host host, QObject *parent = nullptr);
    ~CommAreaActions() override;

    // The largest CommArea a buffer holds: its length is a signed 16-bit integer.
    static constexpr int kLargestCommArea = 32767;

    // Called by the CommArea display with the bytes it now shows, or none before the first.
    void follow(std::optional<QByteArray> shown);

    void copy() const;
    void save();
    void open();
    void showFields();
    void callProgram();

    // Replaceable, so that tests choose a file without a dialog.
    FileChooser chooseFileToSave;
    FileChooser chooseFileToOpen;

    FieldWindow *fieldWindow() const { return m_fieldWindow; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showMenu(const QPoint &position);
    std::shared_ptr<const FieldLayout> layout();
    void tell(const QString &title, const QString &text) const;
    // The text box that has the focus is left as a click on a button leaves it: its
    // entry is stored or refused. False when it was refused and the focus is back in it.
    bool leaveTextBox() const;

    Host m_host;
    std::optional<QByteArray> m_shown;
    std::shared_ptr<const FieldLayout> m_layout;
    FieldWindow *m_fieldWindow = nullptr; // a window of Form1's own, hidden when closed
    QString m_lastDirectory;
};
