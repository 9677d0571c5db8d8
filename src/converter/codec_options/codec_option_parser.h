// SPDX-License-Identifier: MIT
#pragma once

#include "codec_options/codec_settings.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>

#include <optional>
#include <utility>
#include <vector>

namespace codec_options {

// The codec options a program takes: their names and help, and the settings they give.
class CodecOptionParser {
public:
    enum Option : unsigned {
        CodePage = 1u << 0,
        Dialect = 1u << 1,
        BinarySize = 1u << 2,
        BinaryRange = 1u << 3,
        Record = 1u << 4,
        FreeFormat = 1u << 5,
        Records = 1u << 6,
        KeepBlanks = 1u << 7,
        BinaryOrder = 1u << 8,
        LengthField = 1u << 9,   // --record-length-field
        LengthAdjust = 1u << 10, // --record-length-adjust
        BlockSize = 1u << 11,
        Spanned = 1u << 12, // --records takes vbs too
    };
    // What lays a copybook's record out, and the byte order its binary items are read in.
    static constexpr unsigned kLayout =
        CodePage | Dialect | BinarySize | BinaryRange | Record | FreeFormat | BinaryOrder;
    // What reads and writes records too.
    static constexpr unsigned kAll =
        kLayout | Records | KeepBlanks | LengthField | LengthAdjust | BlockSize | Spanned;

    // The options given as Option bits, with the settings that hold when one is not given.
    explicit CodecOptionParser(unsigned options, const CodecSettings &defaults = {});
    // A further name for an option, as a program first named it.
    void addAlias(Option option, const QString &name);

    QList<QCommandLineOption> options() const;
    // The settings of a command line parsed with options(); nullopt, with why in *error, for
    // a value that is not one of those the option takes.
    std::optional<CodecSettings> read(const QCommandLineParser &parser, QString *error) const;

private:
    bool has(Option option) const { return (m_options & option) != 0; }
    // --record-length-field, --record-length-adjust and --block-size into settings; false,
    // with why in *error, for a value out of range or one that goes with no framing given.
    bool readFraming(const QCommandLineParser &parser, CodecSettings &settings,
                     QString *error) const;

    unsigned m_options;
    CodecSettings m_defaults;
    std::vector<std::pair<Option, QString>> m_aliases;
};

// "ibm", "1-2-4-8", "little": the word that --dialect, --binary-size or --binary-order takes
// for it.
QString compilerName(copybook::Compiler compiler);
QString binarySizesName(copybook::BinarySizes sizes);
QString byteOrderName(copybook::ByteOrder order);

} // namespace codec_options
