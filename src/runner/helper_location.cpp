// SPDX-License-Identifier: MIT
#include "helper_location.h"

#include "runner/program_caller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace runner {
namespace {

// Found once: Qt keeps the program's path in a cache it fills without a lock, so that
// callers made on several threads at once would race for it.
const QString &programFolder() {
    static const QString folder = QCoreApplication::applicationDirPath();
    return folder;
}

} // namespace

QString helperPath() {
    const QString forced = qEnvironmentVariable("COMMAREA_CALL_HELPER");
    if (!forced.isEmpty())
        return forced;
    const QString name = QStringLiteral("commarea-call-helper");
    const QDir here(programFolder());
    for (const QString &candidate :
         {here.filePath(name), here.filePath(QStringLiteral("../libexec/commarea-demo/") + name)}) {
        if (QFileInfo(candidate).isExecutable())
            return QDir::cleanPath(candidate);
    }
    throw CallError(QStringLiteral("the helper that runs programs, %1, is not installed beside %2")
                        .arg(name, QDir::toNativeSeparators(here.path())));
}

} // namespace runner
