// SPDX-License-Identifier: MIT
#include "decoded_record.h"

#include <converter/failure.h>

#include <algorithm>

namespace diff {
namespace {

using copybook::FieldText;
using copybook::kNone;

// Marks a field to be dropped. It shares the views list with kNone and item numbers, so it must
// stay different from both.
constexpr int kLeftOut = -2;

// The view of the segment field's value, or kNone when segments choose none.
int chosenSegment(const converter::RecordPlan &plan, const std::vector<FieldText> &fields,
                  const QString &prefix) {
    const converter::Segments &segments = plan.segments();
    if (segments.base == kNone)
        return kNone;
    const auto field = std::find_if(fields.begin(), fields.end(), [&](const FieldText &text) {
        return text.item == segments.field;
    });
    // Without a readable segment field no view can be chosen, so the whole record is refused.
    if (field == fields.end() || !field->error.isEmpty())
        throw converter::DataFailure(prefix + (field == fields.end()
                                                   ? QStringLiteral("it holds no segment field")
                                                   : field->error));
    const std::string value = field->value.toStdString();
    for (const auto &[known, view] : segments.views)
        if (known == value)
            return view;
    throw converter::DataFailure(
        prefix +
        QStringLiteral("%1 is \"%2\", which no --segment names").arg(field->name, field->value));
}

// The outermost view of REDEFINES that a field is in, below the chosen segment; kNone for a
// field in none, kLeftOut for one in a segment not chosen.
int viewOf(const converter::RecordPlan &plan, int item, int segment) {
    // Climbs from the item through its parents and stops at 0 or below. With the parents 7, 4, 2,
    // 0 the chain is 7, 4, 2, and reading it backwards meets the outermost item first.
    std::vector<int> chain;
    for (int at = item; at > 0; at = plan.item(at).parent)
        chain.push_back(at);
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        const converter::PlanItem &shown = plan.plan(*at);
        if (!shown.view || shown.hidden)
            continue;
        // A view that is no segment ends the search, so views nested inside it are nulled together
        // with it.
        if (!plan.isSegment(*at))
            return *at;
        // The chosen segment is passed over and the search goes on to the views inside it; any
        // other segment drops the field.
        if (*at != segment)
            return kLeftOut;
    }
    return kNone;
}

void checkLength(const converter::RecordPlan &plan, std::string_view bytes, const QString &prefix) {
    // The layout's length is worked out from the record's own bytes. Only a surplus is refused
    // here: 90 bytes against a length of 80 throw, 70 do not.
    const int length = plan.codec().length(bytes);
    if (int(bytes.size()) > length)
        throw converter::DataFailure(prefix + QStringLiteral("the record holds %1 bytes, its "
                                                             "layout %2")
                                                  .arg(bytes.size())
                                                  .arg(length));
}

} // namespace

std::vector<FieldText> decodedFields(const converter::RecordPlan &plan, std::string_view bytes,
                                     bool lengthGiven, const QString &prefix) {
    std::vector<FieldText> fields =
        copybook::fieldTexts(plan.codec(), QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    // An error tied to no item cannot be confined to a view. This loop also has to come first, as
    // the code below uses item as an index.
    for (const FieldText &field : fields)
        if (field.item == kNone)
            throw converter::DataFailure(prefix + field.error);
    if (lengthGiven)
        checkLength(plan, bytes, prefix);
    const int segment = chosenSegment(plan, fields, prefix);
    // Two passes are needed: an error in the last field of a view also nulls the fields before it,
    // so all failed views must be known before the first field is moved out.
    std::vector<int> views(fields.size());
    std::vector<int> failedViews;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        views[i] = viewOf(plan, fields[i].item, segment);
        // Errors in hidden items and in segments not chosen do not count.
        if (fields[i].error.isEmpty() || plan.plan(fields[i].item).hidden || views[i] == kLeftOut)
            continue;
        // Outside a view there is nothing to null in the field's place, so its error refuses the
        // record.
        if (views[i] == kNone)
            throw converter::DataFailure(prefix + fields[i].error);
        failedViews.push_back(views[i]);
    }
    std::vector<FieldText> shown;
    shown.reserve(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (views[i] == kLeftOut)
            continue;
        FieldText &field = fields[i];
        // If a view holds A, which reads, and B, which does not, both become null. kNone is not
        // put into failedViews, so fields outside views keep their values.
        if (std::find(failedViews.begin(), failedViews.end(), views[i]) != failedViews.end()) {
            field.kind = copybook::ValueKind::Null;
            field.value.clear();
            field.error.clear();
        }
        shown.push_back(std::move(field));
    }
    return shown;
}

} // namespace diff
