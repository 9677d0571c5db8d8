// SPDX-License-Identifier: MIT
#pragma once

#include "copybook/layout.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

struct FieldReading;

// A field's 88 levels as its value meets them: by a literal, a number or a range of either, or
// a figurative constant (SPACE, ZERO, LOW-VALUE, HIGH-VALUE, QUOTE, ALL literal).
namespace condition_names {

// A field's choices() as a list of two-string lists, for a view's editor.
constexpr int ChoicesRole = Qt::UserRole + 2;

// The field's value as a view shows it, the names of the conditions it meets beside it:
// "B  (ACCOUNT-BUSINESS, ACCOUNT-LETTER)"; its error when it does not read.
QString shown(const copybook::Item &item, const FieldReading &field);
QVariant choicesOf(const copybook::Item &item);

// The names of the conditions the field's value meets, in the copybook's order.
QStringList met(const copybook::Item &item, const FieldReading &field);

// The conditions that name one value a user could type, as (name, value) for a choice among
// them; the value as the field's editor takes it.
QList<std::pair<QString, QString>> choices(const copybook::Item &item);

} // namespace condition_names
