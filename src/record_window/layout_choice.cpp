// SPDX-License-Identifier: MIT
#include "record_window/layout_choice.h"

// Resolves the names held in a LayoutChoice to copybook types, and puts them in words for the
// user. compiler() looks the dialect up, and codePageName() and dialectOf() build on it. An empty
// code page or binary size asks for the default and is no error. Nothing is cached, so a changed
// field counts from the next call.
QStringList LayoutChoice::dialectNames() {
    return copybook::compilerNames();
}

std::optional<copybook::Compiler> LayoutChoice::compiler() const {
    return copybook::compilerNamed(dialect);
}

QString LayoutChoice::codePageName() const {
    const std::optional<copybook::Compiler> chosen = compiler();
    return !codePage.isEmpty() || !chosen ? codePage
                                          : copybook::Dialect::usualCodePage(*chosen).name();
}

std::optional<copybook::Dialect> LayoutChoice::dialectOf(QString *error) const {
    // A published description is used alone: the names in the other fields are not even checked.
    if (!published.isEmpty())
        return copybook::Dialect::fromDescription(published, error);
    const std::optional<copybook::Compiler> chosen = compiler();
    if (!chosen) {
        *error = QStringLiteral("dialect '%1' is not one of %2")
                     .arg(dialect, dialectNames().join(QStringLiteral(", ")));
        return std::nullopt;
    }
    const std::optional<copybook::BinarySizes> sizes = copybook::binarySizesNamed(binarySize);
    // An empty size name passes on as no value, leaving the sizes to the dialect; a name given but
    // not known stops here.
    if (!binarySize.isEmpty() && !sizes) {
        *error = QStringLiteral("binary sizes '%1' are not one of 2-4-8, 1-2-4-8").arg(binarySize);
        return std::nullopt;
    }
    const std::optional<copybook::Dialect> result =
        copybook::Dialect::chosen(*chosen, codePage, fullBinary, sizes);
    // The compiler and the sizes have been checked by now, so a failure is put down to the code
    // page.
    if (!result) {
        *error = QStringLiteral("code page '%1' is not one of %2")
                     .arg(codePage, copybook::CodePage::names().join(QStringLiteral(", ")));
    }
    return result;
}

QString LayoutChoice::describe() const {
    if (!published.isEmpty())
        return published;
    return QStringLiteral("code page %1, %2 dialect%3%4")
        .arg(codePageName(),
             compiler() == copybook::Compiler::GnuCobol ? QStringLiteral("GnuCOBOL")
                                                        : QStringLiteral("IBM"),
             fullBinary ? QStringLiteral(", full binary") : QString(),
             binarySize.isEmpty() ? QString() : QStringLiteral(", binary sizes ") + binarySize);
}
