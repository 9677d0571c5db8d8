// SPDX-License-Identifier: MIT
#pragma once

#include "copybook/field_codec.h"
#include "copybook/reader.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the window is asked to read a copybook with: its source format, which 01 record, and
// the code page and dialect of the records, with the same names the converter takes.
struct LayoutChoice {
    copybook::SourceFormat format = copybook::SourceFormat::Fixed;
    QString record;   // empty: the copybook's first record
    QString codePage; // empty: the one the dialect's compiler runs with unless told
    QString dialect = QStringLiteral("ibm");
    // COMP, COMP-4 and BINARY hold their whole binary range rather than their picture's
    // digits, as a compiler writes them with binary truncation off.
    bool fullBinary = false;
    // "2-4-8" or "1-2-4-8" bytes for binary items by their digits; empty: the dialect's own.
    QString binarySize;
    // A dialect as a program publishes it for the records it writes ("ibm binary=full");
    // when given, it stands for the code page, dialect and binary range above.
    QString published;

    // "ibm", "gnucobol": the converter's --dialect names.
    static QStringList dialectNames();
    // The compiler that the dialect names, if it is one of dialectNames().
    std::optional<copybook::Compiler> compiler() const;
    // The code page chosen, or the compiler's own when none is.
    QString codePageName() const;
    // The dialect of these names; empty when one is not known, with why in *error.
    std::optional<copybook::Dialect> dialectOf(QString *error) const;
    // "037, IBM dialect"
    QString describe() const;
};
