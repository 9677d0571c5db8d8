// SPDX-License-Identifier: MIT
#pragma once

#include <QCommandLineParser>
#include <QString>

#include <optional>
#include <span>

// The options that take one of a few words, each word naming a value.
namespace codec_options {

struct NamedValue {
    const char *name;
    int value;
};

// The value that `given` names, whatever its case; nullopt with "--option: 'given' is not
// one of a, b" in *error.
std::optional<int> valueNamed(const QString &option, const QString &given,
                              std::span<const NamedValue> names, QString *error);
// The word that names the value.
QString nameOf(std::span<const NamedValue> names, int value);

// Sets `into` from the option when it is given; false, with why in *error, for a word
// that is not one of the names.
template <typename Value>
bool readNamed(const QCommandLineParser &parser, const QString &option,
               std::span<const NamedValue> names, Value &into, QString *error) {
    if (!parser.isSet(option))
        return true;
    const std::optional<int> value = valueNamed(option, parser.value(option), names, error);
    if (value)
        into = static_cast<Value>(*value);
    return value.has_value();
}

} // namespace codec_options
