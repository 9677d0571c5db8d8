// SPDX-License-Identifier: MIT
#include "conversion.h"

#include "converter/block_framing.h"
#include "converter/chunk_reader.h"
#include "converter/codec_choice.h"
#include "converter/failure.h"
#include "converter/length_field.h"
#include "converter/line_limit.h"
#include "converter/pipeline.h"
#include "converter/progress.h"
#include "converter/record_choice.h"
#include "converter/record_decoder.h"
#include "converter/record_encoder.h"

#include <QFile>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <memory>

namespace converter {
namespace {

// Encode reads a FILLER's bytes back whenever a line gives them; decode writes them when asked.
bool keepsFiller(const Options &options) {
    // Encoding keeps FILLER whatever keepFiller says; the option makes a difference only when
    // decoding.
    return options.keepFiller || !options.decoding;
}

// The 01 records that --segment names, each with its plan; nullptr when it names views.
std::unique_ptr<RecordChoice> recordChoiceOf(const Options &options, const copybook::Copybook &book,
                                             const copybook::Dialect &dialect,
                                             const copybook::CodecOptions &codecOptions) {
    // The first name alone settles what --segment means. If it is a 01 record, the loop below
    // requires all the other names to be records too; if not, nullptr sends convert() to a single
    // plan, where segmentsOf deals with the names.
    if (options.segments.empty() || !book.record(options.segments.front().second))
        return nullptr;
    if (!options.lengthField.isEmpty())
        throw UsageFailure(QStringLiteral(
            "--record-length-field reads records of one 01 record, not of those --segment names"));
    if (options.framing == Framing::Fixed || options.format != OutputFormat::JsonLines)
        throw UsageFailure(QStringLiteral(
            "--segment of 01 records is for JSON lines and records led by descriptor words "
            "(--records rdw, vb or vbs)"));
    auto choice = std::make_unique<RecordChoice>();
    QStringList names;
    for (const auto &[value, name] : options.segments) {
        const copybook::Record *record = book.record(name);
        if (!record)
            throw UsageFailure(QStringLiteral("--segment %1=%2: %3 holds no record %2")
                                   .arg(value, name, book.fileName));
        // Several values may name one record and then share its plan. names and plans grow
        // together, so a place in one is the place in the other: A=CUST, B=ORD, C=CUST gives the
        // plans CUST and ORD, and the values A, B and C point to 0, 1 and 0.
        if (!names.contains(record->name())) {
            names << record->name();
            choice->plans.push_back(std::make_unique<RecordPlan>(*record, dialect, codecOptions,
                                                                 Segments{}, keepsFiller(options)));
        }
        // A value may choose only once, so a repeat is refused even when it names the same record
        // again.
        for (const auto &[known, plan] : choice->values)
            if (known == value.toStdString())
                throw UsageFailure(QStringLiteral("--segment %1 is given twice").arg(value));
        choice->values.emplace_back(value.toStdString(), int(names.indexOf(record->name())));
    }
    // The field lies at the same place in every record, so that any record's bytes tell.
    const copybook::Item *first = nullptr;
    for (const auto &plan : choice->plans) {
        const copybook::Record &record = plan->record();
        // The path starts at the record's own name, as in CUST.KIND, so each record is searched
        // for its own field.
        const int field = record.find(record.name() + QLatin1Char('.') + options.segmentField);
        const copybook::Item *item = field == copybook::kNone ? nullptr : &plan->item(field);
        // The field must be found, have no children and lie outside any table, or it would not be
        // one value at one place. From the second plan on, its offset and length must also equal
        // those in the first: offset 0 in one record and offset 2 in another is refused.
        if (!item || !item->children.empty() || record.dimensions(field) != 0 ||
            (first && (item->offset != first->offset || item->length != first->length)))
            throw UsageFailure(
                QStringLiteral("--segment-field: %1 is not a field at the same place in %2")
                    .arg(options.segmentField, names.join(QStringLiteral(", "))));
        if (!first) {
            first = item;
            // This is the item's number in the first plan. Other records may number the field
            // differently, but its offset and length were checked to be the same.
            choice->field = field;
        }
    }
    return choice;
}

// Standard output, or a file written aside and renamed into place only when the run
// completes.
class Output {
public:
    explicit Output(const QString &path) {
        if (path.isEmpty()) {
            auto out = std::make_unique<QFile>();
            // Descriptor 1 is standard output. It is opened unbuffered, so no bytes wait in the
            // QFile for a flush, and QFile does not close a descriptor it was handed this way.
            if (!out->open(1, QIODevice::WriteOnly | QIODevice::Unbuffered))
                throw UsageFailure(QStringLiteral("cannot write standard output"));
            m_device = std::move(out);
            return;
        }
        auto file = std::make_unique<QSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly))
            throw UsageFailure(
                QStringLiteral("%1: cannot write: %2").arg(path, file->errorString()));
        // m_device owns the file; m_file is a second, plain pointer to the same object, kept
        // because commit() belongs to QSaveFile and not to QIODevice. It stays null for standard
        // output, where commit() then does nothing.
        m_file = file.get();
        m_device = std::move(file);
    }
    QIODevice &device() { return *m_device; }
    void commit() {
        // commit() also fails when an earlier write to the file failed. A QSaveFile destroyed
        // without a commit drops what was written, so an exception or a skipped commit leaves a
        // file already at the path as it was.
        if (m_file && !m_file->commit()) {
            throw DataFailure(QStringLiteral("%1: cannot write: %2")
                                  .arg(m_file->fileName(), m_file->errorString()));
        }
    }

private:
    std::unique_ptr<QIODevice> m_device;
    QSaveFile *m_file = nullptr;
};

} // namespace

