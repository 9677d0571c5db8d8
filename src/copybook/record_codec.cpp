// SPDX-License-Identifier: MIT
#include "copybook/record_codec.h"

namespace copybook {

// Decodes and encodes the elementary fields of one record, with a codec prepared for each when the
// RecordCodec is built. The walk in forEachField finds where each occurrence lies and requires its
// bytes to be there; decode and encode then go straight to that offset without a check of their
// own here. The codec keeps a pointer to the record, so the record must outlive it.
RecordCodec::RecordCodec(const Record &record, const Dialect &dialect, const CodecOptions &options)
    : m_record(&record), m_fields(record.items.size()), m_redefining(record.items.size()),
      m_shape(record) {
    for (size_t index = 0; index < record.items.size(); ++index) {
        const Item &item = record.items[index];
        // A group keeps the default codec, so that m_fields can be indexed by item number.
        if (item.children.empty())
            m_fields[index] = FieldCodec(item, dialect, options);
        // Items come after their parents, so a parent's mark is already set.
        m_redefining[index] =
            item.redefines != kNone || (item.parent != kNone && m_redefining[size_t(item.parent)]);
    }
}

int RecordCodec::length(std::string_view bytes) const {
    if (!m_record->isVariable())
        return m_record->maxLength();
    // Walks only for the returned length; a count out of range still throws FieldError.
    return forEachField(bytes, [](const Occurrence &) {});
}

ValueKind RecordCodec::decode(const Occurrence &occurrence, std::string_view bytes,
                              std::string &out) const {
    return field(occurrence.item)
        .decode(bytes.data() + occurrence.offset, out, location(occurrence));
}

int RecordCodec::encode(const Occurrence &occurrence, std::string_view value, char *record) const {
    return field(occurrence.item).encode(value, record + occurrence.offset, location(occurrence));
}

std::vector<FieldText> fieldTexts(const RecordCodec &codec, QByteArrayView bytes) {
    std::vector<FieldText> texts;
    const std::string_view view(bytes.data(), static_cast<size_t>(bytes.size()));
    std::string value;
    // The name is built during the visit because the subscripts are valid only then.
    const auto describe = [&](const Occurrence &occurrence) {
        const Location where = codec.location(occurrence);
        return FieldText{occurrence.item,
                         where.name(),
                         occurrence.offset,
                         codec.field(occurrence.item).length(),
                         ValueKind::Null,
                         {},
                         {}};
    };
    try {
        codec.forEachField(view, [&](const Occurrence &occurrence) {
            FieldText text = describe(occurrence);
            value.clear();
            // A field that does not decode keeps the error in its own entry and the walk goes on;
            // an error of the walk itself reaches the outer catch and ends the list.
            try {
                text.kind = codec.decode(occurrence, view, value);
                text.value = QString::fromStdString(value);
            } catch (const FieldError &error) {
                text.error = error.message();
            }
            texts.push_back(std::move(text));
        });
    } catch (const FieldError &error) {
        texts.push_back(FieldText{
            kNone, error.field(), error.offset(), 0, ValueKind::Null, {}, error.message()});
    }
    return texts;
}

} // namespace copybook
