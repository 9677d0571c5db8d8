// SPDX-License-Identifier: MIT
#pragma once

#include "copybook/dialect.h"
#include "copybook/layout.h"

#include <QByteArray>
#include <QString>

#include <exception>

// Reads COBOL copybooks into record layouts, as GnuCOBOL reads them with its defaults.
namespace copybook {

enum class SourceFormat {
    Fixed, // columns 1-6 a sequence area, 7 the indicator, 8-72 the code
    Free,  // the whole line is code; "*>" starts a comment
};

struct ReadOptions {
    // The format the text starts in; ">>SOURCE FORMAT IS FREE" (or FIXED) in the text switches.
    SourceFormat format = SourceFormat::Fixed;
    // The binary sizes of the compiler that lays out the records.
    Dialect dialect;
};

// A copybook that cannot be read: where, from 1, and what was expected there.
class CopybookError : public std::exception {
public:
    CopybookError(QString fileName, int line, int column, QString message);

    const QString &fileName() const { return m_fileName; }
    int line() const { return m_line; }     // 0 when the error is not at a place in the text
    int column() const { return m_column; } // 0 when the error is not at a place in the text
    const QString &message() const { return m_message; }
    // "sample.cpy:4:42: expected a PICTURE string after PIC"
    QString text() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_fileName;
    int m_line;
    int m_column;
    QString m_message;
    QByteArray m_what;
};

// The records of a copybook's text; fileName names it in errors, and names the record of a
// copybook with no 01 level. Throws CopybookError.
Copybook read(const QString &text, const QString &fileName, const ReadOptions &options = {});

// The same for a file, read as UTF-8; a file that cannot be read is a CopybookError at line 0.
Copybook readFile(const QString &path, const ReadOptions &options = {});

} // namespace copybook
