// SPDX-License-Identifier: MIT
#pragma once

#include <converter/record_encoder.h>
#include <converter/record_plan.h>

#include <QFile>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

// The CommAreas to call with, one at a time from a file or standard input: JSON lines
// encoded by the record's layout, or raw records of its length. Throws DataFailure for one
// that does not make a record, UsageFailure for a file that cannot be read.
namespace call {

class RecordSource {
public:
    RecordSource(const converter::RecordPlan &plan, const QString &path, bool raw);

    // The next CommArea, or nullopt at the end of the input.
    std::optional<std::string> next();
    // The number, from 1, of the record or line that next() gave last.
    std::int64_t number() const { return m_number; }
    const QString &name() const { return m_name; }

private:
    int m_length;
    bool m_raw;
    QFile m_file;
    QString m_name;
    converter::RecordEncoder m_encoder;
    std::int64_t m_number = 0;
    std::int64_t m_offset = 0;
};

} // namespace call
