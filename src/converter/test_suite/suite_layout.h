// SPDX-License-Identifier: MIT
#pragma once

#include <converter/record_plan.h>

#include <copybook/dialect.h>
#include <copybook/layout.h>

#include <QString>

#include <memory>
#include <string>

// The record that cases are laid out by, read from a copybook's text in a dialect as a program
// publishes it ("ibm codepage=037"), for a window that holds the copybook rather than a file.
namespace suite {

class SuiteLayout {
public:
    struct Source {
        QString text;
        QString fileName; // what messages name it by
        bool freeFormat = false;
        QString recordName; // empty: the copybook's first record
        QString dialect;    // empty: the mainframe's
    };

    // Throws converter::UsageFailure naming what does not read.
    explicit SuiteLayout(const Source &source);
    SuiteLayout(const SuiteLayout &) = delete;
    SuiteLayout &operator=(const SuiteLayout &) = delete;

    const converter::RecordPlan &plan() const { return *m_plan; }
    // The record's bytes before any field is given: as its VALUE clauses make it.
    const std::string &initial() const { return m_initial; }

private:
    copybook::Copybook m_book;
    copybook::Dialect m_dialect;
    std::unique_ptr<converter::RecordPlan> m_plan;
    std::string m_initial;
};

} // namespace suite
