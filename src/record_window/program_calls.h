// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/field_layout.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;
class RecordDocument;

// Call Program… of a record window: the record shown is handed to the caller offered, and the
// bytes that come back, when kept, are an edit of that record like any other. The window runs
// no program itself: the action shows once a caller is offered.
class ProgramCalls : public QObject {
    Q_OBJECT

public:
    // What is handed on: the record shown, the layout that reads it, and what takes the bytes
    // the program returned when the user keeps them.
    struct Call {
        std::shared_ptr<const FieldLayout> layout;
        QByteArray record;
        std::function<void(const QByteArray &)> keep;
    };
    using Caller = std::function<void(const Call &)>;

    // window: where what is not kept is told.
    ProgramCalls(RecordDocument &document, QWidget &window);

    void addTo(QMenu *menu);
    void offer(Caller caller);
    // Calls the program on the record shown, through the caller offered.
    void call();

private:
    void updateAction();
    void keepReturned(qint64 record, const QByteArray &sent, const QByteArray &returned);

    RecordDocument &m_document;
    QWidget &m_window;
    QAction *m_action = nullptr;
    Caller m_caller;
};
