// SPDX-License-Identifier: MIT
// The JSON line reader that encode uses, and the escaping of JSON strings and CSV fields.
#include <converter/json_line.h>
#include <converter/json_syntax.h>
#include <converter/text_escaping.h>

#include <QTest>

using converter::JsonLine;

// Checks the converter's text layer with tables of rows: QTest runs each `_data` slot first, and
// the slot of the same name then runs once for each row. Escaping is tested on its own by
// appending to a string. Line reading goes through `JsonLine`: parse a line, then walk from the
// root value, or read back the error and its column. The last pair holds the parser against
// `findJsonFault`, a second judge of the same text, over many small changes to a few seed lines.
class TestConverterText : public QObject {
    Q_OBJECT

private slots:
    void jsonStrings_data();
    void jsonStrings();
    void csvFields_data();
    void csvFields();
    void linesThatParse_data();
    void linesThatParse();
    void linesThatDoNot_data();
    void linesThatDoNot();
    void numbersKeepTheirText();
    void parserAgreesWithTheGrammar_data();
    void parserAgreesWithTheGrammar();
};

void TestConverterText::jsonStrings_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("plain") << QByteArray("JOHN SMITH") << QByteArray(R"("JOHN SMITH")");
    QTest::newRow("empty") << QByteArray() << QByteArray(R"("")");
    QTest::newRow("quote and backslash") << QByteArray(R"(a"b\c)") << QByteArray(R"("a\"b\\c")");
    QTest::newRow("named controls") << QByteArray("\b\f\n\r\t") << QByteArray(R"("\b\f\n\r\t")");
    // The length is passed with the bytes here and in the next row. Without it QByteArray would
    // stop at the first zero byte, and the "nul" row would test "a" instead of the three bytes of
    // "a\0b".
    QTest::newRow("other controls") << QByteArray("\x01\x1f", 2) << QByteArray(R"("\u0001\u001f")");
    QTest::newRow("nul") << QByteArray("a\0b", 3) << QByteArray(R"("a\u0000b")");
    QTest::newRow("delete and beyond pass")
        << QByteArray("\x7f\xc3\xa9") << QByteArray("\"\x7f\xc3\xa9\"");
    QTest::newRow("slash passes") << QByteArray("a/b") << QByteArray(R"("a/b")");
}

void TestConverterText::jsonStrings() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, json);
    // The output starts with "x" to prove that the function appends: an implementation that
    // cleared or assigned the string would lose it and fail every row.
    std::string out = "x";
    converter::appendJsonString(out, std::string_view(text.constData(), std::size_t(text.size())));
    QCOMPARE(QByteArray::fromStdString(out), "x" + json);
}

