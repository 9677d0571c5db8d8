#pragma once

#include "platform/automation.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// A flag is a signed 16-bit value; it counts as set only when it equals kTrue.
inline constexpr qint16 kTrue = -1;
inline constexpr qint16 kFalse = 0;

// What the window keeps from one event to the next.
struct WorkflowState {
    automation::Object objBO1;
    automation::Object objBO2;
    qint16 blnBO2Built = kFalse;
    // Held as a variant so that the field itself is what the business objects receive
    // by reference; every use reads the reference from it afresh.
    QVariant objBuffer;
    QString strCommArea;
    QByteArray bytCommArea;
    qint16 intCommAreaLength = 0;
    qint16 blnCommAreaBuilt = kFalse;
};
