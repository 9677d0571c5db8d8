// SPDX-License-Identifier: MIT
#include "program.h"

#include "converter/block_framing.h"
#include "converter/chunk_reader.h"
#include "converter/codec_choice.h"
#include "converter/codepage_list.h"
#include "converter/failure.h"
#include "converter/layout_printer.h"
#include "converter/line_limit.h"
#include "converter/options.h"
#include "converter/pipeline.h"
#include "converter/progress.h"
#include "converter/record_choice.h"
#include "converter/record_decoder.h"
#include "converter/record_encoder.h"

#include <copybook/reader.h>

#include <QFile>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

namespace converter {
namespace {

void print(FILE *stream, const QString &text) {
    // The bytes are UTF-8 whatever the locale is.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

} // namespace

// The result is a reference into book.records, so the book must outlive it. Without a name the
// choice is made only when the book holds exactly one record; none at all is refused like several.
const copybook::Record &chooseRecord(const copybook::Copybook &book, const QString &name) {
    QStringList names;
    for (const copybook::Record &record : book.records)
        names << record.name();
    if (!name.isEmpty()) {
        if (const copybook::Record *record = book.record(name))
            return *record;
        // The three texts go in with one call of arg, so that a percent sign and digit inside a
        // name is not taken for a placeholder.
        throw UsageFailure(QStringLiteral("--record: %1 holds no record %2; it holds %3")
                               .arg(book.fileName, name, names.join(QStringLiteral(", "))));
    }
    if (book.records.size() != 1) {
        throw UsageFailure(QStringLiteral("%1 holds %2 records (%3); choose one with --record")
                               .arg(book.fileName)
                               .arg(book.records.size())
                               .arg(names.join(QStringLiteral(", "))));
    }
    return book.records.front();
}

// Turns the options into the dialect that both the copybook reader and the codec use. No dialect
// is reported as an unknown code page, with the known ones listed.
copybook::Dialect dialectOf(const Options &options) {
    const std::optional<copybook::Dialect> dialect = copybook::Dialect::chosen(
        options.compiler, options.codePage, options.fullBinary, options.binarySizes);
    if (!dialect) {
        throw UsageFailure(
            QStringLiteral("--codepage: '%1' is not one of %2")
                .arg(options.codePage, copybook::CodePage::names().join(QStringLiteral(", "))));
    }
    return *dialect;
}

// Resolves the names given on the command line to item indexes in this record. Without segments
// the result stays empty; otherwise all the views must lie over one base item, and each value may
// pick only one view.
Segments segmentsOf(const Options &options, const copybook::Record &record) {
    Segments segments;
    if (options.segments.empty())
        return segments;
    // Paths are given without the record's name: in a record R, the path A.B is looked up as
    // R.A.B.
    const auto find = [&](const QString &path) {
        return record.find(record.name() + QLatin1Char('.') + path);
    };
    const auto item = [&](int index) -> const copybook::Item & {
        return record.items[std::size_t(index)];
    };
    segments.field = find(options.segmentField);
    // The field must hold a single value for the whole record, so a group or an item within a
    // table is refused. The test for kNone comes first because item() must not be given that
    // index.
    if (segments.field == copybook::kNone || !item(segments.field).children.empty() ||
        record.dimensions(segments.field) != 0)
        throw UsageFailure(
            QStringLiteral("--segment-field: %1 is not a field of %2 outside a table")
                .arg(options.segmentField, record.name()));
    for (const auto &[value, name] : options.segments) {
        const int view = find(name);
        // A view is either an item that redefines another or the redefined item itself. If item 5
        // redefines item 3, naming 5 gives the base 3 at once; naming 3 finds no redefines of its
        // own, and the search below then makes 3 the base because item 5 refers to it.
        int base = view == copybook::kNone ? copybook::kNone : item(view).redefines;
        if (view != copybook::kNone && base == copybook::kNone &&
            std::any_of(record.items.begin(), record.items.end(),
                        [&](const copybook::Item &other) { return other.redefines == view; }))
            base = view;
        if (base == copybook::kNone)
            throw UsageFailure(
                QStringLiteral("--segment %1=%2: %2 is not a view of REDEFINES").arg(value, name));
        // The base of the first segment is kept, and each later one must agree with it, since one
        // field chooses among the views of one area.
        if (segments.base != copybook::kNone && base != segments.base)
            throw UsageFailure(QStringLiteral("--segment %1=%2: %2 is not a view of %3")
                                   .arg(value, name, item(segments.base).name));
        segments.base = base;
        // Values are compared as UTF-8 text, exactly as given, before the new one is added. Two
        // values may pick the same view; one value may not be given twice.
        for (const auto &[known, chosen] : segments.views)
            if (known == value.toStdString())
                throw UsageFailure(QStringLiteral("--segment %1 is given twice").arg(value));
        segments.views.emplace_back(value.toStdString(), view);
    }
    // The field is read before the views, so it comes before them and is none of them.
    if (segments.field > segments.base)
        throw UsageFailure(QStringLiteral("--segment-field: %1 comes after the views it chooses")
                               .arg(options.segmentField));
    return segments;
}

namespace {

// Encode reads a FILLER's bytes back whenever a line gives them; decode writes them when asked.
bool keepsFiller(const Options &options) {
    return options.keepFiller || options.command == Command::Encode;
}

// The 01 records that --segment names, each with its plan; nullptr when it names views.
std::unique_ptr<RecordChoice> recordChoiceOf(const Options &options, const copybook::Copybook &book,
                                             const copybook::Dialect &dialect,
                                             const copybook::CodecOptions &codecOptions) {
    // The first segment decides for them all: if its name is a record of the book, the rest must
    // be records too; if not, nullptr sends the caller on to segmentsOf, which reads the names as
    // views.
    if (options.segments.empty() || !book.record(options.segments.front().second))
        return nullptr;
    if (options.framing == Framing::Fixed || options.format != OutputFormat::JsonLines)
        throw UsageFailure(QStringLiteral(
            "--segment of 01 records is for JSON lines and records led by descriptor words "
            "(--records rdw or vb)"));
    // Several values may share a record, which then gets one plan. The values 1, 2 and 3 for the
    // records R, S and R give names and plans of R and S, and the indexes 0, 1 and 0.
    auto choice = std::make_unique<RecordChoice>();
    QStringList names;
    for (const auto &[value, name] : options.segments) {
        const copybook::Record *record = book.record(name);
        if (!record)
            throw UsageFailure(QStringLiteral("--segment %1=%2: %3 holds no record %2")
                                   .arg(value, name, book.fileName));
        if (!names.contains(record->name())) {
            names << record->name();
            // The plan gets no segments of its own: here the value picks a whole record, not a
            // view inside one. Plans and names are added together, so that an index into one fits
            // the other.
            choice->plans.push_back(std::make_unique<RecordPlan>(*record, dialect, codecOptions,
                                                                 Segments{}, keepsFiller(options)));
        }
        // As with views, a repeated value is refused even when it names the same record again.
        for (const auto &[known, plan] : choice->values)
            if (known == value.toStdString())
                throw UsageFailure(QStringLiteral("--segment %1 is given twice").arg(value));
        choice->values.emplace_back(value.toStdString(), int(names.indexOf(record->name())));
    }
    // The field lies at the same place in every record, so that any record's bytes tell.
    const copybook::Item *first = nullptr;
    // Comparing each record's field with the first one's is enough to make them all agree. Only
    // offset and length must match; the field's index may differ from record to record.
    for (const auto &plan : choice->plans) {
        const copybook::Record &record = plan->record();
        const int field = record.find(record.name() + QLatin1Char('.') + options.segmentField);
        const copybook::Item *item = field == copybook::kNone ? nullptr : &plan->item(field);
        if (!item || !item->children.empty() || record.dimensions(field) != 0 ||
            (first && (item->offset != first->offset || item->length != first->length)))
            throw UsageFailure(
                QStringLiteral("--segment-field: %1 is not a field at the same place in %2")
                    .arg(options.segmentField, names.join(QStringLiteral(", "))));
        if (!first) {
            first = item;
            // This index belongs to the first plan's record, so it is to be looked up there and
            // not in another plan.
            choice->field = field;
        }
    }
    return choice;
}

int printLayout(const Options &options, const copybook::Copybook &book) {
    // Points into the book or at its chosen record. Unlike a conversion, a layout without a record
    // name takes all the records and needs no choice.
    std::vector<const copybook::Record *> records;
    if (options.recordName.isEmpty()) {
        for (const copybook::Record &record : book.records)
            records.push_back(&record);
    } else {
        records.push_back(&chooseRecord(book, options.recordName));
    }
    std::string text;
    if (options.layoutJson) {
        for (const copybook::Record *record : records)
            appendLayoutJson(*record, text);
        text = "[" + text + "\n]\n";
    } else {
        for (const copybook::Record *record : records) {
            if (!text.empty())
                text += '\n';
            text += layoutText(*record);
        }
    }
    // The result of the write is not looked at here: run checks the stream once everything has
    // been flushed.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

// Standard output, or a file written aside and renamed into place only when the run
// completes.
class Output {
public:
    // Opens the output at once, so that a path that cannot be written fails before any chunk is
    // converted.
    explicit Output(const QString &path) {
        if (path.isEmpty()) {
            auto out = std::make_unique<QFile>();
            // Descriptor 1 is written directly, without Qt's buffer or that of stdout, so a failed
            // write shows at the call that made it.
            if (!out->open(1, QIODevice::WriteOnly | QIODevice::Unbuffered))
                throw UsageFailure(QStringLiteral("cannot write standard output"));
            m_device = std::move(out);
            return;
        }
        // QSaveFile collects the bytes in a temporary file. If it is destroyed without a commit,
        // those bytes are dropped and a file already at path stays as it was.
        auto file = std::make_unique<QSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly))
            throw UsageFailure(
                QStringLiteral("%1: cannot write: %2").arg(path, file->errorString()));
        // Taken before the move, which empties file. The object is owned by m_device alone; this
        // pointer is there for commit.
        m_file = file.get();
        m_device = std::move(file);
    }
    QIODevice &device() { return *m_device; }
    // Does nothing for standard output, whose bytes have already gone out. For a file, QSaveFile
    // also refuses the commit when an earlier write failed.
    void commit() {
        if (m_file && !m_file->commit()) {
            throw DataFailure(QStringLiteral("%1: cannot write: %2")
                                  .arg(m_file->fileName(), m_file->errorString()));
        }
    }

private:
    std::unique_ptr<QIODevice> m_device;
    QSaveFile *m_file = nullptr;
};

// Settles the plan, the unit of input and the output, then lets the pipeline do the work. Either
// choice or plan is set, never both: choice when the segments name records, plan otherwise. Both
// live here until the pipeline has returned, because the converters are built on references to
// them.
int convert(const Options &options, const copybook::Copybook &book,
            const copybook::Dialect &dialect) {
    copybook::CodecOptions codecOptions;
    codecOptions.keepTrailingBlanks = options.keepBlanks;
    const std::unique_ptr<RecordChoice> choice =
        recordChoiceOf(options, book, dialect, codecOptions);
    std::unique_ptr<RecordPlan> plan;
    int recordLength = 0;
    std::size_t longestLine = 0;
    if (choice) {
        for (const auto &each : choice->plans) {
            // The reader gets one record length and one line limit, so with several records both
            // must cover the largest. Records of at most 80 and 120 bytes give 120.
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

    const bool decoding = options.command == Command::Decode;
    // A block of vb is read as one unit led by its descriptor word.
    const Unit unit = !decoding                           ? Unit::Lines
                      : options.framing == Framing::Fixed ? Unit::FixedRecords
                      : options.framing == Framing::Vb    ? Unit::Blocks
                                                          : Unit::RdwRecords;
    // Under vb the encoder still writes records led by their own descriptor words, and the
    // BlockEncoder around it deals with the blocks.
    const Framing records = options.framing == Framing::Fixed ? Framing::Fixed : Framing::Rdw;
    ChunkReader reader(options.inputs, unit, recordLength, longestLine);
    // Opened only after the record, the segments and the plans are settled, so that an option
    // refused above leaves the output untouched.
    Output output(options.outputPath);
    if (decoding && options.format == OutputFormat::Csv) {
        // The plan is set here, since recordChoiceOf refuses CSV. The header goes out before the
        // pipeline starts, so it comes once, ahead of the first chunk, and also when the input has
        // no records.
        const std::string header = plan->csvHeader();
        if (output.device().write(header.data(), qint64(header.size())) != qint64(header.size()))
            throw DataFailure(QStringLiteral("cannot write the output"));
    }

    // Makes the converter for single records. The choice comes first, because plan is null when it
    // is set. Its encoder takes no framing: fixed records have been refused for it.
    const auto recordConverter = [&]() -> std::unique_ptr<ChunkConverter> {
        if (choice && decoding)
            return std::make_unique<RecordChoiceDecoder>(*choice, options.onError);
        if (choice)
            return std::make_unique<RecordChoiceEncoder>(*choice, options.onError);
        if (decoding)
            return std::make_unique<RecordDecoder>(*plan, options.format, options.onError);
        return std::make_unique<RecordEncoder>(*plan, records, options.onError);
    };
    // The pipeline calls this once for each thread, so each has a converter of its own, while the
    // plan or choice behind them is shared. For vb the record converter is wrapped in one that
    // handles blocks, which then owns it.
    const ConverterFactory factory = [&]() -> std::unique_ptr<ChunkConverter> {
        if (options.framing != Framing::Vb)
            return recordConverter();
        if (decoding)
            return std::make_unique<BlockDecoder>(recordConverter(), options.onError);
        return std::make_unique<BlockEncoder>(recordConverter());
    };
    // Where the machine reports one core, or one thread is asked for, runPipeline converts without
    // starting any thread.
    const int threads = options.threads > 0 ? options.threads : QThread::idealThreadCount();
    PipelineOutcome outcome;
    {
        Progress progress(reader.totalBytes());
        outcome = runPipeline(reader, factory, threads, output.device(), [&](std::int64_t units) {
            progress.update(reader.bytesRead(), units);
        });
    }
    // A run that stopped at bad data leaves no output file; one that skipped bad records
    // is complete as asked, and still ends with the status of bad data.
    const bool stopped = outcome.failed && options.onError == ErrorPolicy::Stop;
    // Without the commit, leaving this function drops the temporary file, as an exception from the
    // pipeline does too. Bytes already sent to standard output stay there.
    if (!stopped)
        output.commit();
    return outcome.failed ? kExitBadData : 0;
}

// Without options there is nothing to run: the parser's text goes to standard output when its
// status is 0, and to standard error otherwise.
int runParsed(const ParsedCommandLine &parsed) {
    if (!parsed.options) {
        print(parsed.exitStatus == 0 ? stdout : stderr, parsed.text);
        return parsed.exitStatus;
    }
    const Options &options = *parsed.options;
    // Handled before the dialect and the copybook, because the list needs neither.
    if (options.command == Command::CodePages) {
        const std::string text = codePageList();
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    try {
        copybook::ReadOptions readOptions;
        // The dialect must be known before the copybook is read, and the same one is handed to
        // convert, so that layout and codec agree.
        readOptions.dialect = dialectOf(options);
        if (options.freeFormat)
            readOptions.format = copybook::SourceFormat::Free;
        copybook::Copybook book;
        try {
            // A copybook that cannot be read is turned into a UsageFailure, so that it ends in the
            // handler below with that failure's status and the usual prefix.
            book = copybook::readFile(options.copybookPath, readOptions);
        } catch (const copybook::CopybookError &error) {
            throw UsageFailure(error.text());
        }
        // Warnings go to standard error and do not stop the run, so the layout or records on
        // standard output stay free of them.
        for (const QString &warning : book.warnings)
            print(stderr, QStringLiteral("commarea: %1\n").arg(warning));
        if (options.command == Command::Layout)
            return printLayout(options, book);
        return convert(options, book, readOptions.dialect);
    } catch (const Failure &failure) {
        // Text still held in the buffer of stdout goes out first, so that it comes before the
        // message when both streams lead to one place.
        std::fflush(stdout);
        // A failure with an empty message is told by its status alone.
        if (failure.what()[0] == '\0')
            return failure.status();
        print(stderr, QStringLiteral("commarea: %1\n").arg(QString::fromStdString(failure.what())));
        return failure.status();
    }
}

} // namespace

// The signal must be ignored before anything is written: a write to a closed pipe then returns
// EPIPE, which the pipeline and the check below both look for.
int run(const QStringList &arguments) {
    // A closed pipe is a failed write, seen and ended quietly, not a signal that kills.
    std::signal(SIGPIPE, SIG_IGN);
    const int status = runParsed(parseCommandLine(arguments));
    // What went to standard output through its buffer, help and layouts among it, is checked
    // once it is all out: a full disk or a closed pipe is a failure like any other.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        // A reader that has gone is told by the status alone.
        if (errno != EPIPE)
            print(stderr, QStringLiteral("commarea: cannot write standard output: %1\n")
                              .arg(QString::fromLocal8Bit(std::strerror(errno))));
        // A failure already found keeps its own status; only a run that had ended with 0 is turned
        // into kExitBadData.
        return status == 0 ? kExitBadData : status;
    }
    return status;
}

} // namespace converter
