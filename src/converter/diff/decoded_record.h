// SPDX-License-Identifier: MIT
#pragma once

#include <converter/record_plan.h>

#include <copybook/record_codec.h>

#include <QString>

#include <string_view>
#include <vector>

// One record's occurrences as decode writes them: a view of REDEFINES that does not read is
// null throughout, the views that --segment does not choose are left out. Throws DataFailure,
// led by prefix, for a record that decode refuses.
namespace diff {

std::vector<copybook::FieldText> decodedFields(const converter::RecordPlan &plan,
                                               std::string_view bytes, bool lengthGiven,
                                               const QString &prefix);

} // namespace diff
