// SPDX-License-Identifier: MIT
#include "named_values.h"

#include <QStringList>

namespace codec_options {

// Looks words and values up in a small table, in either direction. valueNamed ignores case and
// gathers the words it passes, so that a miss can list them all in the error. nameOf takes the
// first entry with the value and gives an empty string when there is none.
std::optional<int> valueNamed(const QString &option, const QString &given,
                              std::span<const NamedValue> names, QString *error) {
    QStringList words;
    for (const NamedValue &named : names) {
        if (given.compare(QLatin1StringView(named.name), Qt::CaseInsensitive) == 0)
            return named.value;
        words << QString::fromLatin1(named.name);
    }
    *error = QStringLiteral("--%1: '%2' is not one of %3")
                 .arg(option, given, words.join(QStringLiteral(", ")));
    return std::nullopt;
}

QString nameOf(std::span<const NamedValue> names, int value) {
    for (const NamedValue &named : names)
        if (named.value == value)
            return QString::fromLatin1(named.name);
    return {};
}

} // namespace codec_options
