// SPDX-License-Identifier: MIT
#pragma once

// The panes of a record window follow one another: a cell chosen in the table makes its
// field the tree's current row and its bytes the hex view's. Each item view then reports the
// focus on its new current item whether or not it has the focus, and a screen reader speaks
// that pane in place of the one the user is moving in. From the first call on, such reports
// from an item view of a record window that lacks the focus are dropped; the pane that has
// the focus reports as ever, and so does everything else.
namespace focus_reports {

void keepToTheFocusedPane();

} // namespace focus_reports
