// SPDX-License-Identifier: MIT
#include "workflow/busy_bar.h"

#include <QProgressBar>

// Makes the bar an endless animation without text, by a range of 0 to 0, and hides it.
void makeBusyBar(QProgressBar *bar) {
    bar->setObjectName(QStringLiteral("busy"));
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    QSizePolicy policy = bar->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(policy);
    bar->hide();
}