int convert(const Options &options, const copybook::Copybook &book,
            const copybook::Dialect &dialect) {
    copybook::CodecOptions codecOptions;
    codecOptions.keepTrailingBlanks = options.keepBlanks;
    const std::unique_ptr<RecordChoice> choice =
        recordChoiceOf(options, book, dialect, codecOptions);
    // Either choice or plan is set from here on, not both. They are declared at this level because
    // the lambdas below reach them by reference until the pipeline has finished.
    std::unique_ptr<RecordPlan> plan;
    int recordLength = 0;
    std::size_t longestLine = 0;
    if (choice) {
        for (const auto &each : choice->plans) {
            // One reader serves all the chosen records, so its limits come from the largest of
            // them: records of 80 and 200 bytes give 200.
            recordLength = std::max(recordLength, each->record().maxLength());
            longestLine = std::max(longestLine, longestJsonLine(*each));
        }
    } else {
        const copybook::Record &record = chooseRecord(book, options.recordName);
        plan = std::make_unique<RecordPlan>(record, dialect, codecOptions,
                                            segmentsOf(options, record), keepsFiller(options));
        recordLength = record.maxLength();
        longestLine = longestJsonLine(*plan);
        if (recordLength <= 0)
            throw UsageFailure(QStringLiteral("%1: the record %2 holds no bytes")
                                   .arg(book.fileName, record.name()));
    }

    const bool decoding = options.decoding;
    // With several 01 records there is no plan to look in, and recordChoiceOf has already refused
    // a length field for them.
    const std::optional<LengthFromField> lengthField =
        plan ? lengthFieldOf(options, *plan) : std::nullopt;
    // When encoding, the input is lines whatever the framing, which then describes only the
    // output.
    const Unit unit = decoding ? unitOf(options.framing, lengthField.has_value()) : Unit::Lines;
    // The records' converter sees the records of blocks as records led by descriptor words.
    const Framing records = options.framing == Framing::Vb ? Framing::Rdw : options.framing;
    ChunkReader reader(options.inputs, unit, recordLength, longestLine, lengthField);
    Output output(options.outputPath);
    // The header is written before the pipeline starts, so it comes ahead of the first row. plan
    // is set here, because recordChoiceOf refuses CSV for 01 records. A short write counts as a
    // failure.
    if (decoding && options.format == OutputFormat::Csv) {
        const std::string header = plan->csvHeader();
        if (output.device().write(header.data(), qint64(header.size())) != qint64(header.size()))
            throw DataFailure(QStringLiteral("cannot write the output"));
    }

    // choice has to be tested first, since plan is null when it is set. The encoders get records
    // and not options.framing, so that for vb they write descriptor words, which BlockEncoder then
    // gathers into blocks.
    const auto recordConverter = [&]() -> std::unique_ptr<ChunkConverter> {
        if (choice && decoding)
            return std::make_unique<RecordChoiceDecoder>(*choice, options.onError);
        if (choice)
            return std::make_unique<RecordChoiceEncoder>(*choice, records, options.onError);
        if (decoding)
            return std::make_unique<RecordDecoder>(*plan, options.format, options.onError);
        return std::make_unique<RecordEncoder>(*plan, records, options.onError,
                                               lengthField ? &*lengthField : nullptr);
    };
    const auto blockSize = std::size_t(options.blockSize);
    // Each call builds a new converter, wrapped as the framing needs, while the plans behind them
    // are shared. Framings other than vb and vbs use the record converter as it is, and so does
    // vbs when decoding.
    const ConverterFactory factory = [&]() -> std::unique_ptr<ChunkConverter> {
        // The reader joins spanned records itself; blocks of vb are split here.
        if (options.framing == Framing::Vbs && !decoding)
            return std::make_unique<SpannedEncoder>(recordConverter(), blockSize);
        if (options.framing != Framing::Vb)
            return recordConverter();
        if (decoding)
            return std::make_unique<BlockDecoder>(recordConverter(), options.onError);
        return std::make_unique<BlockEncoder>(recordConverter(), blockSize);
    };
    // A thread count of 0 or less leaves the number to Qt's estimate for the machine.
    const int threads = options.threads > 0 ? options.threads : QThread::idealThreadCount();
    PipelineOutcome outcome;
    {
        // The block ends the life of progress before the output is committed. The pipeline reports
        // the units, while the bytes come from the reader.
        Progress progress(reader.totalBytes());
        outcome = runPipeline(reader, factory, threads, output.device(), [&](std::int64_t units) {
            progress.update(reader.bytesRead(), units);
        });
    }
    // A run that stopped at bad data leaves no output file; one that skipped bad records
    // is complete as asked, and still ends with the status of bad data.
    const bool stopped = outcome.failed && options.onError == ErrorPolicy::Stop;
    // An exception from the pipeline does not get this far, so the output is then destroyed
    // without a commit, as after a stop.
    if (!stopped)
        output.commit();
    return outcome.failed ? kExitBadData : 0;
}

} // namespace converter
