// SPDX-License-Identifier: MIT
#include "codec_option_parser.h"

#include "codec_options/named_values.h"

#include <iterator>
#include <span>

namespace codec_options {
namespace {

using Option = CodecOptionParser::Option;

// Describes the codec options in one table and uses it both to offer them and to read them.
// options() turns the rows whose bits are set into Qt options, which the program must add to its
// parser before read() is called. read() starts from the defaults and replaces what the command
// line gives: words go through readNamed and the tables below, then readFraming handles the length
// field and the numbers. The functions at the end use the same tables to turn a value back into
// its word.
struct Definition {
    Option option;
    const char *name;
    const char *valueName; // nullptr: a flag
    const char *description;
};

// Spanned has no row, as it only widens what --records takes. Every other Option bit needs one,
// because nameOf finds the name to look up here. The %1 and %2 of the dialect text are filled in
// by options().
constexpr Definition kDefinitions[] = {
    {Option::CodePage, "codepage", "NAME",
     "The records' code page: 037 (the default for ibm), 273, ..., 1141, latin1 (the default "
     "for gnucobol), ascii; commarea codepages lists them."},
    {Option::Dialect, "dialect", "NAME", "%1 (the default) or %2."},
    {Option::BinarySize, "binary-size", "SIZES",
     "The bytes of binary items by their digits: 2-4-8 (the default for ibm) or 1-2-4-8 (the "
     "default for gnucobol)."},
    {Option::BinaryRange, "binary", "RANGE",
     "COMP and BINARY hold their picture's digits (picture, the default) or their whole "
     "binary range (full)."},
    {Option::BinaryOrder, "binary-order", "ORDER",
     "Every binary item big-endian (big) or little-endian (little), as a file from a compiler "
     "that writes them so (default: the dialect's own)."},
    {Option::Record, "record", "NAME", "Which 01 record of the copybook."},
    {Option::FreeFormat, "free", nullptr, "The copybook is in free format."},
    {Option::Records, "records", "FRAMING", "fixed (the default), rdw, or vb (blocks of them)."},
    {Option::KeepBlanks, "keep-blanks", nullptr, "Text keeps its trailing blanks."},
    {Option::LengthField, "record-length-field", "NAME",
     "Records of no descriptor word, each as many bytes as this numeric field of it says; "
     "encode checks the field against the record's length."},
    {Option::LengthAdjust, "record-length-adjust", "N",
     "What to add to the length field's value for the record's length (default 0)."},
    {Option::BlockSize, "block-size", "N",
     "The largest block encode writes for vb and vbs, from 9 to 32760 (the default)."},
};

constexpr char kSpannedRecords[] =
    "fixed (the default), rdw, vb (blocks of them), or vbs (records spanned over segments of "
    "blocks).";

constexpr NamedValue kCompilers[] = {{"ibm", int(copybook::Compiler::Ibm)},
                                     {"gnucobol", int(copybook::Compiler::GnuCobol)}};
constexpr NamedValue kBinarySizes[] = {{"2-4-8", int(copybook::BinarySizes::TwoFourEight)},
                                       {"1-2-4-8", int(copybook::BinarySizes::OneTwoFourEight)}};
// The values are ints for the table's sake; readNamed casts them back to the bool of fullBinary.
constexpr NamedValue kBinaryRanges[] = {{"picture", int(false)}, {"full", int(true)}};
constexpr NamedValue kByteOrders[] = {{"big", int(copybook::ByteOrder::BigEndian)},
                                      {"little", int(copybook::ByteOrder::LittleEndian)}};
constexpr NamedValue kFramings[] = {{"fixed", int(Framing::Fixed)},
                                    {"rdw", int(Framing::Rdw)},
                                    {"vb", int(Framing::Vb)},
                                    {"vbs", int(Framing::Vbs)}};
// Counts the framings offered without Spanned, taken from the front of kFramings, so vbs has to
// stay behind the other three.
constexpr std::size_t kUnspannedFramings = 3;

// A whole number from low to high, or nullopt.
std::optional<int> numberIn(const QString &given, int low, int high) {
    // toInt clears ok for empty text, stray letters or a number too large for an int, so none of
    // these passes as 0.
    bool ok = false;
    const int value = given.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

QString nameOf(Option option) {
    for (const Definition &definition : kDefinitions)
        if (definition.option == option)
            return QString::fromLatin1(definition.name);
    return {};
}

} // namespace

CodecOptionParser::CodecOptionParser(unsigned options, const CodecSettings &defaults)
    : m_options(options), m_defaults(defaults) {}

void CodecOptionParser::addAlias(Option option, const QString &name) {
    m_aliases.emplace_back(option, name);
}

QList<QCommandLineOption> CodecOptionParser::options() const {
    QList<QCommandLineOption> options;
    for (const Definition &definition : kDefinitions) {
        if (!has(definition.option))
            continue;
        QStringList names{QString::fromLatin1(definition.name)};
        // An alias becomes one more name of the same Qt option, so read() finds it when it asks
        // for the main name.
        for (const auto &[option, alias] : m_aliases)
            if (option == definition.option)
                names << alias;
        QString description = QString::fromLatin1(
            definition.option == Option::Records && has(Option::Spanned) ? kSpannedRecords
                                                                         : definition.description);
        if (definition.option == Option::Dialect) {
            // The other compiler is found as 1 - chosen, which needs the two Compiler values to be
            // 0 and 1. A third compiler would need another way.
            const int chosen = int(m_defaults.compiler);
            description = description.arg(codec_options::nameOf(kCompilers, chosen),
                                          codec_options::nameOf(kCompilers, 1 - chosen));
        }
        // Without a value name Qt treats the option as a flag and takes no argument for it.
        options << (definition.valueName
                        ? QCommandLineOption(names, description,
                                             QString::fromLatin1(definition.valueName))
                        : QCommandLineOption(names, description));
    }
    return options;
}

std::optional<CodecSettings> CodecOptionParser::read(const QCommandLineParser &parser,
                                                     QString *error) const {
    CodecSettings settings = m_defaults;
    // has() is asked first because Qt warns when a parser is asked about an option it was never
    // given.
    const auto given = [&](Option option) { return has(option) && parser.isSet(nameOf(option)); };
    const auto value = [&](Option option) { return parser.value(nameOf(option)); };
    // The settings for these two are optional and must stay unset when the option is absent, so
    // the words are read into plain variables and copied below only when given.
    copybook::BinarySizes sizes{};
    copybook::ByteOrder order{};
    // The chain stops at the first word refused, so *error keeps the reason for that one. An
    // option that this program does not take is passed over and its default stands.
    const bool named =
        (!has(Option::Dialect) ||
         readNamed(parser, nameOf(Option::Dialect), kCompilers, settings.compiler, error)) &&
        (!has(Option::BinarySize) ||
         readNamed(parser, nameOf(Option::BinarySize), kBinarySizes, sizes, error)) &&
        (!has(Option::BinaryRange) || readNamed(parser, nameOf(Option::BinaryRange), kBinaryRanges,
                                                settings.fullBinary, error)) &&
        (!has(Option::Records) ||
         readNamed(parser, nameOf(Option::Records),
                   std::span(kFramings).first(has(Option::Spanned) ? std::size(kFramings)
                                                                   : kUnspannedFramings),
                   settings.framing, error)) &&
        (!has(Option::BinaryOrder) ||
         readNamed(parser, nameOf(Option::BinaryOrder), kByteOrders, order, error));
    // readFraming must come second, since it checks its options against the framing that the chain
    // has just set.
    if (!named || !readFraming(parser, settings, error))
        return std::nullopt;
    if (given(Option::BinarySize))
        settings.binarySizes = sizes;
    if (given(Option::BinaryOrder))
        settings.binaryOrder = order;
    if (given(Option::CodePage))
        settings.codePage = value(Option::CodePage);
    // Upper case is the form in which recordName is kept, so cust-rec is stored as CUST-REC.
    if (given(Option::Record))
        settings.recordName = value(Option::Record).toUpper();
    // A flag can only switch these on; a default of true cannot be undone from the command line.
    settings.keepBlanks = settings.keepBlanks || given(Option::KeepBlanks);
    settings.freeFormat = settings.freeFormat || given(Option::FreeFormat);
    return settings;
}

// Works on settings already filled with the defaults and the framing, and stops at the first
// refusal. The length field is read before the adjustment, which looks at it.
bool CodecOptionParser::readFraming(const QCommandLineParser &parser, CodecSettings &settings,
                                    QString *error) const {
    const auto given = [&](Option option) { return has(option) && parser.isSet(nameOf(option)); };
    const auto value = [&](Option option) { return parser.value(nameOf(option)); };
    const auto refuse = [&](const QString &why) {
        *error = why;
        return false;
    };
    if (given(Option::LengthField)) {
        settings.lengthField = value(Option::LengthField).toUpper();
        // The option can be present with an empty value, which would otherwise look the same as no
        // length field.
        if (settings.lengthField.isEmpty())
            return refuse(QStringLiteral("--record-length-field: a field is needed"));
        if (settings.framing != Framing::Fixed)
            return refuse(QStringLiteral("--record-length-field is for records of no descriptor "
                                         "word (--records fixed)"));
    }
    if (given(Option::LengthAdjust)) {
        const std::optional<int> adjust = numberIn(value(Option::LengthAdjust), -65535, 65535);
        if (!adjust)
            return refuse(
                QStringLiteral("--record-length-adjust: '%1' is not a number from -65535 to 65535")
                    .arg(value(Option::LengthAdjust)));
        // The test is on the settings and not on the command line, so a length field from the
        // defaults is enough for an adjustment to be given.
        if (settings.lengthField.isEmpty())
            return refuse(QStringLiteral("--record-length-adjust goes with --record-length-field"));
        settings.lengthAdjust = *adjust;
    }
    if (given(Option::BlockSize)) {
        const std::optional<int> size = numberIn(value(Option::BlockSize), 9, 32760);
        if (!size)
            return refuse(QStringLiteral("--block-size: '%1' is not a number from 9 to 32760")
                              .arg(value(Option::BlockSize)));
        // The range is checked first, so a size of 8 with fixed records is refused for its value
        // and not for its framing.
        if (settings.framing != Framing::Vb && settings.framing != Framing::Vbs)
            return refuse(
                QStringLiteral("--block-size is for blocked records (--records vb or vbs)"));
        settings.blockSize = *size;
    }
    return true;
}

QString compilerName(copybook::Compiler compiler) {
    return nameOf(kCompilers, int(compiler));
}

QString binarySizesName(copybook::BinarySizes sizes) {
    return nameOf(kBinarySizes, int(sizes));
}

QString byteOrderName(copybook::ByteOrder order) {
    return nameOf(kByteOrders, int(order));
}

} // namespace codec_options
