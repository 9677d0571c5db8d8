// SPDX-License-Identifier: MIT
#pragma once

#include <copybook/record_codec.h>

#include <QByteArrayView>

#include <string>

// What a call changed: a JSON object of each field whose value differs after the call,
// keyed by its path ("GROUP.TABLE(2).FIELD"), with its value before and after. A value that
// does not read is null.
namespace call {

std::string changesLine(const copybook::RecordCodec &codec, QByteArrayView before,
                        QByteArrayView after);

} // namespace call
