// SPDX-License-Identifier: MIT
#include "copybook_check.h"

#include "inspect/framed_records.h"
#include "inspect/guess_words.h"

#include <codec_options/codec_option_parser.h>
#include <converter/codec_choice.h>
#include <converter/failure.h>

#include <copybook/record_codec.h>

#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace inspect {
namespace {

QString line(const char *key, const QString &value) {
    return QStringLiteral("%1: %2\n").arg(QLatin1StringView(key), value);
}

// The framing the check reads the file by: --records when given, else the guess.
FramingGuess framingOf(const InspectOptions &options, const FramingGuess &guessed) {
    // The guess goes through whole, with its byte order, blocking and record count, which later
    // steps use.
    if (!options.framingGiven)
        return guessed;
    // Only the kind, and the blocking of spanned records, are set; the rest keeps the defaults of
    // FramingGuess.
    FramingGuess given;
    switch (options.codec.framing) {
    case converter::Framing::Fixed:
        given.kind = Framing::Fixed;
        break;
    case converter::Framing::Rdw:
        given.kind = Framing::Rdw;
        break;
    case converter::Framing::Vb:
        given.kind = Framing::Vb;
        break;
    case converter::Framing::Vbs:
        given.kind = Framing::Vbs;
        given.blocked = true; // as decode reads them
        break;
    }
    return given;
}

QString recordsLines(const FramingGuess &framing, int length, std::string_view start,
                     std::int64_t fileSize) {
    // A framing not recognised is counted as fixed-length records. With length 80, a file of 1000
    // bytes gives 12 records and 40 left over; when the size is not known (negative), 1000 bytes
    // at hand give "at least 12". The length must not be 0, which copybookLines makes sure of.
    if (framing.kind == Framing::Fixed || framing.kind == Framing::Unknown) {
        if (fileSize < 0)
            return line("records",
                        QStringLiteral("at least %1").arg(std::int64_t(start.size()) / length));
        return line("records", QString::number(fileSize / length)) +
               line("left-over", QString::number(fileSize % length));
    }
    // The count is exact only when the bytes at hand are the whole file. An unknown size is
    // negative and never matches, so it too ends in "at least".
    const bool whole = fileSize == std::int64_t(start.size());
    // A framing given rather than guessed has its records counted here.
    const std::int64_t records =
        framing.records > 0 ? framing.records
                            : std::int64_t(firstRecords(start, framing, length, SIZE_MAX).size());
    const QString count = QString::number(records);
    return line("records", whole ? count : QStringLiteral("at least ") + count);
}

// One entry stands for a field over all the records checked. Record numbers count from 1, and only
// the error met first is kept as the example.
struct FieldFailures {
    QString field;
    int records = 0;
    int firstRecord = 0;
    QString firstError;
};

// A field's failure in a record, counted once a record; a record too short for a field is
// that field's failure.
void addFailure(std::vector<FieldFailures> &failures, std::set<QString> &inRecord,
                const QString &field, int record, const QString &error) {
    // The set holds the names already counted in this record, so a table with ten bad occurrences
    // adds one to its field's count, not ten.
    if (!inRecord.insert(field).second)
        return;
    auto entry = std::find_if(failures.begin(), failures.end(),
                              [&](const FieldFailures &known) { return known.field == field; });
    // A new entry starts at 0 because the increment below counts this record too. insert() returns
    // an iterator into the grown vector, where the old one might no longer be valid. Adding at the
    // end keeps the order in which fields were first found.
    if (entry == failures.end())
        entry = failures.insert(failures.end(), {field, 0, record, error});
    ++entry->records;
}

// The field's path without its subscripts: every occurrence of a table's field is one.
QString plainName(const converter::RecordPlan &plan, const copybook::FieldText &field) {
    // A field tied to an item takes the item's name; for the others the subscripts are cut out of
    // the path, so LINE(3).QTY(1, 2) becomes LINE.QTY and its occurrences meet in one entry.
    if (field.item != copybook::kNone)
        return plan.item(field.item).name;
    return QString(field.name).remove(QRegularExpression(QStringLiteral("\\([0-9, ]*\\)")));
}

// Each field that fails, in the order of the record, with the records it fails in.
QString failureLines(const converter::RecordPlan &plan, const std::vector<std::string> &records,
                     bool lengthGiven) {
    // Each record is decoded on its own and its failures are gathered by field name; the totals
    // come first in the text, so it can be built only after the last record.
    std::vector<FieldFailures> failures; // in the order they are first found
    int failed = 0;
    for (std::size_t index = 0; index < records.size(); ++index) {
        const std::string &record = records[index];
        const int number = int(index) + 1;
        std::set<QString> inRecord;
        for (const copybook::FieldText &field : copybook::fieldTexts(
                 plan.codec(), QByteArrayView(record.data(), qsizetype(record.size())))) {
            // Hidden items and views do not count as failures. The test for kNone has to come
            // first, as only a real item can be looked up in the plan.
            const bool shown = field.item == copybook::kNone ||
                               (!plan.plan(field.item).hidden && !plan.plan(field.item).view);
            if (!field.error.isEmpty() && shown)
                addFailure(failures, inRecord, plainName(plan, field), number, field.error);
        }
        // The length is asked for this record rather than taken from the longest layout, since it
        // can depend on the record's own contents.
        const int laidOut = plan.codec().length(record);
        // Surplus bytes mean something only where the file states each record's length; fixed
        // records are cut to the copybook's length anyway. A record of 100 bytes with a layout of
        // 96 fails under the record's own name, but only if no field has failed, as a field's
        // error already tells more.
        if (lengthGiven && int(record.size()) > laidOut && inRecord.empty())
            addFailure(failures, inRecord, plan.record().name(), number,
                       QStringLiteral("the record holds %1 bytes, its layout %2")
                           .arg(record.size())
                           .arg(laidOut));
        // This follows the length check so that a record that is only too long counts as failed.
        // Several bad fields still make one failed record.
        failed += inRecord.empty() ? 0 : 1;
    }
    QString text =
        line("checked", QString::number(records.size())) + line("failed", QString::number(failed));
    for (const FieldFailures &entry : failures) {
        // simplified() turns line breaks in an error into blanks, which keeps each entry to the
        // one line its key promises.
        text += line("failing-field", QStringLiteral("%1: in %2 of %3 records, first record %4: %5")
                                          .arg(entry.field)
                                          .arg(entry.records)
                                          .arg(records.size())
                                          .arg(entry.firstRecord)
                                          .arg(entry.firstError.simplified()));
    }
    return text;
}

// An argument as a shell reads it back unchanged.
QString quoted(const QString &argument) {
    // An empty argument does not match, because of the plus, and so comes out as '' instead of
    // vanishing from the command.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./=:,+@%-]+$"));
    if (plain.match(argument).hasMatch())
        return argument;
    // A copy, since replace() works in place. Within single quotes a shell takes everything
    // literally but the quote itself, so each one closes the string, adds an escaped quote and
    // opens it again: it's becomes 'it'\''s'.
    QString text = argument;
    return u'\'' + text.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

// Writes only the options that are set or depart from the defaults, to keep the command short. The
// framing and code page come as arguments of their own because they may be guesses that the codec
// options do not hold.
QStringList codecArguments(const converter::Options &codec, const FramingGuess &framing,
                           const QString &codePage) {
    QStringList arguments;
    if (codec.compiler != copybook::Compiler::Ibm)
        arguments << QStringLiteral("--dialect") << codec_options::compilerName(codec.compiler);
    // Fixed and unknown framings add no option, matching the way recordsLines counts them. For the
    // others only the first word of the description is the option's value.
    if (framing.kind != Framing::Fixed && framing.kind != Framing::Unknown)
        arguments << QStringLiteral("--records") << framingWords(framing).section(u' ', 0, 0);
    if (!codePage.isEmpty())
        arguments << QStringLiteral("--codepage") << codePage;
    if (codec.binarySizes)
        arguments << QStringLiteral("--binary-size")
                  << codec_options::binarySizesName(*codec.binarySizes);
    if (codec.fullBinary)
        arguments << QStringLiteral("--binary") << QStringLiteral("full");
    if (codec.binaryOrder)
        arguments << QStringLiteral("--binary-order")
                  << codec_options::byteOrderName(*codec.binaryOrder);
    if (!codec.recordName.isEmpty())
        arguments << QStringLiteral("--record") << codec.recordName;
    if (codec.freeFormat)
        arguments << QStringLiteral("--free");
    if (codec.keepBlanks)
        arguments << QStringLiteral("--keep-blanks");
    if (!codec.segmentField.isEmpty())
        arguments << QStringLiteral("--segment-field") << codec.segmentField;
    // Each segment gets an option of its own, in the VALUE=NAME form.
    for (const auto &[value, view] : codec.segments)
        arguments << QStringLiteral("--segment") << value + u'=' + view;
    return arguments;
}

// The decode command that reads the file, if decode takes its framing and its arguments.
QString decodeLine(const InspectOptions &options, const FramingGuess &framing,
                   const QString &codePage, const DecodeCheck &decodeRefusal) {
    // These two framings end here with their reason, before any arguments are built, so
    // decodeRefusal is not asked about them.
    if (framing.kind == Framing::Rdw && framing.order == ByteOrder::Little)
        return line("decode", QStringLiteral("none: decode reads descriptor words big-endian"));
    if (framing.kind == Framing::Vbs && !framing.blocked)
        return line("decode", QStringLiteral("none: decode reads spanned segments in blocks"));
    QStringList arguments =
        QStringList{QStringLiteral("decode")} + codecArguments(options.codec, framing, codePage);
    arguments << options.copybook << options.file;
    // The arguments are checked unquoted, as a program would receive them; an empty answer means
    // that decode takes them.
    const QString refused = decodeRefusal(arguments);
    if (!refused.isEmpty())
        return line("decode", QStringLiteral("none: ") + refused);
    // The program's name and the quoting are added only to the copy that is shown, so the command
    // printed is the one just checked.
    QStringList shown{QStringLiteral("commarea")};
    for (const QString &argument : arguments)
        shown << quoted(argument);
    return line("decode", shown.join(u' '));
}

} // namespace

// Settles the record, code page and framing first, as the counts, the field check and the decode
// command all rest on the same three.
QString copybookLines(const InspectOptions &options, const FileGuess &guess, std::string_view start,
                      std::int64_t fileSize, const DecodeCheck &decodeRefusal) {
    const copybook::Copybook book = converter::readCopybook(options.copybook, options.codec);
    const copybook::Record &record = converter::chooseRecord(book, options.codec.recordName);
    const int length = record.maxLength();
    // Refused here because recordsLines divides by this length.
    if (length <= 0)
        throw converter::UsageFailure(
            QStringLiteral("%1: the record %2 holds no bytes").arg(book.fileName, record.name()));
    // A code page the user gave wins over the guess, and the same choice serves the check and the
    // printed command.
    const QString codePage = options.codePageGiven ? options.codec.codePage : guess.text.codePage;
    // The options are const, so the code page chosen goes into a copy, which the plan's dialect
    // and segments are then made from.
    converter::Options codec = options.codec;
    codec.codePage = codePage;
    copybook::CodecOptions codecOptions;
    codecOptions.keepTrailingBlanks = codec.keepBlanks;
    const converter::RecordPlan plan(record, converter::dialectOf(codec), codecOptions,
                                     converter::segmentsOf(codec, record));
    const FramingGuess framing = framingOf(options, guess.framing);
    // For these framings the record's length comes from the file, so it can disagree with the
    // copybook's.
    const bool lengthGiven = framing.kind != Framing::Fixed && framing.kind != Framing::Unknown;
    QString text = line("copybook", options.copybook) + line("record", record.name()) +
                   line("record-length", QString::number(length)) +
                   recordsLines(framing, length, start, fileSize);
    // Only the first kCheckedRecords records are decoded, while the count above takes in all the
    // bytes at hand.
    text += failureLines(plan, firstRecords(start, framing, length, kCheckedRecords), lengthGiven);
    return text + decodeLine(options, framing, codePage, decodeRefusal);
}

} // namespace inspect
