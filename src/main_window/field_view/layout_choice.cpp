// SPDX-License-Identifier: MIT
#include "field_view/layout_choice.h"

namespace {

const QString kIbm = QStringLiteral("ibm");
const QString kGnuCobol = QStringLiteral("gnucobol");

} // namespace

QStringList LayoutChoice::dialectNames() {
    return {kIbm, kGnuCobol};
}

std::optional<copybook::Dialect> LayoutChoice::dialectOf(QString *error) const {
    if (!published.isEmpty())
        return copybook::Dialect::fromDescription(published, error);
    const copybook::CodePage *page = copybook::CodePage::find(codePage);
    if (!page) {
        *error = QStringLiteral("code page '%1' is not one of %2")
                     .arg(codePage, copybook::CodePage::names().join(QStringLiteral(", ")));
        return std::nullopt;
    }
    const QString name = dialect.toLower();
    if (name == kIbm || name == kGnuCobol) {
        copybook::Dialect chosen =
            name == kIbm ? copybook::Dialect::ibm(*page) : copybook::Dialect::gnucobol(*page);
        chosen.binaryLimitedToPicture = !fullBinary;
        return chosen;
    }
    *error = QStringLiteral("dialect '%1' is not one of %2")
                 .arg(dialect, dialectNames().join(QStringLiteral(", ")));
    return std::nullopt;
}

QString LayoutChoice::describe() const {
    if (!published.isEmpty())
        return published;
    return QStringLiteral("code page %1, %2 dialect%3")
        .arg(codePage,
             dialect.toLower() == kGnuCobol ? QStringLiteral("GnuCOBOL") : QStringLiteral("IBM"),
             fullBinary ? QStringLiteral(", full binary") : QString());
}
