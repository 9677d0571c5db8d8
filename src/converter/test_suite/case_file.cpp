// SPDX-License-Identifier: MIT
#include "case_file.h"

#include "test_suite/json_writing.h"

#include <converter/failure.h>

#include <QFile>
#include <QSet>

namespace suite {
namespace {

using Type = converter::JsonLine::Type;
using Value = converter::JsonLine::Value;

// A cases file of more is not a suite of cases but something else given by mistake.
constexpr qint64 kLongestLine = 16 * 1024 * 1024;

QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

} // namespace

QLatin1StringView endingName(Ending ending) {
    switch (ending) {
    case Ending::GoBack:
        return QLatin1StringView("goback");
    case Ending::StopRun:
        return QLatin1StringView("stop-run");
    case Ending::Error:
        return QLatin1StringView("error");
    case Ending::Timeout:
        return QLatin1StringView("timeout");
    }
    return {};
}

// Compares against endingName's own spellings, so the two cannot drift apart; a new ending needs
// its case there and its place in this list before a cases file can name it.
std::optional<Ending> endingNamed(std::string_view name) {
    for (const Ending ending : {Ending::GoBack, Ending::StopRun, Ending::Error, Ending::Timeout})
        if (endingName(ending) == QLatin1StringView(name.data(), qsizetype(name.size())))
            return ending;
    return std::nullopt;
}

// The places are worked out once, so that expectField only has to look a path up. The plan is held
// by reference and must outlive the reader.
CaseFileReader::CaseFileReader(const converter::RecordPlan &plan, std::string initial,
                               bool keepBlanks)
    : m_plan(plan), m_places(fieldPlaces(plan)), m_keepBlanks(keepBlanks),
      m_encoder(plan, converter::Framing::Fixed, converter::ErrorPolicy::Stop) {
    m_encoder.setBase(std::move(initial));
}

// Relies on m_where, so read sets it for each line before the first check that can end up here.
void CaseFileReader::refuse(const QString &reason) const {
    throw converter::UsageFailure(QStringLiteral("%1: %2").arg(m_where, reason));
}

// Takes the file a line at a time: readCase parses the line into m_line, readMember sorts its
// members into the case, and commareaOf encodes the given fields. The first line refused ends the
// whole read by exception, so a caller gets every case or none.
std::vector<TestCase> CaseFileReader::read(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw converter::UsageFailure(
            QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
    std::vector<TestCase> cases;
    QSet<QString> names;
    for (std::int64_t number = 1;; ++number) {
        QByteArray line = file.readLine(kLongestLine);
        if (line.isEmpty())
            break;
        m_where = QStringLiteral("%1: line %2").arg(path).arg(number);
        // readLine stops at the limit without an error, so a piece with no newline before the end
        // of the file is a line cut short. The last line may lack its newline, since the file is
        // then at its end.
        if (!line.endsWith('\n') && !file.atEnd())
            refuse(QStringLiteral("longer than %1 bytes").arg(kLongestLine));
        if (line.endsWith('\n'))
            line.chop(1);
        // A blank line is passed over but still counted, so the numbers in messages match those of
        // an editor.
        if (line.trimmed().isEmpty())
            continue;
        TestCase testCase =
            readCase(path, number, std::string_view(line.constData(), std::size_t(line.size())));
        if (names.contains(testCase.name))
            refuse(QStringLiteral("a case named \"%1\" comes before").arg(testCase.name));
        names.insert(testCase.name);
        cases.push_back(std::move(testCase));
    }
    // readLine gives an empty array on a failed read as well as at the end of the file; without
    // this check a read error would pass for a shorter suite.
    if (file.error() != QFileDevice::NoError)
        throw converter::UsageFailure(
            QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
    return cases;
}

TestCase CaseFileReader::readCase(const QString &file, std::int64_t line, std::string_view text) {
    if (!m_line.parse(text))
        refuse(QStringLiteral("column %1: not JSON: %2")
                   .arg(m_line.errorColumn())
                   .arg(QString::fromStdString(m_line.error())));
    const Value &root = m_line.root();
    if (root.type != Type::Object)
        refuse(QStringLiteral("a case is a JSON object"));
    TestCase testCase;
    testCase.file = file;
    testCase.line = line;
    // A case without "given" still goes through the encoder, as an object of no fields, and so
    // starts from the initial bytes.
    testCase.given = "{}";
    QSet<QString> seen;
    for (int i = 0; i < root.count; ++i) {
        // Qualified because the parameter text hides the function of that name here.
        const QString key = suite::text(m_line.memberKey(root, i).text);
        if (seen.contains(key))
            refuse(QStringLiteral("\"%1\" is given twice").arg(key));
        seen.insert(key);
        readMember(testCase, m_line.memberKey(root, i).text, m_line.memberValue(root, i));
    }
    if (testCase.name.isEmpty())
        refuse(QStringLiteral("a case needs a \"name\""));
    // Made only after the loop, because "given" may stand anywhere among the members.
    testCase.commarea = commareaOf(testCase);
    return testCase;
}

void CaseFileReader::readMember(TestCase &testCase, std::string_view key, const Value &value) {
    const QString name = text(key);
    const auto need = [&](Type type, const char *what) {
        if (value.type != type)
            refuse(QStringLiteral("\"%1\" is %2").arg(name, QLatin1StringView(what)));
    };
    if (key == "name") {
        need(Type::String, "a string");
        testCase.name = text(value.text);
        if (testCase.name.isEmpty())
            refuse(QStringLiteral("\"name\" is empty"));
    } else if (key == "given") {
        need(Type::Object, "an object of fields");
        // Drops the "{}" that readCase put there, since appendJson adds to the string.
        testCase.given.clear();
        appendJson(m_line, value, testCase.given);
    } else if (key == "expect") {
        need(Type::Object, "an object of fields");
        readExpect(testCase, value, QString());
    } else if (key == "return-code") {
        // The number's own text must read as an int: 12 passes, while 1.5, 1e2 and a value beyond
        // int's range are refused.
        bool ok = value.type == Type::Number;
        const int code = ok ? text(value.text).toInt(&ok) : 0;
        if (!ok)
            refuse(QStringLiteral("\"return-code\" is a whole number"));
        testCase.returnCode = code;
    } else if (key == "ends") {
        const std::optional<Ending> ending =
            value.type == Type::String ? endingNamed(value.text) : std::nullopt;
        if (!ending)
            refuse(QStringLiteral("\"ends\" is one of goback, stop-run, error, timeout"));
        testCase.ends = ending;
    } else if (key == "displays") {
        need(Type::Array, "an array of lines");
        for (int i = 0; i < value.count; ++i) {
            const Value &line = m_line.element(value, i);
            if (line.type != Type::String)
                refuse(QStringLiteral("\"displays\" holds lines, each a string"));
            testCase.displays << text(line.text);
        }
    } else {
        refuse(QStringLiteral("\"%1\" is not part of a case: it has name, given, expect, "
                              "return-code, ends and displays")
                   .arg(name));
    }
}

// Flattens the nested value into one path for each leaf: {"A":{"T":[{"F":1},{"F":2}]}} gives
// A.T(1).F and A.T(2).F, subscripts counting from 1 as in COBOL. An empty object or array has no
// leaf and so expects nothing.
void CaseFileReader::readExpect(TestCase &testCase, const Value &value, const QString &path) {
    if (value.type == Type::Object) {
        for (int i = 0; i < value.count; ++i) {
            const QString key = text(m_line.memberKey(value, i).text);
            readExpect(testCase, m_line.memberValue(value, i),
                       path.isEmpty() ? key : path + u'.' + key);
        }
    } else if (value.type == Type::Array) {
        for (int i = 0; i < value.count; ++i)
            readExpect(testCase, m_line.element(value, i),
                       QStringLiteral("%1(%2)").arg(path).arg(i + 1));
    } else {
        expectField(testCase, path, value);
    }
}

// The expected value as decode would write it back: a number at its picture's scale, text
// without the blanks that decode cuts.
void CaseFileReader::expectField(TestCase &testCase, const QString &path, const Value &value) {
    // Only named elementary occurrences are in m_places, so a path that stops at a group, or a
    // subscript past the table's largest size, is refused here.
    const auto place = m_places.constFind(path);
    if (place == m_places.constEnd())
        refuse(QStringLiteral("expect: %1 is not a field of %2").arg(path, m_plan.record().name()));
    ExpectedField field;
    field.path = path;
    // Null is taken for a field of either kind, before the type check, and has no value to encode.
    if (value.type == Type::Null) {
        field.isNull = true;
        testCase.expect.push_back(field);
        return;
    }
    const copybook::FieldCodec &codec = m_plan.field(place->item);
    field.number = codec.isNumeric();
    if (value.type != (field.number ? Type::Number : Type::String))
        refuse(QStringLiteral("expect: %1 is %2").arg(path, field.number ? "a number" : "text"));
    const copybook::Location where{m_plan.record(), place->item, place->offset, place->subscripts};
    // Encoding into a scratch field and decoding it again gives the form that a result will have:
    // for a picture with two decimals, 1.5 becomes 1.50. It also refuses, while the file is being
    // read, a value that the field cannot hold.
    std::string bytes(std::size_t(codec.length()), m_plan.space());
    std::string written;
    try {
        codec.encode(value.text, bytes.data(), where);
        codec.decode(bytes.data(), written, where);
    } catch (const copybook::FieldError &error) {
        refuse(QStringLiteral("expect: %1").arg(error.message()));
    }
    // When blanks are kept, text is taken as the case wrote it; the round trip above has then only
    // checked that it encodes. Numbers take the decoded form either way.
    field.value =
        QString::fromStdString(m_keepBlanks && !field.number ? std::string(value.text) : written);
    testCase.expect.push_back(field);
}

// Runs the encoder on a chunk of one record, the case's given object. The chunk carries the case's
// own file and line, so that the encoder's messages point into the cases file.
QByteArray CaseFileReader::commareaOf(const TestCase &testCase) {
    converter::Chunk chunk;
    chunk.fileName = testCase.file;
    chunk.firstUnit = testCase.line;
    chunk.fileOffset = 0;
    chunk.bytes.reserveMore(testCase.given.size() + converter::JsonLine::kReadAhead);
    chunk.bytes.append(testCase.given.data(), testCase.given.size());
    converter::ChunkResult result;
    m_encoder.convert(chunk, result);
    std::string diagnostics = result.diagnostics;
    while (!diagnostics.empty() && diagnostics.back() == '\n')
        diagnostics.pop_back();
    if (result.failed) {
        // The encoder names the file and the line; the case's part goes after them.
        QString reason = QString::fromStdString(diagnostics);
        // refuse puts m_where in front again, so the encoder's copy is cut off first, with the two
        // characters of ": " after it.
        if (reason.startsWith(m_where + QLatin1StringView(": ")))
            reason.remove(0, m_where.size() + 2);
        refuse(QStringLiteral("given: ") + reason);
    }
    // Diagnostics without a failure are warnings: the case stands, and they gather over all the
    // lines read.
    if (!diagnostics.empty())
        m_warnings << QString::fromStdString(diagnostics);
    return QByteArray(result.output.data(), qsizetype(result.output.size()));
}

} // namespace suite
