// SPDX-License-Identifier: MIT
#include "copybook/source_code.h"

#include <QStringView>

#include <algorithm>

namespace copybook::detail {

namespace {

// As GnuCOBOL reads a tab: up to the next column after a multiple of eight.
constexpr int kTabWidth = 8;
// Fixed format: columns 1-6 are the sequence area, 7 the indicator, 8-72 the code, and the
// rest is identification.
constexpr int kIndicatorColumn = 7;
constexpr int kLastCodeColumn = 72;

QString expandTabs(QStringView line) {
    QString expanded;
    expanded.reserve(line.size());
    for (QChar ch : line) {
        if (ch == QLatin1Char('\t')) {
            do
                expanded += QLatin1Char(' ');
            while (expanded.size() % kTabWidth != 0);
        } else {
            expanded += ch;
        }
    }
    return expanded;
}

bool isQuote(QChar ch) {
    return ch == QLatin1Char('"') || ch == QLatin1Char('\'');
}

class Preparer {
public:
    Preparer(const QString &fileName, SourceFormat format)
        : m_fileName(fileName), m_format(format) {}

    void addLine(QStringView rawLine, int lineNumber) {
        const QString line = expandTabs(rawLine);
        m_line = lineNumber;
        if (isDirective(line) || isListingControl(line))
            return;
        if (m_format == SourceFormat::Free) {
            appendCode(line, 0, line.size(), QChar(), true);
            return;
        }
        if (line.size() < kIndicatorColumn)
            return;
        const QChar indicator = line[kIndicatorColumn - 1];
        const qsizetype end = std::min<qsizetype>(line.size(), kLastCodeColumn);
        switch (indicator.unicode()) {
        case ' ':
            appendCode(line, kIndicatorColumn, end, QChar(), true);
            return;
        case '*':
        case '/':
        case 'D':
        case 'd':
            return; // comments, and debugging lines, which a compile without debugging skips
        case '-':
            addContinuation(line, end);
            return;
        default:
            fail(kIndicatorColumn,
                 QStringLiteral("invalid indicator '%1' in column 7").arg(indicator));
        }
    }

    SourceCode finish() {
        // The end of the text is just after its last word, where a missing period goes.
        qsizetype last = m_source.code.size() - 1;
        while (last >= 0 && m_source.code[last].isSpace())
            --last;
        m_source.end = last < 0
                           ? Position{std::max(m_line, 1), 1}
                           : Position{m_source.positions[static_cast<size_t>(last)].line,
                                      m_source.positions[static_cast<size_t>(last)].column + 1};
        return std::move(m_source);
    }

private:
    [[noreturn]] void fail(int column, const QString &message) const {
        throw CopybookError(m_fileName, m_line, column, message);
    }

