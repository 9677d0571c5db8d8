// SPDX-License-Identifier: MIT
#include "call_command.h"

#include "call/field_changes.h"
#include "call/record_source.h"

#include <converter/codec_choice.h>
#include <converter/failure.h>
#include <converter/record_decoder.h>
#include <runner/program_caller.h>

#include <copybook/reader.h>

#include <cstdio>

namespace call {
namespace {

// For reports only: a failed write is ignored here, unlike in write below.
void print(FILE *stream, const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

// Flushing each time puts a result out before the next record is called with, and brings a failed
// write to light at once. The exception ends the whole session.
void write(const char *bytes, std::size_t size) {
    if (std::fwrite(bytes, 1, size, stdout) != size || std::fflush(stdout) != 0)
        throw converter::DataFailure(QStringLiteral("cannot write standard output"));
}

// One session of calls: each record in, through the program, and what came back out.
class CallSession {
public:
    // options is kept by reference and must outlive the session.
    CallSession(const CallOptions &options, const copybook::Record &record,
                const copybook::Dialect &dialect, const copybook::CodecOptions &codecOptions)
        : m_options(options), m_plan(record, dialect, codecOptions),
          m_codec(record, dialect, codecOptions),
          m_decoder(m_plan, converter::OutputFormat::JsonLines, converter::ErrorPolicy::Stop),
          m_source(m_plan, options.input, options.raw),
          m_displayPrefix(options.program.toLocal8Bit() + ": ") {}

    // False when a call ended otherwise than by coming back, or a record did not decode.
    bool runAll() {
        bool allWell = true;
        // callWith stands before && so that it runs for every record; the other way round, the
        // first failure would skip all later calls.
        while (const std::optional<std::string> record = m_source.next())
            allWell = callWith(*record) && allWell;
        return allWell;
    }

private:
    // Makes one call and writes its result. Lines the program displays go to standard error, which
    // leaves standard output to the results.
    bool callWith(const std::string &record) {
        runner::CallRequest request;
        request.module = m_options.module;
        request.program = m_options.program;
        request.commarea = QByteArray::fromStdString(record);
        request.timeoutSeconds = m_options.timeoutSeconds;
        const runner::CallOutcome outcome =
            m_caller.call(request, [this](const QByteArray &line, runner::OutputKind kind) {
                // The program's own lines under its name; what the runtime or the caller
                // says about them under the converter's, as its other reports are.
                const QByteArray marked = kind == runner::OutputKind::Program
                                              ? m_displayPrefix + line + '\n'
                                              : where().toUtf8() + m_displayPrefix + line + '\n';
                std::fwrite(marked.constData(), 1, std::size_t(marked.size()), stderr);
            });
        // Decides only whether a report is printed. A nonzero return code or a recorded exception
        // is reported even after a normal return, while the value returned below depends on
        // endedNormally and the decoding.
        const bool quiet = outcome.ending == runner::Ending::Returned && outcome.returnCode == 0 &&
                           outcome.lastException.isEmpty() && runner::endedNormally(outcome);
        if (!quiet)
            print(stderr, where() + runner::describeOutcome(m_options.program, outcome) + '\n');
        // writeResult comes first, so what came back is written even when the call did not end
        // normally.
        return writeResult(record, outcome.commarea) && runner::endedNormally(outcome);
    }

    // "commarea: line 3: ", for a report about the record called with.
    QString where() const {
        // The number is the source's current one, so a report must be made before the next record
        // is read.
        return QStringLiteral("commarea: %1 %2: ")
            .arg(m_options.raw ? QStringLiteral("record") : QStringLiteral("line"))
            .arg(m_source.number());
    }

    // Raw output takes precedence over changes. Those two forms give true once written; only the
    // decoding to JSON lines can give false.
    bool writeResult(const std::string &before, const QByteArray &after) {
        if (m_options.raw) {
            write(after.constData(), std::size_t(after.size()));
            return true;
        }
        if (m_options.changes) {
            const std::string line = changesLine(m_codec, QByteArrayView(before), after);
            write(line.data(), line.size());
            return true;
        }
        // The returned bytes become a chunk of their own. Its first unit is the input's number, so
        // that a diagnostic points to the record called with, and offsets count from the start of
        // the CommArea.
        converter::Chunk chunk;
        chunk.fileName = QStringLiteral("the CommArea %1 returned").arg(m_options.program);
        chunk.firstUnit = m_source.number();
        chunk.fileOffset = 0;
        chunk.bytes.append(after.constData(), std::size_t(after.size()));
        converter::ChunkResult result;
        m_decoder.convert(chunk, result);
        // Output is written before the failure is looked at, so whatever the decoder made is kept
        // and the diagnostics follow on standard error.
        write(result.output.data(), result.output.size());
        std::fwrite(result.diagnostics.data(), 1, result.diagnostics.size(), stderr);
        return !result.failed;
    }

    // The order of these members matters: they are built as declared, and m_decoder and m_source
    // are given m_plan, which must exist by then.
    const CallOptions &m_options;
    converter::RecordPlan m_plan;
    copybook::RecordCodec m_codec;
    converter::RecordDecoder m_decoder;
    RecordSource m_source;
    runner::ProgramCaller m_caller;
    QByteArray m_displayPrefix;
};

} // namespace

int run(const CallOptions &options) {
    // The book is held here until the session is over, as the record chosen from it may refer into
    // it.
    const copybook::Copybook book = converter::readCopybook(options.copybookPath, options.codec);
    const copybook::Record &record =
        converter::chooseCommAreaRecord(book, options.codec.recordName);
    copybook::CodecOptions codecOptions;
    codecOptions.keepTrailingBlanks = options.codec.keepBlanks;
    CallSession session(options, record, converter::dialectOf(options.codec), codecOptions);
    // One bad call among many is enough for kExitBadData. Failures thrown on the way are left to
    // the caller.
    return session.runAll() ? 0 : converter::kExitBadData;
}

} // namespace call
