// SPDX-License-Identifier: MIT
#include "codec_options/segment_options.h"

namespace codec_options {

// Offers the two options that choose a view by a field's value, and reads them back as a
// SegmentChoice. readSegments passes each --segment through segmentNamed, keeps the pairs in the
// order given and stops at the first bad one.
QList<QCommandLineOption> segmentOptions() {
    return {QCommandLineOption(
                QStringLiteral("segment-field"),
                QStringLiteral("The field whose value picks each record's view of REDEFINES."),
                QStringLiteral("NAME")),
            QCommandLineOption(QStringLiteral("segment"),
                               QStringLiteral("A record whose segment field is VALUE holds the "
                                              "view, or is the 01 record, NAME (repeatable)."),
                               QStringLiteral("VALUE=NAME"))};
}

std::optional<std::pair<QString, QString>> segmentNamed(const QString &given, QString *error) {
    const qsizetype equals = given.indexOf(u'=');
    // The split is at the first equals sign, so 01=cust gives 01 and CUST. Nothing after the sign
    // is refused, but an empty value before it is allowed.
    if (equals < 0 || given.size() == equals + 1) {
        *error = QStringLiteral("'%1' is not VALUE=NAME").arg(given);
        return std::nullopt;
    }
    return std::pair(given.left(equals), given.mid(equals + 1).toUpper());
}

std::optional<SegmentChoice> readSegments(const QCommandLineParser &parser, QString *error) {
    SegmentChoice choice;
    choice.field = parser.value(QStringLiteral("segment-field")).toUpper();
    for (const QString &given : parser.values(QStringLiteral("segment"))) {
        const auto segment = segmentNamed(given, error);
        if (!segment) {
            *error = QStringLiteral("--segment: ") + *error;
            return std::nullopt;
        }
        choice.segments.push_back(*segment);
    }
    // The two sides differ exactly when one option was given without the other; giving neither
    // passes and returns an empty choice.
    if (choice.field.isEmpty() != choice.segments.empty()) {
        *error = QStringLiteral("--segment-field and --segment go together");
        return std::nullopt;
    }
    return choice;
}

} // namespace codec_options
