// SPDX-License-Identifier: MIT
#include "form1_fixture.h"
#include "main_window/display_line.h"

#include <QLocale>
#include <QTest>
#include <QTextLayout>

namespace {

const QString kSeparator = QStringLiteral(" | ");

// Where a piece of a laid-out caption is drawn: the span from its leftmost to its rightmost
// cursor position, whatever order its own characters take inside.
struct Span {
    qreal left;
    qreal right;
};

// Lays the caption out as the line draws it (its font, its direction, one line) and finds each
// piece between the separators.
QList<Span> drawnSpans(const DisplayLine &line, const QString &drawn) {
    QTextLayout layout(drawn, line.font());
    QTextOption option;
    option.setTextDirection(line.layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine textLine = layout.createLine();
    layout.endLayout();

    QList<Span> spans;
    qsizetype start = 0;
    while (start <= drawn.size()) {
        qsizetype end = drawn.indexOf(kSeparator, start);
        if (end < 0)
            end = drawn.size();
        Span span{textLine.cursorToX(int(start)), textLine.cursorToX(int(start))};
        for (qsizetype at = start; at <= end; ++at) {
            span.left = std::min(span.left, textLine.cursorToX(int(at)));
            span.right = std::max(span.right, textLine.cursorToX(int(at)));
        }
        spans << span;
        start = end + kSeparator.size();
    }
    return spans;
}

} // namespace

// The pieces of a summary line keep their order on the screen in every locale and script.
class TestRightToLeft : public QObject {
    Q_OBJECT

private:
    const automation::Registry m_registry = realComponents();

private slots:
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void summaryPiecesShowInTheirOrder_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        const auto row = [](const char *locale, const char *script, const char *name,
                            Qt::LayoutDirection direction) {
            QTest::addRow("%s, %s name, %s", locale, script,
                          direction == Qt::LeftToRight ? "left to right" : "right to left")
                << QString::fromLatin1(locale) << QString::fromUtf8(name) << direction;
        };
        for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            row("ar_EG", "Latin", "Your Name", direction);
            row("ar_EG", "Arabic", "محمد علي", direction);
            row("he_IL", "Latin", "Your Name", direction);
            row("he_IL", "Hebrew", "דוד כהן", direction);
            row("fa_IR", "Latin", "Your Name", direction);
            row("fa_IR", "Persian", "علی رضایی", direction);
            row("en_US", "Hebrew", "דוד כהן", direction);
            // Direction marks typed into a name stay inside it.
            row("en_US", "closing isolate and override", "ab\u2069\u202Ecd", direction);
            row("he_IL", "closing isolate and embedding", "\u2069\u202B\u05D0 x", direction);
        }
    }
    void summaryPiecesShowInTheirOrder() {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        QFETCH(Qt::LayoutDirection, direction);
        QLocale::setDefault(QLocale(locale));
        Form1Fixture window(m_registry);
        auto *line = window.control<DisplayLine>("lblBO1Content");
        line->setLayoutDirection(direction);
        window.typeInto("txtName", name);
        window.key(Qt::Key_Tab);

        const QStringList pieces = line->text().split(kSeparator);
        QCOMPARE(pieces.size(), 3);
        QCOMPARE(pieces.first(), name);
        const QList<Span> spans = drawnSpans(*line, line->shownCaption());
        QCOMPARE(spans.size(), pieces.size());
        for (qsizetype next = 1; next < spans.size(); ++next) {
            const Span &before = spans[next - 1];
            const Span &after = spans[next];
            if (direction == Qt::LeftToRight)
                QVERIFY2(before.right <= after.left, qPrintable(pieces[next]));
            else
                QVERIFY2(after.right <= before.left, qPrintable(pieces[next]));
        }
    }
};

QTEST_MAIN(TestRightToLeft)
#include "test_right_to_left.moc"
