// SPDX-License-Identifier: MIT
#pragma once

#include "platform/automation.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// What the window keeps from one event to the next.
struct WorkflowState {
    automation::Object objBO1;
    automation::Object objBO2;
    bool blnBO2Built = false;
    // Held as a variant so that the field itself is what the business objects receive
    // by reference; every use reads the reference from it afresh.
    QVariant objBuffer;
    QString strCommArea;
    QByteArray bytCommArea;
    qint16 intCommAreaLength = 0;
    bool blnCommAreaBuilt = false;
};
