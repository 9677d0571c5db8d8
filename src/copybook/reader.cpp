// SPDX-License-Identifier: MIT
#include "copybook/reader.h"

#include "copybook/record_parser.h"
#include "copybook/source_code.h"
#include "copybook/tokenizer.h"

#include <QFile>
#include <QFileInfo>

namespace copybook {

// Runs a copybook from text to records: the source is prepared for its format, tokenized and
// parsed, and the records come back with the text and the warnings gathered on the way. readFile
// only loads the text and then goes through read. CopybookError formats its full text once, when
// it is built, so what() can hand out a pointer into the exception itself.
CopybookError::CopybookError(QString fileName, int line, int column, QString message)
    : m_fileName(std::move(fileName)), m_line(line), m_column(column),
      m_message(std::move(message)), m_what(text().toUtf8()) {}

// The constructor calls this to fill m_what, so the members read here must be declared before
// m_what.
QString CopybookError::text() const {
    if (m_line == 0)
        return QStringLiteral("%1: %2").arg(m_fileName, m_message);
    return QStringLiteral("%1:%2:%3: %4").arg(m_fileName).arg(m_line).arg(m_column).arg(m_message);
}

Copybook read(const QString &text, const QString &fileName, const ReadOptions &options) {
    const detail::SourceCode source = detail::prepareSource(text, fileName, options.format);
    detail::Tokenizer tokens(source, fileName);
    // The items of a copybook with no 01 form one record named after the file: "SAMPLE" for
    // sample.cpy.
    const QString recordName = QFileInfo(fileName).completeBaseName().toUpper();
    Copybook copybook;
    copybook.fileName = fileName;
    copybook.text = text;
    // Warnings are collected in copybook.warnings while the records are parsed; they do not stop
    // the read.
    copybook.records =
        detail::parseRecords(tokens, fileName, recordName, options.dialect, copybook.warnings);
    return copybook;
}

Copybook readFile(const QString &path, const ReadOptions &options) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CopybookError(path, 0, 0,
                            QStringLiteral("cannot be read: %1").arg(file.errorString()));
    return read(QString::fromUtf8(file.readAll()), path, options);
}

} // namespace copybook
