// SPDX-License-Identifier: MIT
#include "components/sample.h"
#include "form1_fixture.h"
#include "message_box_watcher.h"
#include "support/mouse_gestures.h"
#include "support/prompts.h"
#include "support/sample_record.h"

#include <QClipboard>
#include <QLocale>
#include <QTest>

namespace {

// A buffer that reports a chosen length and chosen bytes, whatever is written into it.
class ScriptedBuffer : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint16 length MEMBER m_length)
    Q_PROPERTY(QByteArray Data READ data WRITE ignore)

public:
    // Length and bytes are given separately so that a test can make them disagree, for example a
    // length of 5 with two bytes of data.
    ScriptedBuffer(qint16 length, QByteArray data) : m_length(length), m_data(std::move(data)) {}

    QByteArray data() const { return m_data; }
    // The setter of the Data property. It drops what the window stores, so reading Data back gives
    // the scripted bytes.
    void ignore(const QByteArray &) {}
    // Does nothing, but must exist and be invokable so that a call by name finds it.
    Q_INVOKABLE void SetString(const QString &) {}

private:
    qint16 m_length;
    QByteArray m_data;
};

// A business object that counts how often it is built from a CommArea.
class CountingSample : public Sample {
    Q_OBJECT

public:
    // Keeps a reference to the caller's counter, which therefore has to outlive each object made
    // with it.
    explicit CountingSample(int &builds) : m_builds(builds) {}

    // Counts the call and then lets Sample do the real work, so the object is filled as usual and
    // its summary line can still be compared.
    Q_INVOKABLE void BuildObject(QVariant &buffer) {
        ++m_builds;
        Sample::BuildObject(buffer);
    }

private:
    int &m_builds;
};

// Starts from the real components and registers the scripted buffer as Mox.Buffer, so the rest of
// the window works as it normally does.
automation::Registry scriptedBuffer(qint16 length, const QByteArray &data) {
    automation::Registry registry = realComponents();
    registry.add(QStringLiteral("Mox.Buffer"),
                 [=] { return std::make_unique<ScriptedBuffer>(length, data); });
    return registry;
}

// The CommArea of the untouched record as displayed, with a space before each byte. The nine
// characters of "Your Name" and 21 bytes of 40 fill a 30-byte name field; the date, readable as
// 19960101, and two zero bytes follow, 37 bytes in all.
const QString kDefaultCommArea = QStringLiteral(" E8 96 A4 99 40 D5 81 94 85") +
                                 QStringLiteral(" 40").repeated(21) +
                                 QStringLiteral(" 01 99 60 10 1F 00 00");

} // namespace

// Follows a record from objBO1 into the CommArea and out again into object 2. "Build CommArea"
// turns the record into bytes and shows them as hexadecimal, which enables "Build Business
// Object"; that button fills object 2 from the bytes. Most tests use the real components, while
// two swap in a scripted buffer or a counting object to reach cases or facts the display alone
// cannot show. The order matters: the second button works only after the first, and storing or
// redisplaying object 1 switches back to the first.
class TestRoundTrip : public QObject {
    Q_OBJECT

private:
    const automation::Registry m_realComponents = realComponents();

    // The state after a CommArea has been built. A failed check returns from this helper only: the
    // test is marked as failed, but the caller carries on with its next line.
    static void expectReadyForObject2(Form1Fixture &window) {
        QVERIFY(!window.enabled("cmdBuildComm"));
        QVERIFY(window.enabled("cmdBuildBO"));
        QCOMPARE(window.caption("lblMsg"), kPromptReadyForObject2);
    }

private slots:
    // Day-first dates: "02/03/96" in the copy test has to come out as 02 Mar 1996.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void defaultRecordMakesTheTrip() {
        Form1Fixture window(m_realComponents);
        window.click("cmdBuildComm");
        QCOMPARE(window.caption("lblCommAreaContent"), kDefaultCommArea);
        QCOMPARE(window.form.state().intCommAreaLength, qint16(kSampleCommAreaLength));
        QVERIFY(window.form.state().blnCommAreaBuilt);
        expectReadyForObject2(window);
        // The build disables the button that was clicked, so the focus has to move on. It lands on
        // the next step, which the Space test below depends on.
        QCOMPARE(window.focusName(), QStringLiteral("cmdBuildBO"));

