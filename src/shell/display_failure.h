// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <mutex>

// While one is alive, Qt's failure to start a window-system plugin (no display, a display
// that cannot be reached) ends the program with one line on standard error and status 1,
// instead of Qt's advice to reinstall and an abort. The messages Qt writes meanwhile are
// held back, and written as usual once the plugin has started.
class DisplayFailureReport {
public:
    DisplayFailureReport();
    ~DisplayFailureReport();
    DisplayFailureReport(const DisplayFailureReport &) = delete;
    DisplayFailureReport &operator=(const DisplayFailureReport &) = delete;

private:
    struct HeldMessage {
        QtMsgType type;
        QByteArray file;
        int line;
        QByteArray function;
        QByteArray category;
        QString text;
    };

    static QString reason();
    static void writeHeld();
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);

    static inline QtMessageHandler s_previous = nullptr;
    // Qt's window-system thread may write a message while the application is being made.
    static inline std::mutex s_heldLock;
    static inline QList<HeldMessage> s_held;
};