    // ">>SOURCE [FORMAT] [IS] FREE|FIXED" switches the format from the next line on; fixed
    // format takes a directive from column 7 on.
    // EJECT, SKIP1, SKIP2 and SKIP3 shape a compiler's listing and say nothing of the data.
    bool isListingControl(const QString &line) const {
        QStringView code(line);
        if (m_format == SourceFormat::Fixed) {
            if (line.size() < kIndicatorColumn || line[kIndicatorColumn - 1] != QLatin1Char(' '))
                return false;
            code = code.sliced(
                kIndicatorColumn,
                std::max<qsizetype>(0, std::min<qsizetype>(line.size(), kLastCodeColumn) -
                                           kIndicatorColumn));
        }
        code = code.trimmed();
        if (code.endsWith(u'.'))
            code.chop(1);
        for (const QStringView word : {u"EJECT", u"SKIP1", u"SKIP2", u"SKIP3"})
            if (code.compare(word, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    bool isDirective(const QString &line) {
        const qsizetype from = m_format == SourceFormat::Fixed ? kIndicatorColumn - 1 : 0;
        qsizetype start = from;
        while (start < line.size() && line[start] == QLatin1Char(' '))
            ++start;
        if (!QStringView(line).sliced(std::min(start, line.size())).startsWith(u">>"))
            return false;
        if (m_format == SourceFormat::Fixed && line.size() >= kIndicatorColumn &&
            line[kIndicatorColumn - 1] != QLatin1Char(' ') &&
            line[kIndicatorColumn - 1] != QLatin1Char('>'))
            return false;
        const int column = static_cast<int>(start) + 1;
        QStringView rest = QStringView(line).sliced(start + 2);
        if (m_format == SourceFormat::Fixed)
            rest = rest.first(std::clamp<qsizetype>(kLastCodeColumn - start - 2, 0, rest.size()));
        const qsizetype comment = rest.indexOf(u"*>");
        if (comment >= 0)
            rest = rest.first(comment);
        const QStringList words =
            rest.toString().toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty() || words.front() != QLatin1StringView("SOURCE"))
            fail(column, QStringLiteral("the directive >>%1 is not supported")
                             .arg(words.isEmpty() ? QString() : words.front()));
        qsizetype at = 1;
        if (at < words.size() && words[at] == QLatin1StringView("FORMAT"))
            ++at;
        if (at < words.size() && words[at] == QLatin1StringView("IS"))
            ++at;
        if (at + 1 != words.size())
            fail(column, QStringLiteral("expected FREE or FIXED in >>SOURCE FORMAT"));
        if (words[at] == QLatin1StringView("FREE"))
            m_format = SourceFormat::Free;
        else if (words[at] == QLatin1StringView("FIXED"))
            m_format = SourceFormat::Fixed;
        else
            fail(column, QStringLiteral("expected FREE or FIXED in >>SOURCE FORMAT, found %1")
                             .arg(words[at]));
        return true;
    }

    void append(QChar ch, int column) {
        m_source.code += ch;
        m_source.positions.push_back(Position{m_line, column});
    }

    // Appends line[from, end) up to a "*>" comment outside literals, the line read as
    // starting inside a literal opened with quote when quote is not null. A new line is
    // separated from the code before it; a line with nothing but blanks and comments adds
    // nothing, so that it cannot split a line from its continuation.
    void appendCode(const QString &line, qsizetype from, qsizetype end, QChar quote, bool newLine) {
        qsizetype stop = from;
        bool blank = true;
        for (; stop < end; ++stop) {
            const QChar ch = line[stop];
            if (!quote.isNull()) {
                if (ch == quote)
                    quote = QChar();
            } else if (isQuote(ch)) {
                quote = ch;
            } else if (ch == QLatin1Char('*') && stop + 1 < end &&
                       line[stop + 1] == QLatin1Char('>')) {
                break;
            }
            blank = blank && ch == QLatin1Char(' ');
        }
        if (newLine) {
            if (blank)
                return;
            if (!m_source.code.isEmpty())
                append(QLatin1Char('\n'), static_cast<int>(from) + 1);
        }
        for (qsizetype at = from; at < stop; ++at)
            append(line[at], static_cast<int>(at) + 1);
        m_openQuote = quote;
        // A literal still open runs on to the last code column, blanks included, in case the
        // next line continues it.
        if (!quote.isNull() && m_format == SourceFormat::Fixed)
            for (qsizetype at = stop; at < kLastCodeColumn; ++at)
                append(QLatin1Char(' '), static_cast<int>(at) + 1);
    }

    // A '-' in the indicator: an open literal goes on after the continuation line's first
    // quote; otherwise the line's first word continues the last word of the line before.
    void addContinuation(const QString &line, qsizetype end) {
        qsizetype first = kIndicatorColumn;
        while (first < end && line[first] == QLatin1Char(' '))
            ++first;
        if (first >= end)
            return;
        if (m_source.code.isEmpty())
            fail(kIndicatorColumn, QStringLiteral("a continuation line with no line before it"));
        if (!m_openQuote.isNull()) {
            if (line[first] != m_openQuote)
                fail(static_cast<int>(first) + 1,
                     QStringLiteral("expected %1 to go on with the continued literal")
                         .arg(m_openQuote));
            ++first;
        } else {
            while (m_source.code.endsWith(QLatin1Char(' '))) {
                m_source.code.chop(1);
                m_source.positions.pop_back();
            }
        }
        appendCode(line, first, end, m_openQuote, false);
    }

    const QString &m_fileName;
    SourceFormat m_format;
    SourceCode m_source;
    QChar m_openQuote;
    int m_line = 0;
};

} // namespace

Position SourceCode::at(qsizetype index) const {
    return index < std::ssize(positions) ? positions[static_cast<size_t>(index)] : end;
}

SourceCode prepareSource(const QString &text, const QString &fileName, SourceFormat format) {
    Preparer preparer(fileName, format);
    // A byte order mark that an editor left is not in the first line's columns.
    QStringView lines(text);
    if (lines.startsWith(QChar(0xFEFF)))
        lines = lines.sliced(1);
    int lineNumber = 0;
    for (QStringView line : lines.split(u'\n')) {
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1);
        preparer.addLine(line, lineNumber);
    }
    return preparer.finish();
}

} // namespace copybook::detail
