// SPDX-License-Identifier: MIT
#include "suite_layout.h"

#include <converter/failure.h>

#include <copybook/initial_record.h>
#include <copybook/reader.h>

namespace suite {

// Reads the copybook and prepares the record in the constructor, each step resting on the one
// before: the dialect, the copybook read in it, the record chosen from it, then the plan and the
// initial bytes. The errors caught on the way become UsageFailure, so a layout that exists has
// both its plan and its initial bytes.
SuiteLayout::SuiteLayout(const Source &source) {
    QString why;
    // The default dialect always has a value, so why is used only when a description was given and
    // did not read.
    const std::optional<copybook::Dialect> dialect =
        source.dialect.isEmpty() ? copybook::Dialect::ibm()
                                 : copybook::Dialect::fromDescription(source.dialect, &why);
    if (!dialect)
        throw converter::UsageFailure(QStringLiteral("%1: %2").arg(source.fileName, why));
    m_dialect = *dialect;
    copybook::ReadOptions options;
    options.dialect = m_dialect;
    options.format =
        source.freeFormat ? copybook::SourceFormat::Free : copybook::SourceFormat::Fixed;
    try {
        m_book = copybook::read(source.text, source.fileName, options);
    } catch (const copybook::CopybookError &error) {
        throw converter::UsageFailure(error.text());
    }
    const copybook::Record *record = nullptr;
    // front() may not be called on an empty list, so a copybook without records leaves the pointer
    // null and ends in the message below.
    if (!m_book.records.empty())
        record = source.recordName.isEmpty() ? &m_book.records.front()
                                             : m_book.record(source.recordName);
    if (!record)
        throw converter::UsageFailure(
            QStringLiteral("%1 holds no record %2").arg(source.fileName, source.recordName));
    if (record->maxLength() <= 0)
        throw converter::UsageFailure(QStringLiteral("%1: the record %2 holds no bytes")
                                          .arg(source.fileName, record->name()));
    m_plan = std::make_unique<converter::RecordPlan>(*record, m_dialect, copybook::CodecOptions());
    try {
        m_initial = copybook::initialRecord(*record, m_dialect);
    } catch (const copybook::FieldError &error) {
        throw converter::UsageFailure(
            QStringLiteral("%1: %2").arg(source.fileName, error.message()));
    }
}

} // namespace suite
