// SPDX-License-Identifier: MIT
#include "layout.h"

#include <converter/codec_choice.h>
#include <converter/failure.h>
#include <converter/layout_printer.h>

#include <cstdio>
#include <string>
#include <vector>

namespace commands {
namespace {

// Prints the layout of a copybook's records to standard output, as text or as one JSON array. The
// run reads the copybook with the settings taken from the codec options, gathers pointers to the
// records wanted, and renders them all into one string before anything is written. An exception
// while reading or choosing a record therefore leaves standard output empty.
const codec_options::CodecOptionParser kCodec(codec_options::CodecOptionParser::kLayout);

std::string layoutOf(const std::vector<const copybook::Record *> &records, bool json) {
    std::string text;
    if (json) {
        for (const copybook::Record *record : records)
            converter::appendLayoutJson(*record, text);
        // The brackets go on once, around the items of all the records, so several records still
        // make one array.
        return "[" + text + "\n]\n";
    }
    for (const copybook::Record *record : records) {
        // The text is empty only until a record has added to it, so the extra newline falls
        // between records and not before the first.
        if (!text.empty())
            text += '\n';
        text += converter::layoutText(*record);
    }
    return text;
}

} // namespace

LayoutCommand::LayoutCommand()
    : Command({QStringLiteral("layout"), QStringLiteral("COPYBOOK"),
               QStringLiteral("the copybook's items, their offsets and lengths")}) {}

QList<QCommandLineOption> LayoutCommand::options() const {
    return QList<QCommandLineOption>{QCommandLineOption(
               QStringLiteral("json"), QStringLiteral("layout: one JSON array of the items."))} +
           kCodec.options();
}

int LayoutCommand::run(const QCommandLineParser &parser, const QStringList &arguments) {
    if (arguments.isEmpty())
        throw UsageError(QStringLiteral("layout: a copybook is needed"));
    if (arguments.size() > 1)
        throw UsageError(QStringLiteral("layout takes a copybook and no files"));
    const codec_options::CodecSettings settings = codecSettings(kCodec, parser);
    const copybook::Copybook book = converter::readCopybook(arguments.front(), settings);
    // Every record unless --record names one.
    std::vector<const copybook::Record *> records;
    // The pointers gathered here refer to records that book owns, so book has to stay alive and
    // unchanged until layoutOf returns.
    if (settings.recordName.isEmpty()) {
        for (const copybook::Record &record : book.records)
            records.push_back(&record);
    } else {
        records.push_back(&converter::chooseRecord(book, settings.recordName));
    }
    const std::string text = layoutOf(records, parser.isSet(QStringLiteral("json")));
    converter::ignoreClosedPipes();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

} // namespace commands
