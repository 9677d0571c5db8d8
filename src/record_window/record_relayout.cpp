// SPDX-License-Identifier: MIT
#include "record_window/record_relayout.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace record_relayout {
namespace {

using Key = std::pair<int, std::vector<int>>; // an item and its subscripts

Key keyOf(const copybook::Occurrence &occurrence) {
    return {occurrence.item,
            std::vector<int>(occurrence.subscripts.begin(), occurrence.subscripts.end())};
}

// The bytes at the record's full length: blank where the record ends first.
std::string padded(QByteArrayView bytes, std::size_t length, char space) {
    std::string out(std::max(length, std::size_t(bytes.size())), space);
    std::memcpy(out.data(), bytes.data(), std::size_t(bytes.size()));
    return out;
}

} // namespace

QByteArray relaid(const copybook::RecordCodec &codec, QByteArrayView before, QByteArrayView edited,
                  char space, int *length) {
    const std::size_t full = std::size_t(codec.record().maxLength());
    const std::string old = padded(before, full, space);
    const std::string source = padded(edited, full, space);
    std::map<Key, int> placed;
    const auto place = [&](const std::string &bytes) {
        placed.clear();
        codec.forEachField(bytes, [&](const copybook::Occurrence &occurrence) {
            placed.emplace(keyOf(occurrence), occurrence.offset);
        });
    };
    try {
        place(old);
    } catch (const copybook::FieldError &) {
        // Counts that did not read before the edit place nothing: the edited bytes stay where
        // they are, as an edit that mends a count wants them.
        place(source);
    }
    // The walk reads each count from the new bytes as it reaches the table, after the count's
    // own bytes have been copied there.
    std::string laid(full, space);
    *length = codec.forEachField(laid, [&](const copybook::Occurrence &occurrence) {
        const int size = codec.record().items[std::size_t(occurrence.item)].length;
        const auto found = placed.find(keyOf(occurrence));
        if (found != placed.end()) {
            std::memcpy(laid.data() + occurrence.offset, source.data() + found->second,
                        std::size_t(size));
            return;
        }
        const copybook::FieldCodec &field = codec.field(occurrence.item);
        if (field.isNumeric() && !occurrence.redefining) {
            try {
                field.encode("0", laid.data() + occurrence.offset, codec.location(occurrence));
            } catch (const copybook::FieldError &) {
                // A number its encoder refuses stays blank, and says why it does not read.
            }
        }
    });
    return QByteArray(laid.data(), qsizetype(laid.size()));
}

} // namespace record_relayout
