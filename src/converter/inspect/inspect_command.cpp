// SPDX-License-Identifier: MIT
#include "inspect_command.h"

#include "inspect/copybook_check.h"
#include "inspect/file_guess.h"
#include "inspect/guess_words.h"

#include <converter/failure.h>

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace inspect {
namespace {

// Reads the start of a file, has it guessed and prints the result as lines of a key and a value.
// The whole report is gathered in one string before anything is written, so a failure while
// reading or in the copybook's check leaves no half report. The exit status depends on the framing
// alone, whatever became of the code page.
constexpr int kExitUntold = 1;

// Does not look at what fwrite returns: run asks the stream for errors after its flush.
void print(FILE *stream, const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

QString line(const char *key, const QString &value) {
    return QStringLiteral("%1: %2\n").arg(QLatin1StringView(key), value);
}

// A size of -1 means unknown, as guessFile takes it.
struct FileStart {
    QByteArray bytes;
    std::int64_t size = -1; // of a regular file
};

// The file's first kStartBytes, whatever its size; throws UsageFailure when it cannot be read.
FileStart readStart(const QString &path) {
    QFile file(path);
    const QFileInfo info(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        throw converter::UsageFailure(
            QStringLiteral("%1: cannot open: %2")
                .arg(path, info.isDir() ? QStringLiteral("a directory") : file.errorString()));
    FileStart start;
    // A pipe has no size to ask for, so it stays at -1 unless its end is met below.
    start.size = info.isFile() ? file.size() : -1;
    start.bytes.resize(qsizetype(kStartBytes));
    qsizetype done = 0;
    // One read may give fewer bytes than asked for, as pipes do, so reading goes on until the
    // buffer is full or a read gives nothing.
    while (done < start.bytes.size()) {
        const qint64 got = file.read(start.bytes.data() + done, start.bytes.size() - done);
        if (got < 0)
            throw converter::UsageFailure(
                QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
        if (got == 0)
            break;
        done += qsizetype(got);
    }
    // Cuts off the part of the buffer that was not filled, or it would be guessed from as if it
    // were the file's.
    start.bytes.truncate(done);
    // Fewer bytes than asked for are all there is: a pipe that ended, a file that shrank.
    if (done < kStartBytes)
        start.size = done;
    return start;
}

QString framingLines(const FramingGuess &framing) {
    QString text = line("framing", framingWords(framing)) +
                   line("framing-certainty", certaintyWords(framing.certainty));
    if (framing.kind == Framing::Fixed) {
        QStringList lengths;
        for (const int length : framing.lengths)
            lengths << QString::number(length);
        text += line("record-lengths", lengths.join(u' '));
    }
    if (framing.kind != Framing::Unknown)
        text += line("records-seen", QString::number(framing.records));
    // Both tests are needed: blocked is set for spanned segments, not for vb.
    if (framing.kind == Framing::Vb || framing.blocked)
        text += line("blocks-seen", QString::number(framing.blocks));
    return text;
}

QString textLines(const TextGuess &text) {
    QString lines =
        line("encoding", encodingWords(text.encoding)) +
        line("encoding-certainty", certaintyWords(text.encodingCertainty)) +
        line("codepage", text.codePage.isEmpty() ? QStringLiteral("unknown") : text.codePage) +
        line("codepage-certainty", certaintyWords(text.codePageCertainty));
    // Ties are listed from two pages up; chooseAmong clears a list of one.
    if (!text.ties.isEmpty())
        lines += line("codepage-tie", text.ties.join(u' '));
    return lines;
}

} // namespace

int run(const InspectOptions &options, const DecodeCheck &decodeRefusal) {
    const FileStart start = readStart(options.file);
    // A view into start's buffer, which must outlive the guess and the copybook's check.
    const std::string_view bytes(start.bytes.constData(), std::size_t(start.bytes.size()));
    const FileGuess guess = guessFile(bytes, start.size);
    QString text =
        line("file", options.file) +
        line("size", start.size < 0 ? QStringLiteral("unknown") : QString::number(start.size)) +
        line("read", QString::number(start.bytes.size())) + framingLines(guess.framing) +
        textLines(guess.text);
    if (!options.copybook.isEmpty())
        text += copybookLines(options, guess, bytes, start.size, decodeRefusal);
    print(stdout, text);
    // Output may still wait in the buffer, so a full disk can first show at the flush; without it
    // the status could report success for a lost report.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw converter::DataFailure(QStringLiteral("cannot write standard output"));
    return guess.framing.kind == Framing::Unknown ? kExitUntold : 0;
}

} // namespace inspect
