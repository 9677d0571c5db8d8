// SPDX-License-Identifier: MIT
#pragma once

#include "commands/command.h"

#include <converter/options.h>

namespace commands {

// What decode and encode share: records and JSON lines through the same options, one way
// or the other.
class ConversionCommand : public Command {
public:
    QList<QCommandLineOption> options() const override;
    int run(const QCommandLineParser &parser, const QStringList &arguments) override;
    // What a command line parsed with options() asks for, given the arguments after the
    // command's name; throws UsageError.
    converter::Options read(const QCommandLineParser &parser, const QStringList &arguments) const;

protected:
    ConversionCommand(const QString &name, const QString &summary, bool decodes);

private:
    bool m_decodes;
};

// `decode`: records to JSON lines or CSV.
class DecodeCommand : public ConversionCommand {
public:
    DecodeCommand();
};

// `encode`: JSON lines to records.
class EncodeCommand : public ConversionCommand {
public:
    EncodeCommand();
};

// Why decode refuses a command line, given the arguments after the program's name (the
// first of them "decode"); empty when it takes it.
QString decodeRefusal(const QStringList &arguments);

// --segment-field and --segment, for every command that reads a record's view by a field.
QList<QCommandLineOption> segmentOptions();
// The field and the views they name, into the options; throws UsageError.
void readSegments(const QCommandLineParser &parser, converter::Options &options);

} // namespace commands
