// SPDX-License-Identifier: MIT
#include "command_table.h"

#include "commands/call.h"
#include "commands/codepages.h"
#include "commands/conversion.h"
#include "commands/diff.h"
#include "commands/inspect.h"
#include "commands/layout.h"
#include "commands/test.h"

#include <converter/failure.h>
#include <runner/program_caller.h>

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace commands {
namespace {

using Commands = std::vector<std::unique_ptr<Command>>;

// Every command, in the order the program's help lists them.
Commands table() {
    // The order also settles whose description an option shared by several commands is listed
    // with, since setUpProgram() keeps the first.
    Commands commands;
    commands.push_back(std::make_unique<LayoutCommand>());
    commands.push_back(std::make_unique<CodePagesCommand>());
    commands.push_back(std::make_unique<DecodeCommand>());
    commands.push_back(std::make_unique<EncodeCommand>());
    commands.push_back(std::make_unique<CallCommand>());
    commands.push_back(std::make_unique<TestCommand>());
    commands.push_back(std::make_unique<DiffCommand>());
    commands.push_back(std::make_unique<InspectCommand>());
    return commands;
}

// Writes UTF-8 whatever the locale. The count written is not looked at here; for standard output,
// run() checks the stream's error state at the end.
void print(FILE *stream, const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

int refuse(const QString &text) {
    print(stderr, text);
    return converter::kExitBadUsage;
}

int printVersion() {
    print(stdout, QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                QCoreApplication::applicationVersion()));
    return 0;
}

// Each name of every command's options, with the name it is told by: "o" is --output.
QHash<QString, QString> optionNames(const Commands &commands) {
    QHash<QString, QString> names;
    for (const auto &command : commands) {
        for (const QCommandLineOption &option : command->options()) {
            const QStringList &all = option.names();
            // max_element gives the first of the longest names, so {"o", "output"} is told as
            // --output under both keys.
            const auto longest =
                std::max_element(all.begin(), all.end(), [](const QString &a, const QString &b) {
                    return a.size() < b.size();
                });
            const QString told = QStringLiteral("--") + *longest;
            // insert() replaces an earlier entry, so for a name that several commands take, the
            // last command's form is the one told.
            for (const QString &name : option.names())
                names.insert(name, told);
        }
    }
    return names;
}

// The program's own parser: its help, and every command's options, so that the command's
// name is found wherever the options stand.
void setUpProgram(QCommandLineParser &parser, const Commands &commands) {
    QString list;
    for (const auto &command : commands) {
        // leftJustified() pads but does not cut: "call PROGRAM COPYBOOK [FILE]" has 28 characters,
        // so its summary starts three columns further right than the padded ones.
        list += QStringLiteral("\n  %1 %2")
                    .arg((command->name() + u' ' + command->info().arguments).leftJustified(25),
                         command->info().summary);
    }
    parser.setApplicationDescription(
        QStringLiteral("Converts COBOL records, laid out by a copybook, to JSON lines or CSV and "
                       "back.\n\nCommands:") +
        list);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({helpOption(), versionOption()});
    // An option that several commands take is listed once, where it first comes.
    QStringList taken;
    for (const auto &command : commands) {
        for (const QCommandLineOption &option : command->options()) {
            // Qt refuses a second option of the same name with a warning, hence the test. Only the
            // first name is looked up, but the names of each option are noted whether or not it
            // was added: when encode's {"o", "output"} comes, "o" is there from decode.
            if (!taken.contains(option.names().constFirst()))
                parser.addOption(option);
            taken << option.names();
        }
    }
    // Positional arguments are declared for the help text alone; QCommandLineParser does not check
    // their number. Each command counts its own in run().
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("One of the commands above (COMMAND --help tells "
                                                "of its options)."));
    parser.addPositionalArgument(QStringLiteral("copybook"),
                                 QStringLiteral("The copybook that lays out the records."));
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("Input files; standard input when none."),
                                 QStringLiteral("[FILE...]"));
}

// Why a command line does not parse: an option of another command named as such.
QString refusal(const QCommandLineParser &parser, const QString &command,
                const QHash<QString, QString> &known) {
    // `codepages -o x` gives "--output is not an option of codepages". A name that no command has,
    // or an option without its value, falls through to Qt's own text.
    for (const QString &name : parser.unknownOptionNames())
        if (known.contains(name))
            return QStringLiteral("%1 is not an option of %2").arg(known.value(name), command);
    return parser.errorText();
}

