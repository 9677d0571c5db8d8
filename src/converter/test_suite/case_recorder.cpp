// SPDX-License-Identifier: MIT
#include "case_recorder.h"

#include "test_suite/case_verdict.h"

#include <converter/failure.h>
#include <converter/text_escaping.h>

namespace suite {

// Turns a finished run back into a line that CaseFileReader can read. line decodes the returned
// CommArea as a single record, makes that JSON the "expect" member, and sets it beside the case's
// own name and given fields.
CaseRecorder::CaseRecorder(const converter::RecordPlan &plan)
    : m_decoder(plan, converter::OutputFormat::JsonLines, converter::ErrorPolicy::Stop) {}

std::string CaseRecorder::line(const TestCase &testCase, const CaseRun &run) {
    converter::Chunk chunk;
    // The decoder's messages start from this name, so they lead back to the case rather than to a
    // file of records.
    chunk.fileName = QStringLiteral("%1: line %2: the CommArea that came back")
                         .arg(testCase.file)
                         .arg(testCase.line);
    chunk.firstUnit = 1;
    chunk.fileOffset = 0;
    chunk.bytes.append(run.outcome.commarea.constData(), std::size_t(run.outcome.commarea.size()));
    converter::ChunkResult result;
    m_decoder.convert(chunk, result);
    if (result.failed) {
        std::string reason = result.diagnostics;
        while (!reason.empty() && reason.back() == '\n')
            reason.pop_back();
        throw converter::DataFailure(QString::fromStdString(reason));
    }
    std::string expect(result.output.data(), result.output.size());
    // The decoder's closing newline would split the case over two lines, and a case must fit on
    // one.
    while (!expect.empty() && expect.back() == '\n')
        expect.pop_back();

    std::string out = "{\"name\":";
    converter::appendJsonString(out, testCase.name.toStdString());
    out += ",\"given\":" + testCase.given + ",\"expect\":" + expect;
    const Ending ending = endingOf(run.outcome);
    // Only one of the two members is written, so a recorded case does not tell GOBACK from STOP
    // RUN.
    if (ending == Ending::GoBack || ending == Ending::StopRun)
        out += ",\"return-code\":" + std::to_string(run.outcome.returnCode);
    else
        out += std::string(",\"ends\":\"") + endingName(ending).data() + '"';
    out += "}\n";
    return out;
}

} // namespace suite
