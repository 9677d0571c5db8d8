// SPDX-License-Identifier: MIT
#include "field_changes.h"

#include <converter/text_escaping.h>

#include <QHash>

namespace call {
namespace {

// Compares a record before and after a call and writes the differing fields as one JSON line. Both
// byte sequences are decoded to lists of field texts, the old ones are looked up by name while the
// new ones are walked, and what is left over existed only before the call. Changed fields come in
// the order of the new record, followed by the ones that vanished.
void appendValue(std::string &out, const copybook::FieldText *field) {
    if (!field || !field->error.isEmpty() || field->kind == copybook::ValueKind::Null) {
        out += "null";
    } else if (field->kind == copybook::ValueKind::Number) {
        // Written without quotes, so a number's text has to be a valid JSON number as it stands.
        out += field->value.toStdString();
    } else {
        converter::appendJsonString(out, field->value.toStdString());
    }
}

// The kind counts too, so the number 1 and the text "1" differ. An absent field equals only
// another absent one.
bool sameValue(const copybook::FieldText *a, const copybook::FieldText *b) {
    if (!a || !b)
        return a == b;
    return a->kind == b->kind && a->value == b->value && a->error == b->error;
}

} // namespace

std::string changesLine(const copybook::RecordCodec &codec, QByteArrayView before,
                        QByteArrayView after) {
    const std::vector<copybook::FieldText> old = copybook::fieldTexts(codec, before);
    const std::vector<copybook::FieldText> now = copybook::fieldTexts(codec, after);
    // Holds pointers into old, which must not be changed or moved while the map is in use.
    QHash<QString, const copybook::FieldText *> oldByName;
    for (const copybook::FieldText &field : old)
        oldByName.insert(field.name, &field);
    const auto shown = [&](const copybook::FieldText &field) {
        // An entry without an item has no index to look up, so this test has to come first.
        // Fillers are left out of the line.
        return field.item == copybook::kNone ||
               !codec.record().items[std::size_t(field.item)].isFiller();
    };

    std::string line = "{";
    const auto add = [&](const QString &name, const copybook::FieldText *was,
                         const copybook::FieldText *is) {
        if (line.size() > 1)
            line += ',';
        converter::appendJsonString(line, name.toStdString());
        line += ":{\"before\":";
        appendValue(line, was);
        line += ",\"after\":";
        appendValue(line, is);
        line += '}';
    };
    for (const copybook::FieldText &field : now) {
        // Taking the entry out, even for a field that is not shown, leaves in the map just the
        // names the new record lacks.
        const copybook::FieldText *was = oldByName.take(field.name);
        if (shown(field) && !sameValue(was, &field))
            add(field.name, was, &field);
    }
    // Occurrences that a count cut away.
    for (const copybook::FieldText &field : old) {
        // Walks the list and not the map, whose order is arbitrary. If a count drops from 3 to 2,
        // the fields of occurrence 3 appear with their old value and null after.
        if (oldByName.contains(field.name) && shown(field))
            add(field.name, &field, nullptr);
    }
    // With no change the line is "{}", so each call still yields one line.
    line += "}\n";
    return line;
}

} // namespace call
