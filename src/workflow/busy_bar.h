// SPDX-License-Identifier: MIT
#pragma once

class QProgressBar;

// A bar that moves while work runs in the background, hidden until then. It keeps its room
// when hidden, so that nothing in its dialog moves under the pointer on its way to Cancel.
void makeBusyBar(QProgressBar *bar);
