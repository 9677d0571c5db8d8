// SPDX-License-Identifier: MIT
#pragma once

#include <copybook/dialect.h>

#include <QString>

#include <optional>

// How a user asks for records to be laid out, framed and coded.
namespace codec_options {

enum class Framing { Fixed, Rdw, Vb, Vbs };

struct CodecSettings {
    QString codePage; // empty: the dialect's own, 037 for ibm and latin1 for gnucobol
    copybook::Compiler compiler = copybook::Compiler::Ibm;
    std::optional<copybook::BinarySizes> binarySizes; // none: the compiler's own
    // COMP, COMP-4 and BINARY hold their whole binary range, as a compiler writes them with
    // binary truncation off, rather than only their picture's digits.
    bool fullBinary = false;
    // Every binary item in this byte order; none: the compiler's own.
    std::optional<copybook::ByteOrder> binaryOrder;
    QString recordName; // upper case; empty: the program's own rule
    Framing framing = Framing::Fixed;
    // Records of no descriptor word, each as long as this field's value plus lengthAdjust.
    QString lengthField; // upper case
    int lengthAdjust = 0;
    int blockSize = 32760; // the largest block encode writes for vb and vbs
    bool keepBlanks = false;
    bool freeFormat = false;
};

} // namespace codec_options
