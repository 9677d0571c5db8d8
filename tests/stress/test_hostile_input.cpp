// SPDX-License-Identifier: MIT
#include "form1_fixture.h"
#include "message_box_watcher.h"
#include "support/sample_record.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QTest>

namespace {

// Pastes awkward text into one of Form1's three boxes per row and checks that it either survives
// the trip or is turned away. Leaving the box with Tab stores the entry or raises a message box;
// then the two build buttons carry the first object's values through the CommArea into the second
// object, whose label is compared with the row's expected line. A refused paste must leave the
// first object as it was, so its row expects the starting values in that label.
QVariantList propertiesOf(const automation::Object &sample) {
    return {sample.get(QStringLiteral("Name")), sample.get(QStringLiteral("DateOfBirth")),
            sample.get(QStringLiteral("YearsService"))};
}

// Replaces a text box's text as a user pasting it from the clipboard would.
void pasteInto(Form1Fixture &window, const char *box, const QString &text) {
    // The clipboard has to hold the text before Ctrl+V is sent, and the selection makes the paste
    // replace what the box held; without it the text would be inserted into the old entry.
    QGuiApplication::clipboard()->setText(text);
    auto *edit = window.control<QLineEdit>(box);
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    window.key(Qt::Key_V, Qt::ControlModifier);
}

QString object2Line(const QString &name, const QString &dateOfBirth, const QString &years) {
    return name + QStringLiteral(" | ") + dateOfBirth + QStringLiteral(" | ") + years;
}

} // namespace

class TestHostileInput : public QObject {
    Q_OBJECT

private:
    const automation::Registry m_registry = realComponents();

private slots:
    // Runs before each row, ahead of the form being built: the date rows are written day first, as
    // in 31/12/9999, and need a locale that reads them so.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void pastedEntryMakesTheTripOrIsRefused_data();
    void pastedEntryMakesTheTripOrIsRefused();
};

