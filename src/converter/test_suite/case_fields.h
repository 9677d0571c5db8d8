// SPDX-License-Identifier: MIT
#pragma once

#include <converter/record_plan.h>

#include <QHash>
#include <QString>

#include <vector>

// The fields of a record by their paths as decode writes them: "GROUP.TABLE(2).FIELD", the
// groups of FILLER that decode leaves out left out of the path too.
namespace suite {

// The path that decode gives the occurrence that Location::name() names.
QString decodedPath(const QString &locationName);

struct FieldPlace {
    int item;
    int offset; // with every table at its largest
    std::vector<int> subscripts;
};

// Every named elementary occurrence of the record, every table at its largest.
QHash<QString, FieldPlace> fieldPlaces(const converter::RecordPlan &plan);

} // namespace suite
