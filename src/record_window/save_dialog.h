// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Asks for a file to write: Qt's own dialog on every desktop, so that a path typed in it and
// Enter choose the file as surely as browsing does. Empty when the user cancels; *filter,
// when given, gets the file type chosen among filters.
namespace save_dialog {

QString ask(QWidget *parent, const QString &title, const QString &start,
            const QStringList &filters = {}, QString *filter = nullptr);

} // namespace save_dialog
