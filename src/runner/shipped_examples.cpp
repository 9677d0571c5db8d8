// SPDX-License-Identifier: MIT
#include "shipped_examples.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace runner {

// Tries each folder relative to the executable's directory, not the working directory, and returns
// the first cleaned path that is a regular file. Call it once the application object exists.
QString shippedExample(const QString &fileName) {
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString &folder :
         {QStringLiteral("examples"), QStringLiteral("../lib/commarea-demo/examples")}) {
        const QString candidate = QDir::cleanPath(here.filePath(folder + u'/' + fileName));
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

} // namespace runner
