// SPDX-License-Identifier: MIT
#pragma once

#include "copybook/record_codec.h"

#include <QByteArray>
#include <QByteArrayView>

// A record laid out again after an edit that may change an OCCURS DEPENDING ON count: every
// occurrence that was there before keeps its bytes, at the place the new counts give it, an
// occurrence new to the record is blank with its numbers zero, and the bytes past the last
// occurrence are blank. Throws copybook::FieldError where the edited bytes give a count out of
// its table's range.
namespace record_relayout {

// before: the record as it was, whose counts say where its occurrences are; edited: the same
// bytes with the edit written in place. Returns the record at its full length, and its length
// as the new counts make it in *length.
QByteArray relaid(const copybook::RecordCodec &codec, QByteArrayView before, QByteArrayView edited,
                  char space, int *length);

} // namespace record_relayout