// Parses the whole command line again with this command's options only, and turns what it throws
// into an exit status. Exceptions other than the three caught here go on to the caller.
int runCommand(Command &command, const QStringList &arguments,
               const QHash<QString, QString> &known) {
    QCommandLineParser parser;
    setUpParser(parser, command);
    try {
        if (!parser.parse(command.spelled(arguments)))
            throw UsageError(refusal(parser, command.name(), known));
        // Looked at before run() counts the arguments, so `diff --help` works without its three
        // files. Given together with --version, --help wins.
        if (parser.isSet(QStringLiteral("help"))) {
            print(stdout, command.help());
            return 0;
        }
        if (parser.isSet(QStringLiteral("version")))
            return printVersion();
        // The parser has dropped the program's name; mid(1) drops the command's. For `commarea
        // decode BOOK A`, run() is given BOOK and A.
        return command.run(parser, parser.positionalArguments().mid(1));
    } catch (const UsageError &error) {
        return refuse(command.usageError(error.message()));
    } catch (const runner::CallError &error) {
        // A program or module that cannot be found or loaded.
        std::fflush(stdout);
        // The status is that of bad usage, but no line points to the help, as the options
        // themselves were understood.
        print(stderr,
              QStringLiteral("%1: %2\n").arg(QCoreApplication::applicationName(), error.message()));
        return converter::kExitBadUsage;
    } catch (const converter::Failure &failure) {
        // Sends out what was already written before the message, so the two keep their order when
        // both streams go to one terminal or file.
        std::fflush(stdout);
        // A Failure without text is told by its status alone; without this test a bare "commarea:
        // " line would be printed.
        if (failure.what()[0] == '\0')
            return failure.status();
        print(stderr, QStringLiteral("%1: %2\n")
                          .arg(QCoreApplication::applicationName(),
                               QString::fromStdString(failure.what())));
        return failure.status();
    }
}

// Finds the command with a first parse that knows the options of all commands, then leaves the
// real parse to runCommand(). Knowing the options matters for those that take a value: in
// `commarea --threads 4 decode BOOK`, 4 belongs to --threads, so the first positional argument is
// "decode" and not "4".
int dispatch(const QStringList &arguments) {
    const Commands commands = table();
    QCommandLineParser parser;
    setUpProgram(parser, commands);
    // A failure is kept until no command has matched: the command's own parse gives a closer
    // message, such as naming an option that belongs to another command.
    const bool parsed = parser.parse(arguments);
    // Empty when there is no positional argument; it then matches no command, and the cases below
    // tell a bare --help or --version from a missing command.
    const QString word = parser.positionalArguments().value(0);
    for (const auto &command : commands)
        if (command->name() == word)
            return runCommand(*command, arguments, optionNames(commands));
    if (!parsed)
        return refuse(usageErrorText(parser.errorText()));
    if (parser.isSet(QStringLiteral("help"))) {
        print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(QStringLiteral("version")))
        return printVersion();
    // Comes after --help and --version, which need no command. A word that is there but matched
    // nothing gets the other message.
    if (word.isEmpty())
        return refuse(usageErrorText(
            QStringLiteral("a command is needed: layout, decode, encode or codepages")));
    return refuse(usageErrorText(QStringLiteral("unknown command '%1'").arg(word)));
}

} // namespace

int run(const QStringList &arguments) {
    // The check below asks both calls: fflush() fails for bytes that cannot go out now, while
    // ferror() still knows of a write that failed earlier in the run.
    const int status = dispatch(arguments);
    // What went to standard output through its buffer, help and layouts among it, is checked
    // once it is all out: a full disk or a closed pipe is a failure like any other.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        // A reader that has gone is told by the status alone.
        if (errno != EPIPE)
            print(stderr, QStringLiteral("%1: cannot write standard output: %2\n")
                              .arg(QCoreApplication::applicationName(),
                                   QString::fromLocal8Bit(std::strerror(errno))));
        // A run that went well but whose output was lost must not end with 0. A status that
        // already tells of a failure is kept, so bad usage stays 2.
        return status == 0 ? converter::kExitBadData : status;
    }
    return status;
}

} // namespace commands