void TestConverterText::csvFields_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("csv");
    QTest::newRow("plain") << QByteArray("abc") << QByteArray("abc");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("blanks kept") << QByteArray(" a ") << QByteArray(" a ");
    // A field is put in quotes when it holds a comma, a quote, a line feed or a carriage return.
    // Blanks at its ends do not cause quoting, and a quote inside is doubled, so say "hi" becomes
    // "say ""hi""" with three quotes at the end.
    QTest::newRow("comma") << QByteArray("a,b") << QByteArray(R"("a,b")");
    QTest::newRow("quote") << QByteArray(R"(say "hi")") << QByteArray(R"("say ""hi""")");
    QTest::newRow("line feed") << QByteArray("a\nb") << QByteArray("\"a\nb\"");
    QTest::newRow("carriage return") << QByteArray("a\rb") << QByteArray("\"a\rb\"");
}

void TestConverterText::csvFields() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, csv);
    std::string out;
    converter::appendCsvField(out, std::string_view(text.constData(), std::size_t(text.size())));
    QCOMPARE(QByteArray::fromStdString(out), csv);
}

void TestConverterText::linesThatParse_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("firstString"); // of the first member's value, when a string

    QTest::newRow("object") << QByteArray(R"({"A":"x","B":[1,2,{"C":null}],"D":true})")
                            << QByteArray("x");
    QTest::newRow("blanks and CR") << QByteArray(" { \"A\" : \"x\" }\r") << QByteArray("x");
    QTest::newRow("escapes") << QByteArray(R"({"A":"\"\\\/\b\f\n\r\t"})")
                             << QByteArray("\"\\/\b\f\n\r\t");
    QTest::newRow("unicode escape")
        << QByteArray(R"({"A":"\u00e9\u20AC"})") << QByteArray("\xc3\xa9\xe2\x82\xac");
    // The two escapes make one code point: 0xd83d gives 0x3d * 0x400 = 0xf400, 0xde00 gives 0x200,
    // and with 0x10000 added that is 0x1f600, four bytes in UTF-8. Encoding each half by itself
    // would give six bytes that are not valid UTF-8.
    QTest::newRow("surrogate pair")
        << QByteArray(R"({"A":"\ud83d\ude00"})") << QByteArray("\xf0\x9f\x98\x80");
    QTest::newRow("UTF-8 as is") << QByteArray("{\"A\":\"\xc3\xa9\"}") << QByteArray("\xc3\xa9");
    QTest::newRow("empty object") << QByteArray("{}") << QByteArray();
}

void TestConverterText::linesThatParse() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, firstString);
    JsonLine json;
    QVERIFY2(json.parse(std::string_view(line.constData(), std::size_t(line.size()))),
             json.error().c_str());
    const JsonLine::Value &root = json.root();
    // Rows of this table must therefore be objects whose first key is A, or the empty object,
    // which has no first member to look at and ends the test just below.
    QCOMPARE(root.type, JsonLine::Type::Object);
    if (root.count == 0)
        return;
    const JsonLine::Value &first = json.memberValue(root, 0);
    QCOMPARE(QByteArray::fromStdString(std::string(json.memberKey(root, 0).text)), QByteArray("A"));
    QCOMPARE(QByteArray::fromStdString(std::string(first.text)), firstString);
}

void TestConverterText::linesThatDoNot_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("error");

    // Columns count from 1 and point at the byte where reading cannot go on. In {"A":nope} the
    // brace is 1, the key with its quotes 2 to 4, the colon 5, so the word is at 6. Where the text
    // simply ends, the column is one past the last byte, which makes it 1 for an empty line.
    QTest::newRow("empty") << QByteArray() << 1 << "expected a value";
    QTest::newRow("bare word") << QByteArray("{\"A\":nope}") << 6 << "expected a value";
    QTest::newRow("unquoted key") << QByteArray("{A:1}") << 2 << "expected a key";
    QTest::newRow("no colon") << QByteArray("{\"A\" 1}") << 6 << "expected ':' after a key";
    QTest::newRow("trailing comma") << QByteArray("{\"A\":1,}") << 8 << "expected a key";
    QTest::newRow("unclosed object") << QByteArray("{\"A\":1") << 7 << "expected ',' or '}'";
    QTest::newRow("unclosed array") << QByteArray("[1 2]") << 4 << "expected ',' or ']'";
    QTest::newRow("two values") << QByteArray("{} {}") << 4 << "unexpected text after the value";
    QTest::newRow("leading zero") << QByteArray("[01]") << 3 << "a number with a leading zero";
    QTest::newRow("bare point") << QByteArray("[1.]") << 4 << "expected a digit after '.'";
    QTest::newRow("bare exponent") << QByteArray("[1e]") << 4 << "expected a digit in the exponent";
    QTest::newRow("plus sign") << QByteArray("[+1]") << 2 << "expected a value";
    QTest::newRow("unclosed string")
        << QByteArray("[\"abc") << 6 << "a string without its closing quote";
    QTest::newRow("raw control") << QByteArray("[\"a\tb\"]") << 4
                                 << "a control character in a string";
    QTest::newRow("unknown escape")
        << QByteArray(R"(["\x"])") << 4 << "an unknown escape in a string";
    QTest::newRow("short unicode escape")
        << QByteArray(R"(["\u12"])") << 5 << "expected four hexadecimal digits after \\u";
    // A surrogate fault is found after the whole escape has been read: the backslash is at column
    // 3, the four digits fill 5 to 8, and the error stands at 9. The UTF-8 rows below differ,
    // pointing at the first byte of the bad sequence.
    QTest::newRow("lone high surrogate")
        << QByteArray(R"(["\ud800x"])") << 9 << "a high surrogate without its low surrogate";
    QTest::newRow("lone low surrogate")
        << QByteArray(R"(["\udc00"])") << 9 << "a lone low surrogate";
    QTest::newRow("bad UTF-8") << QByteArray("[\"\xc3(\"]") << 3 << "a string that is not UTF-8";
    QTest::newRow("overlong UTF-8")
        << QByteArray("[\"\xc0\xaf\"]") << 3 << "a string that is not UTF-8";
    // The refusal comes at column 202 of 300 open brackets, so it is the depth limit that stops
    // the parser and not the end of the text.
    QTest::newRow("too deep") << QByteArray(300, '[') << 202 << "nested too deeply";
}

void TestConverterText::linesThatDoNot() {
    QFETCH(QByteArray, line);
    QFETCH(int, column);
    QFETCH(QString, error);
    JsonLine json;
    QVERIFY(!json.parse(std::string_view(line.constData(), std::size_t(line.size()))));
    QCOMPARE(QString::fromStdString(json.error()), error);
    QCOMPARE(json.errorColumn(), column);
}

void TestConverterText::numbersKeepTheirText() {
    JsonLine json;
    // The first number has 20 significant digits, more than a double holds, and 1E+3 would be
    // printed differently after a conversion. Both come back unchanged only if the element keeps
    // the characters of the line.
    const std::string line = R"([123456789012345678.99,-0.07,1E+3,0])";
    QVERIFY(json.parse(line));
    const QStringList expected{"123456789012345678.99", "-0.07", "1E+3", "0"};
    QCOMPARE(json.root().count, int(expected.size()));
    for (int i = 0; i < json.root().count; ++i) {
        const JsonLine::Value &number = json.element(json.root(), i);
        QCOMPARE(number.type, JsonLine::Type::Number);
        QCOMPARE(QString::fromStdString(std::string(number.text)), expected[i]);
    }
}

void TestConverterText::parserAgreesWithTheGrammar_data() {
    QTest::addColumn<QByteArray>("seed");
    QTest::newRow("a record") << QByteArray(
        R"({"A":"x\u00e9y","B":[1,-2.5e+3,{"C":null}],"D":true,"E":false,"F":0})");
    QTest::newRow("nested") << QByteArray(R"([[{"":[]}],{"k":"\\\"\ud83d\ude00"}])");
    // A single value is a whole line for the parser, not just an object or array. This seed also
    // leads to the check of the number's own text further down, which needs a number at the root.
    QTest::newRow("a number alone") << QByteArray(" -12.5e+3 ");
    QTest::newRow("a word alone") << QByteArray("true");
    QTest::newRow("null and blanks") << QByteArray(" null  ");
    QTest::newRow("blanks") << QByteArray(" { \"A\" : [ 1 , \"b\" ] } \r");
}

// Every line one character away from a seed, by replacing or dropping it: the parser takes
// exactly the lines that the grammar takes, so that none is encoded from a half-read line
// and every refusal has its reason. Read where it is, with bytes after it that would go on
// its last token, it parses the same.
void TestConverterText::parserAgreesWithTheGrammar() {
    QFETCH(QByteArray, seed);
    static const QByteArray replacements("{}[]\",:0-+.eE \\u1fa\x01\xc3\xa9\x80");
    // One reader serves all the lines, so nothing from one parse, such as an old error or old
    // values, may show in the next.
    JsonLine json;
    // A failed check returns from this lambda alone, so the loops below carry on with the next
    // line.
    const auto check = [&](const QByteArray &line) {
        const std::string_view text(line.constData(), std::size_t(line.size()));
        const converter::JsonFault fault = converter::findJsonFault(text);
        QVERIFY2(json.parse(text) == !fault, line.constData());
        if (fault) {
            QCOMPARE(QString::fromStdString(json.error()), QString::fromLatin1(fault.message));
            QCOMPARE(json.errorColumn(), fault.column);
        }
        // The same line read where it is, followed by bytes that would go on its last token.
        const QByteArray followed = line + QByteArray(JsonLine::kReadAhead, '1');
        QVERIFY2(json.parse(std::string_view(followed.constData(), text.size()),
                            JsonLine::kReadAhead) == !fault,
                 line.constData());
        if (fault) {
            QCOMPARE(json.errorColumn(), fault.column);
        } else if (json.root().type == JsonLine::Type::Number) {
            QCOMPARE(QByteArray(json.root().text.data(), qsizetype(json.root().text.size())),
                     line.trimmed());
        }
    };
    // The loop runs one position past the end so that a character is also added after the last
    // one; replacing and removing need an existing character. With 23 replacement characters, the
    // seed "true" gives 5 * 23 insertions, 4 * 23 replacements and 4 removals, 211 lines. A
    // character replaced by itself gives the seed, so each seed is checked unchanged too.
    for (qsizetype at = 0; at <= seed.size(); ++at) {
        for (const char replacement : replacements) {
            check(QByteArray(seed).insert(at, replacement));
            if (at < seed.size()) {
                QByteArray line = seed;
                line[at] = replacement;
                check(line);
            }
        }
        if (at < seed.size())
            check(QByteArray(seed).remove(at, 1));
    }
}

QTEST_GUILESS_MAIN(TestConverterText)
#include "test_converter_text.moc"
