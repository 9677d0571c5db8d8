// SPDX-License-Identifier: MIT
#include "record_window/file_problem.h"

#include <QFile>
#include <QFileInfo>

// Tests the path in steps, the plainest reason first: missing, then a folder, then a trial open
// whose failure supplies the system's wording. The trial handle closes on return.
QString unreadableFile(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("%1: no such file").arg(path);
    if (info.isDir())
        return QStringLiteral("%1: a folder, not a file").arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: cannot read: %2").arg(path, file.errorString());
    return {};
}
