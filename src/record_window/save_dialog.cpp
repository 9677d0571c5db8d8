// SPDX-License-Identifier: MIT
#include "record_window/save_dialog.h"

#include <QFileDialog>

namespace save_dialog {

// Runs a modal save dialog and returns the first path selected, which need not exist yet, or an
// empty string when the dialog is not accepted.
QString ask(QWidget *parent, const QString &title, const QString &start, const QStringList &filters,
            QString *filter) {
    QFileDialog dialog(parent, title, start);
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Reached only once accepted, so cancelling leaves the caller's filter untouched.
    if (filter)
        *filter = dialog.selectedNameFilter();
    return dialog.selectedFiles().front();
}

} // namespace save_dialog
