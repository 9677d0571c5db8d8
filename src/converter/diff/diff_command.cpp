// SPDX-License-Identifier: MIT
#include "diff_command.h"

#include "diff/decoded_record.h"
#include "diff/diff_line.h"
#include "diff/record_stream.h"

#include <converter/codec_choice.h>
#include <converter/failure.h>
#include <converter/length_field.h>

#include <copybook/reader.h>
#include <copybook/record_compare.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace diff {
namespace {

// Compares two files of records by position and prints their differences to standard output. run
// calls compare, which builds one plan from the copybook for both files; compareFiles then takes a
// record from each stream per turn and writes a line where the fields differ. The exit status is 0
// for no difference, 1 for some and 2 for a Failure, which run reports on standard error.
constexpr int kExitDiffer = 1;
constexpr int kExitTrouble = 2;

void print(FILE *stream, const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

void write(const std::string &line) {
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size())
        throw converter::DataFailure(QStringLiteral("cannot write standard output: %1")
                                         .arg(QString::fromLocal8Bit(std::strerror(errno))));
}

QByteArrayView viewOf(std::string_view bytes) {
    return {bytes.data(), qsizetype(bytes.size())};
}

// Both files, record for record; true when they differ. Records of equal bytes are not
// decoded, so that files mostly alike compare at the speed of reading them.
bool compareFiles(const converter::RecordPlan &plan, const DiffOptions &options) {
    const converter::Framing framing = options.codec.framing;
    const int length = plan.record().maxLength();
    const std::optional<converter::LengthFromField> lengthField =
        converter::lengthFieldOf(options.codec, plan);
    RecordStream a(options.a, framing, length, lengthField);
    RecordStream b(options.b, framing, length, lengthField);
    // Fixed records with no length field are cut to the layout's greatest length, so surplus bytes
    // in them prove nothing and decodedFields skips its length check.
    const bool lengthGiven = framing != converter::Framing::Fixed || lengthField;
    bool differ = false;
    // Both streams move on each turn, so one number serves both. Records are not realigned: one
    // inserted into b shifts all the pairs after it.
    for (std::int64_t number = 1;; ++number) {
        const std::optional<StreamRecord> inA = a.next();
        const std::optional<StreamRecord> inB = b.next();
        if (!inA && !inB)
            return differ;
        // A stream that has ended is asked again on later turns and must keep returning nothing.
        // Files of 3 and 5 records give a line each for records 4 and 5 of the longer one.
        if (!inA || !inB) {
            write(onlyLine(number, inA ? 'a' : 'b'));
            differ = true;
            continue;
        }
        if (inA->bytes == inB->bytes)
            continue;
        const copybook::RecordComparison comparison = copybook::compareFieldTexts(
            plan.record(), decodedFields(plan, inA->bytes, lengthGiven, a.prefix()),
            decodedFields(plan, inB->bytes, lengthGiven, b.prefix()), viewOf(inA->bytes),
            viewOf(inB->bytes));
        // Bytes can differ while the comparison finds the records the same; such a pair gives no
        // line and does not change the exit status.
        if (comparison.same())
            continue;
        write(differenceLine(number, comparison, viewOf(inA->bytes), viewOf(inB->bytes)));
        differ = true;
    }
}

int compare(const DiffOptions &options) {
    const copybook::Copybook book =
        converter::readCopybook(options.codec.copybookPath, options.codec);
    const copybook::Record &record = converter::chooseRecord(book, options.codec.recordName);
    if (record.maxLength() <= 0)
        throw converter::UsageFailure(
            QStringLiteral("%1: the record %2 holds no bytes").arg(book.fileName, record.name()));
    if (!options.codec.segments.empty() && book.record(options.codec.segments.front().second))
        throw converter::UsageFailure(
            QStringLiteral("diff compares records of one 01 record; --segment names views of "
                           "REDEFINES in it"));
    copybook::CodecOptions codecOptions;
    codecOptions.keepTrailingBlanks = options.codec.keepBlanks;
    const converter::RecordPlan plan(record, converter::dialectOf(options.codec), codecOptions,
                                     converter::segmentsOf(options.codec, record));
    const bool differ = compareFiles(plan, options);
    // fwrite may only have filled the buffer, so a full disk can first show at this flush. Without
    // the check, lost lines could still end with a status of 0 or 1.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw converter::DataFailure(QStringLiteral("cannot write standard output: %1")
                                         .arg(QString::fromLocal8Bit(std::strerror(errno))));
    return differ ? kExitDiffer : 0;
}

} // namespace

int run(const DiffOptions &options) {
    try {
        return compare(options);
    } catch (const converter::Failure &failure) {
        // Differences found before the failure are flushed first, so they come ahead of the
        // message when both streams go to one place.
        std::fflush(stdout);
        print(stderr, QStringLiteral("commarea: %1\n").arg(QString::fromStdString(failure.what())));
        return kExitTrouble;
    }
}

} // namespace diff
