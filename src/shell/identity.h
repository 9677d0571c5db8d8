// SPDX-License-Identifier: MIT
#pragma once

// The program's name, version and organisation, as the command line and the desktop see
// them. Call first thing: the command line's answers use them.
void setProgramIdentity();

// The desktop entry that the window belongs to, and the window icon; call once the
// application object exists.
void setDesktopIdentity();
