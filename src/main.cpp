// SPDX-License-Identifier: MIT
#include "components/registration.h"
#include "platform/error_report.h"
#include "record_window/field_layout.h"
#include "record_window/field_window.h"
#include "record_window/file_problem.h"
#include "shell/command_line.h"
#include "shell/display_failure.h"
#include "shell/identity.h"
#include "workflow/program.h"
#include "workflow/record_window_calls.h"

#include <codec_options/codec_option_parser.h>

#include <QFileInfo>

#include <memory>

namespace {

LayoutChoice choiceOf(const CommandLine &line) {
    const codec_options::CodecSettings &codec = line.codec;
    LayoutChoice choice;
    choice.format = codec.freeFormat ? copybook::SourceFormat::Free : copybook::SourceFormat::Fixed;
    choice.record = codec.recordName;
    choice.codePage = codec.codePage;
    choice.dialect = codec_options::compilerName(codec.compiler);
    choice.fullBinary = codec.fullBinary;
    if (codec.binarySizes)
        choice.binarySize = codec_options::binarySizesName(*codec.binarySizes);
    return choice;
}

RecordFile::Framing framingOf(codec_options::Framing framing) {
    switch (framing) {
    case codec_options::Framing::Rdw:
        return RecordFile::Framing::Rdw;
    case codec_options::Framing::Vb:
        return RecordFile::Framing::Vb;
    case codec_options::Framing::Fixed:
    case codec_options::Framing::Vbs: // refused by the command line
        break;
    }
    return RecordFile::Framing::Fixed;
}

// The record window on its own, for a copybook read and a file of records or none, with
// Call Program… through the registry's programs.
int runRecordWindow(const CommandLine &line, const automation::Registry &registry) {
    FieldWindow window(FieldLayout::unavailable(QString()));
    offerProgramCalls(window, programsFrom(registry));
    window.placeBeside(nullptr);
    window.show();
    window.activateWindow();
    if (window.openCopybook(line.copybook, choiceOf(line)) && !line.records.isEmpty())
        window.openRecords(line.records, framingOf(line.codec.framing),
                           window.layout()->record()->maxLength());
    return QApplication::exec();
}

} // namespace

int main(int argc, char **argv) {
    setProgramIdentity();
    const CommandLine line = readCommandLine(argc, argv);
    if (line.exitStatus)
        return *line.exitStatus;
    // A copybook that does not read, or a file that is not there, is told before any window.
    if (!line.copybook.isEmpty()) {
        const auto layout = FieldLayout::fromFile(line.copybook, choiceOf(line));
        if (!layout->record())
            return refuseCommandLine(layout->error());
        if (!line.records.isEmpty())
            if (const QString problem = unreadableFile(line.records); !problem.isEmpty())
                return refuseCommandLine(problem);
    }

    auto displayFailure = std::make_unique<DisplayFailureReport>();
    platform::Application app(argc, argv, QString::fromLatin1(kErrorReportTitle));
    displayFailure.reset();
    setDesktopIdentity();

    try {
        automation::Registry registry;
        registerComponents(registry);
        if (!line.copybook.isEmpty())
            return runRecordWindow(line, registry);
        return runForm1(registry);
    } catch (...) {
        platform::reportFatalError(QString::fromLatin1(kErrorReportTitle),
                                   platform::currentExceptionMessage());
    }
}