        window.click("cmdBuildBO");
        QCOMPARE(window.caption("lblBO2Content"), window.caption("lblBO1Content"));
        QVERIFY(window.form.state().blnBO2Built);
        // Building object 2 does not use up the CommArea: the same button stays enabled and the
        // prompt stays the same.
        expectReadyForObject2(window);
    }

    void spaceOnTheFocusedButtonBuildsObject2() {
        Form1Fixture window(m_realComponents);
        window.click("cmdBuildComm");
        window.key(Qt::Key_Space);
        QCOMPARE(window.caption("lblBO2Content"), QStringLiteral("Your Name | 01 Jan 1996 | 0"));
    }

    void recordComesBackAsTheLayoutKeepsIt_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("dateOfBirth");
        QTest::addColumn<QString>("object2");
        // The name field holds 30 characters, so the 31st, the final "e", is lost on the way.
        QTest::newRow("name of 31 is cut to 30")
            << "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde"
            << "1/1/96"
            << "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd | 01 Jan 1996 | 0";
        // The euro sign is not part of Latin-1 and comes back as a question mark, whereas the
        // accented letters in the next row are part of it and survive.
        QTest::newRow("euro comes back as ?") << "5 € note"
                                              << "1/1/96"
                                              << "5 ? note | 01 Jan 1996 | 0";
        QTest::newRow("Latin-1 survives") << "Zoë Müller"
                                          << "29/02/96"
                                          << "Zoë Müller | 29 Feb 1996 | 0";
        QTest::newRow("time of day is dropped") << "Clock"
                                                << "1/1/96 13:45"
                                                << "Clock | 01 Jan 1996 | 0";
    }
    void recordComesBackAsTheLayoutKeepsIt() {
        QFETCH(QString, name);
        QFETCH(QString, dateOfBirth);
        QFETCH(QString, object2);
        Form1Fixture window(m_realComponents);
        window.typeInto("txtName", name);
        window.typeInto("txtDOB", dateOfBirth);
        window.click("cmdBuildComm");
        window.click("cmdBuildBO");
        QCOMPARE(window.caption("lblBO2Content"), object2);
        const QDateTime rebuilt =
            window.form.state().objBO2.get(QStringLiteral("DateOfBirth")).toDateTime();
        // The summary line shows no time, so the dropped 13:45 can only be confirmed on the
        // property itself.
        QCOMPARE(rebuilt.time(), QTime(0, 0));
    }

    // Single bytes check the format: a leading space, two digits, capitals, and a zero in front of
    // small values. The remaining rows set the length against the data; the smaller of the two
    // decides how many bytes are shown, and a negative length shows none.
    void bytesAreShownAsHexadecimal_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0") << 1 << QByteArray::fromHex("00") << " 00";
        QTest::newRow("1") << 1 << QByteArray::fromHex("01") << " 01";
        QTest::newRow("15") << 1 << QByteArray::fromHex("0F") << " 0F";
        QTest::newRow("16") << 1 << QByteArray::fromHex("10") << " 10";
        QTest::newRow("171") << 1 << QByteArray::fromHex("AB") << " AB";
        QTest::newRow("255") << 1 << QByteArray::fromHex("FF") << " FF";
        QTest::newRow("1, 171, 0") << 3 << QByteArray::fromHex("01AB00") << " 01 AB 00";
        QTest::newRow("length 0") << 0 << QByteArray::fromHex("01AB00") << "";
        QTest::newRow("Data longer than length")
            << 2 << QByteArray::fromHex("0102030405") << " 01 02";
        QTest::newRow("Data shorter than length") << 5 << QByteArray::fromHex("0102") << " 01 02";
        QTest::newRow("negative length") << -3 << QByteArray::fromHex("0102") << "";
        QTest::newRow("no Data at all") << 4 << QByteArray() << "";
    }
    void bytesAreShownAsHexadecimal() {
        QFETCH(int, length);
        QFETCH(QByteArray, data);
        QFETCH(QString, shown);
        // Held in a local declared before the window, so it lives until after the window is gone.
        const automation::Registry registry = scriptedBuffer(qint16(length), data);
        Form1Fixture window(registry);
        window.click("cmdBuildComm");
        QCOMPARE(window.caption("lblCommAreaContent"), shown);
        QCOMPARE(window.form.state().strCommArea, shown);
        // The bytes are kept whole, also those that are not shown.
        QCOMPARE(window.form.state().bytCommArea, data);
        // Holds for the rows that show nothing as well: a build with length 0 or without data
        // still counts as done.
        QVERIFY(window.form.state().blnCommAreaBuilt);
        expectReadyForObject2(window);
    }

    void secondBuildShowsTheNewCommAreaAlone() {
        Form1Fixture window(m_realComponents);
        window.click("cmdBuildComm");
        window.typeInto("txtName", QStringLiteral("Bo"));
        // Leaving the box stores the name and enables "Build CommArea" again. Without this step
        // the button would still be disabled from the first build.
        window.key(Qt::Key_Tab);
        window.click("cmdBuildComm");
        // Two bytes for "Bo" and 28 of padding fill the 30-byte name field. Nothing of the first,
        // longer name may remain, and the new text must not be appended to the old.
        QCOMPARE(window.caption("lblCommAreaContent"), QStringLiteral(" C2 96") +
                                                           QStringLiteral(" 40").repeated(28) +
                                                           QStringLiteral(" 01 99 60 10 1F 00 00"));
    }

    void object2CanBeBuiltAgainUntilObject1IsShownAgain() {
        // Declared ahead of the registry and the window, so the counter is still alive while any
        // counting object refers to it.
        int builds = 0;
        automation::Registry registry = realComponents();
        registry.add(QStringLiteral("MoxBOS.Sample"),
                     [&builds] { return std::make_unique<CountingSample>(builds); });
        Form1Fixture window(registry);
        window.click("cmdBuildComm");
        window.click("cmdBuildBO");
        const QString first = window.caption("lblBO2Content");
        window.click("cmdBuildBO");
        // The summary line is the same after both builds, so only the counter can prove that the
        // second click really built the object again.
        QCOMPARE(builds, 2);
        QCOMPARE(window.caption("lblBO2Content"), first);
        expectReadyForObject2(window);

        // Redisplaying object 1 goes back to the first step, but only for the buttons and the
        // prompt. The CommArea, object 2 and both built flags keep their values.
        window.click("lblBO1Content");
        QVERIFY(window.enabled("cmdBuildComm"));
        QVERIFY(!window.enabled("cmdBuildBO"));
        QCOMPARE(window.caption("lblMsg"), kPromptReadyForCommArea);
        QCOMPARE(window.caption("lblCommAreaContent"), kDefaultCommArea);
        QCOMPARE(window.caption("lblBO2Content"), first);
        QVERIFY(window.form.state().blnCommAreaBuilt);
        QVERIFY(window.form.state().blnBO2Built);
    }

    // The new name reaches the CommArea, but object 2 keeps the old record until its own button is
    // clicked.
    void buildingTheCommAreaLeavesObject2Alone() {
        Form1Fixture window(m_realComponents);
        window.click("cmdBuildComm");
        window.click("cmdBuildBO");
        window.typeInto("txtName", QStringLiteral("Changed"));
        window.key(Qt::Key_Tab);
        window.click("cmdBuildComm");
        QCOMPARE(window.caption("lblBO2Content"), QStringLiteral("Your Name | 01 Jan 1996 | 0"));
        QVERIFY(window.caption("lblCommAreaContent").startsWith(QStringLiteral(" C3 88 81 95")));
    }

    // Selecting the shown CommArea is a move to the line like any other: the entry being left
    // is checked first, and a refused one keeps the keyboard.
    void theShownCommAreaIsCopied_data() {
        QTest::addColumn<QString>("dateOfBirth");
        QTest::addColumn<bool>("refused");
        QTest::newRow("after a valid entry") << "02/03/96" << false;
        QTest::newRow("after a refused entry") << "abc" << true;
    }
    void theShownCommAreaIsCopied() {
        QFETCH(QString, dateOfBirth);
        QFETCH(bool, refused);
        Form1Fixture window(m_realComponents);
        MessageBoxWatcher boxes;
        window.click("cmdBuildComm");
        window.typeInto("txtDOB", dateOfBirth);
        // A known text that a copy would replace. In the refused case it must still be there,
        // because the keys go to the date box and not to the CommArea line.
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));

        QWidget *line = window.control("lblCommAreaContent");
        mouse_gestures::doubleClick(line, line->rect().center());
        // The focus may settle only after further events have been processed, so the check is
        // repeated until it matches or times out. Ctrl+C must not be sent earlier, or it could
        // reach the wrong control.
        QTRY_COMPARE(window.focusName(),
                     refused ? QStringLiteral("txtDOB") : QStringLiteral("lblCommAreaContent"));
        window.key(Qt::Key_C, Qt::ControlModifier);

        QCOMPARE(boxes.shown.size(), refused ? 1 : 0);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 refused ? QStringLiteral("untouched") : kDefaultCommArea);
        // The accepted date is in object 1 by now, but the CommArea still shows the bytes of the
        // earlier build, since nothing has rebuilt it.
        QCOMPARE(window.caption("lblCommAreaContent"), kDefaultCommArea);
        QCOMPARE(window.caption("lblBO1Content"),
                 refused ? QStringLiteral("Your Name | 01 Jan 1996 | 0")
                         : QStringLiteral("Your Name | 02 Mar 1996 | 0"));
    }
};

QTEST_MAIN(TestRoundTrip)
#include "test_round_trip.moc"
