// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

// Records and blocks led by descriptor words, for files of the tests' own.
namespace descriptor_words {

// A record descriptor word, or a block's: the length, the word's four bytes included, and
// a last byte that a sound word holds zero.
inline QByteArray word(int length, int tail = 0) {
    QByteArray bytes(4, '\0');
    bytes[0] = char(length >> 8);
    bytes[1] = char(length & 0xFF);
    bytes[3] = char(tail);
    return bytes;
}

inline QByteArray rdw(const QByteArray &record) {
    return word(int(record.size()) + 4) + record;
}

// A segment of a spanned record: code 0 whole, 1 first, 2 last, 3 middle.
inline QByteArray segment(const QByteArray &data, int code, int tail = 0) {
    QByteArray bytes = word(int(data.size()) + 4, tail) + data;
    bytes[2] = char(code);
    return bytes;
}

inline QByteArray block(const QByteArray &records) {
    return word(int(records.size()) + 4) + records;
}

} // namespace descriptor_words
