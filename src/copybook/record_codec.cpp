// SPDX-License-Identifier: MIT
#include "copybook/record_codec.h"

namespace copybook {

RecordCodec::RecordCodec(const Record &record, const Dialect &dialect, const CodecOptions &options)
    : m_record(&record), m_fields(record.items.size()), m_nodes(record.items.size()) {
    for (size_t index = 0; index < record.items.size(); ++index) {
        const Item &item = record.items[index];
        if (item.children.empty())
            m_fields[index] = FieldCodec(item, dialect, options);
        Node &node = m_nodes[index];
        node.offset = item.offset;
        node.length = item.length;
        node.occurrences = item.occursMax;
        node.dependingOn = item.dependingOn;
        node.redefines = item.redefines;
        node.firstChild = static_cast<int>(m_children.size());
        node.childCount = static_cast<int>(item.children.size());
        m_children.insert(m_children.end(), item.children.begin(), item.children.end());
        node.table = item.isTable();
        node.variable = false;
        // Items come after their parents, so a parent's mark is already set.
        node.redefining = item.redefines != kNone ||
                          (item.parent != kNone && m_nodes[size_t(item.parent)].redefining);
    }
    for (const Item &item : record.items)
        if (item.dependingOn != kNone)
            for (int at = item.parent; at != kNone; at = record.items[size_t(at)].parent)
                m_nodes[static_cast<size_t>(at)].variable = true;
}

int RecordCodec::length(std::string_view bytes) const {
    if (!m_nodes.front().variable)
        return m_record->maxLength();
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

void RecordCodec::cutShort(const Occurrence &occurrence, std::string_view bytes) const {
    const int end = occurrence.offset + m_nodes[size_t(occurrence.item)].length;
    const int needed = m_nodes.front().variable ? end : m_record->maxLength();
    const auto start = std::min<size_t>(size_t(occurrence.offset), bytes.size());
    throw FieldError::reading(
        location(occurrence), QByteArrayView(bytes.data() + start, qsizetype(bytes.size() - start)),
        QStringLiteral("the record has %1 of its %2 bytes").arg(bytes.size()).arg(needed));
}

int RecordCodec::count(int table, const Walk &walk) const {
    const Item &entry = m_record->items[static_cast<size_t>(table)];
    const int counter = entry.dependingOn;
    const int dimensions = m_record->dimensions(counter);
    const Occurrence occurrence{
        counter, walk.offsets[static_cast<size_t>(counter)],
        std::span<const int>(walk.subscripts.data(), size_t(std::min(dimensions, walk.depth))),
        m_nodes[static_cast<size_t>(counter)].redefining};
    if (occurrence.offset + field(counter).length() > static_cast<int>(walk.bytes.size()))
        cutShort(occurrence, walk.bytes);
    const char *bytes = walk.bytes.data() + occurrence.offset;
    const std::int64_t value = field(counter).decodeInteger(bytes, location(occurrence));
    if (value < entry.occursMin || value > entry.occursMax) {
        const Location where{*m_record, table, occurrence.offset,
                             std::span<const int>(walk.subscripts.data(), size_t(walk.depth))};
        throw FieldError::reading(location(occurrence),
                                  QByteArrayView(bytes, field(counter).length()),
                                  QStringLiteral("%1 is outside the %2 to %3 occurrences of %4")
                                      .arg(value)
                                      .arg(entry.occursMin)
                                      .arg(entry.occursMax)
                                      .arg(where.name()));
    }
    return static_cast<int>(value);
}

std::vector<FieldText> fieldTexts(const RecordCodec &codec, QByteArrayView bytes) {
    std::vector<FieldText> texts;
    const std::string_view view(bytes.data(), static_cast<size_t>(bytes.size()));
    std::string value;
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