void TestHostileInput::pastedEntryMakesTheTripOrIsRefused_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    // The whole label expected at the end, so a row also shows that the two boxes it did not touch
    // kept their starting values.
    QTest::addColumn<QString>("object2");

    const auto name = [](const char *row, const QString &pasted, const QString &kept) {
        QTest::newRow(row) << "txtName" << pasted << QString()
                           << object2Line(kept, "01 Jan 1996", "0");
    };
    const QString digits = QStringLiteral("0123456789");
    // The name keeps 30 characters: ten digits repeated 10,000 times go in, and the first three
    // repeats come back.
    name("100,000 characters", digits.repeated(10'000), digits.repeated(3));
    // The literal is split after each hex escape because D, e and B are hex digits too: unsplit,
    // \x1B followed by Del would be read as one longer escape.
    name("control characters",
         "Tab\tEsc\x1B"
         "Del\x7F"
         "Bel\a",
         "Tab\tEsc\x1B"
         "Del\x7F"
         "Bel\a");
    // A NUL or blanks at the end do not come back, whereas leading blanks do, as the row with
    // blanks around shows.
    name("trailing NUL", QStringLiteral("Nul") + QChar(0), "Nul");
    name("line feed", "Line one\nLine two", "Line one\nLine two");
    name("carriage return and line feed", "Line one\r\nLine two", "Line one\r\nLine two");
    name("blanks around", "  Ann  ", "  Ann");
    // A character the record cannot hold comes back as one question mark per code point, not per
    // UTF-16 unit: the joined family below is three emoji and two joiners, hence five marks.
    name("Hebrew", "שלום Ann", "???? Ann");
    name("Arabic with a right-to-left mark", "\u200Fمرحبا", "??????");
    name("right-to-left override", "\u202EnnA", "?nnA");
    name("emoji", "Ann 😀", "Ann ?");
    name("flag of two code points", "🇬🇧", "??");
    name("emoji joined by zero-width joiners", "👨‍👩‍👧", "?????");
    // The emoji is two UTF-16 units but fills one place, the 30th, so the cut falls after its
    // question mark and drops the B.
    name("emoji across the cut", QString(29, u'A') + "😀B", QString(29, u'A') + "?");
    name("emoji after the cut", QString(30, u'A') + "😀", QString(30, u'A'));
    name("combining diaeresis", "Zoe\u0308", "Zoe?");
    name("precomposed diaeresis", "Zoë", "Zoë");

    const auto date = [](const char *row, const QString &pasted, const QString &kept) {
        QTest::newRow(row) << "txtDOB" << pasted << QString()
                           << object2Line("Your Name", kept, "0");
    };
    const auto badDate = [](const char *row, const QString &pasted) {
        QTest::newRow(row) << "txtDOB" << pasted << "Invalid date"
                           << object2Line("Your Name", "01 Jan 1996", "0");
    };
    date("last second of the last year", "31/12/9999 23:59:59", "31 Dec 9999");
    // Year 100 is the earliest accepted, and only when written with four digits: 1/1/100 and
    // 31/12/0099 are both refused below.
    date("first day of year 100", "01/01/0100", "01 Jan 0100");
    badDate("three-digit year", "1/1/100");
    badDate("five-digit year", "1/1/99999");
    badDate("year 99 in four digits", "31/12/0099");
    badDate("hour 24", "1/1/96 24:00");
    badDate("Arabic-Indic digits", "١/١/١٩٩٦");
    date("line break read as a blank", "1/1\n/96", "01 Jan 1996");

    const auto years = [](const char *row, const QString &pasted, const QString &kept) {
        QTest::newRow(row) << "txtYears" << pasted << QString()
                           << object2Line("Your Name", "01 Jan 1996", kept);
    };
    const auto badYears = [](const char *row, const QString &pasted, const char *refusal) {
        QTest::newRow(row) << "txtYears" << pasted << refusal
                           << object2Line("Your Name", "01 Jan 1996", "0");
    };
    const char *outOfRange = "Must be between -32768 and 32767";
    years("minus zero", "-0", "0");
    years("plus zero", "+0", "0");
    years("one half", "0.5", "0");
    years("underflow", "1e-400", "0");
    // Halves go to the even neighbour before the range is checked: -32768.5 becomes -32768 and
    // fits, while 32767.5 becomes 32768 and is refused.
    years("lowest half rounds to even", "-32768.5", "-32768");
    badYears("overflow", "1e400", outOfRange);
    badYears("negative overflow", "-1e400", outOfRange);
    badYears("highest half rounds to even", "32767.5", outOfRange);
    badYears("twenty digits", "99999999999999999999", outOfRange);
    badYears("NaN", "NaN", "Must be numeric");
    badYears("infinity", "inf", "Must be numeric");
    badYears("hexadecimal", "0x10", "Must be numeric");
    badYears("Arabic-Indic digits", "١٢", "Must be numeric");
}

void TestHostileInput::pastedEntryMakesTheTripOrIsRefused() {
    QFETCH(QString, box);
    QFETCH(QString, pasted);
    QFETCH(QString, refusal);
    QFETCH(QString, object2);
    Form1Fixture window(m_registry);
    MessageBoxWatcher boxes;
    const QString before = window.caption(qPrintable(box));
    // Taken before the paste, as a copy of the values, so that a refused entry can be shown to
    // have stored nothing.
    const QVariantList object1 = propertiesOf(window.form.state().objBO1);

    pasteInto(window, qPrintable(box), pasted);
    window.key(Qt::Key_Tab);
    if (refusal.isEmpty()) {
        QVERIFY(boxes.shown.isEmpty());
    } else {
        // The count is checked first, since a failed comparison ends the test before first() is
        // called on an empty list.
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().text, refusal);
        QCOMPARE(propertiesOf(window.form.state().objBO1), object1);
        // Mended, so that leaving the box for the button below stores it again.
        window.control<QLineEdit>(qPrintable(box))->setText(before);
    }

    // The length must be the same for every row, however long the pasted name was.
    window.click("cmdBuildComm");
    QCOMPARE(window.form.state().intCommAreaLength, qint16(kSampleCommAreaLength));
    QCOMPARE(window.form.state().bytCommArea.size(), kSampleCommAreaLength);
    window.click("cmdBuildBO");
    QCOMPARE(window.caption("lblBO2Content"), object2);
    QVERIFY(window.form.isVisible());
}

QTEST_MAIN(TestHostileInput)
#include "test_hostile_input.moc"
