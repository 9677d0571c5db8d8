// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// What the message line asks of the user in each of the window's two ready states.
inline const QString kPromptReadyForCommArea =
    QStringLiteral("Enter details, and click 'Build CommArea'");
inline const QString kPromptReadyForObject2 =
    QStringLiteral("Click 'Build Business Object' to build a business object from the CommArea");
