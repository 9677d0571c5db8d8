// SPDX-License-Identifier: MIT
#pragma once

#include "copybook/layout.h"

#include <QString>
#include <QStringView>

// What a PICTURE character-string says of an item.
namespace copybook::detail {

// Limits as GnuCOBOL keeps them by default.
inline constexpr int kMaxPictureLength = 255;
inline constexpr int kMaxNumericDigits = 38;
// The largest record, and so the largest item or repeat count.
inline constexpr int kMaxRecordLength = 16 * 1024 * 1024;

struct Picture {
    Category category = Category::Alphanumeric;
    int length = 0;           // bytes as DISPLAY, without a separate sign; N, G: characters
    int digits = 0;           // numeric: 9 and P positions
    int scalingPositions = 0; // numeric: P positions
    int scale = 0;            // numeric: the value is the stored digits times 10^-scale
    bool isSigned = false;    // an S
};

// A fault in a picture string, at index in it.
struct PictureError {
    qsizetype index;
    QString message;
};

// Throws PictureError.
Picture analyzePicture(QStringView text);

} // namespace copybook::detail
