// SPDX-License-Identifier: MIT
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// --segment-field and --segment: a file of several record types, each record's type told by
// the value of one field.
namespace codec_options {

struct SegmentChoice {
    QString field;                                     // upper case; empty: none
    std::vector<std::pair<QString, QString>> segments; // a value, the name it picks
};

QList<QCommandLineOption> segmentOptions();
// The choice on a command line parsed with segmentOptions(); nullopt, with why in *error,
// for a --segment that is not VALUE=NAME or one option given without the other.
std::optional<SegmentChoice> readSegments(const QCommandLineParser &parser, QString *error);
// "H=HEADER-VIEW" as its value and its name, the name in upper case; nullopt, with why in
// *error, when it is not VALUE=NAME.
std::optional<std::pair<QString, QString>> segmentNamed(const QString &given, QString *error);

} // namespace codec_options
