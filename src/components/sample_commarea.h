// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The record that a sample business object carries.
struct SampleRecord {
    QString name;
    QDateTime dateOfBirth;
    qint16 yearsService = 0;

    friend bool operator==(const SampleRecord &, const SampleRecord &) = default;
};

// The shipped copybook that lays the CommArea out, as the program holds it.
QString sampleCopybook();
// The dialect the CommArea is written in, as copybook::Dialect::fromDescription reads it.
QString sampleDialect();

// The 37 bytes of the record's CommArea. A name is cut to its first 30 characters, a
// character outside code page 037 becomes "?", and a time of day is dropped. A date that is
// not valid, or whose year is outside 0-9999, raises automation::Error naming the field.
QByteArray encodeSampleCommArea(const SampleRecord &record);

// The record a CommArea carries; bytes past the record are ignored. A CommArea that is
// too short or holds a field that is not valid raises automation::Error naming the field,
// its offset and its bytes.
SampleRecord decodeSampleCommArea(const QByteArray &commArea);
