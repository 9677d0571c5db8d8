// SPDX-License-Identifier: MIT
// Call Program… offscreen: a program that cannot be run is said so in the dialog, which
// offers nothing to keep and leaves the CommArea as it was.
#include "commarea_menu.h"
#include "components/buffer.h"
#include "components/sample.h"
#include "form1_fixture.h"
#include "message_box_watcher.h"
#include "record_window/field_window.h"
#include "workflow/call_program_dialog.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

namespace {

// Upper limit in milliseconds for the waits on a call. The QTRY macros keep events running and
// return as soon as their condition holds, so a large value costs time only in a run that fails.
constexpr int kTimeout = 20000;

} // namespace

class TestCallProgramDialog : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_settings;

private slots:
    void initTestCase() {
        QVERIFY(m_settings.isValid());
        // Qt Test runs initTestCase once, before the tests, so the environment is in place before
        // a window or a helper process exists. With the settings folder redirected to a temporary
        // one, a run neither reads nor changes the user's own settings.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settings.path()));
        qputenv("COMMAREA_CALL_HELPER", CALL_HELPER);
    }

    void cannotRun_data() {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("outcome");
        // A file that exists but is no shared library, so this row gets past the check for a
        // missing file and fails in the loader.
        const QString notAModule = QStringLiteral(SAMPLE_COPYBOOK);
        QTest::newRow("no module")
            << QStringLiteral("/nonexistent/prog.so") << QStringLiteral("sampupd")
            << QStringLiteral("/nonexistent/prog.so: no such module");
        // The module's path stands twice in the expected text, and the single arg() fills both %1
        // places.
        QTest::newRow("not a module")
            << notAModule << QStringLiteral("sampupd")
            << QStringLiteral("%1: the module does not load: %1: invalid ELF header")
                   .arg(notAModule);
        // The module itself loads here, so the failure comes from looking up the program in it.
        QTest::newRow("no such program in it")
            << QStringLiteral(SAMPLE_MODULE) << QStringLiteral("nothere")
            << QStringLiteral("nothere: no such program: module 'nothere' not found");
        // One blank counts as no name at all.
        QTest::newRow("no program name") << QStringLiteral(SAMPLE_MODULE) << QStringLiteral(" ")
                                         << QStringLiteral("No program name is set");
    }
    void cannotRun() {
        QFETCH(QString, module);
        QFETCH(QString, program);
        QFETCH(QString, outcome);
        const automation::Registry registry = realComponents();
        Form1Fixture window(registry);
        window.click("cmdBuildComm");
        const QByteArray built = bufferData(window);
        chooseFromCommAreaMenu(window, QStringLiteral("Call Program…"));
        auto *dialog = window.form.findChild<CallProgramDialog *>();
        // The checks inside chooseFromCommAreaMenu return only from that helper, so the test goes
        // on even when they fail. This check stops it before a null dialog is used.
        QVERIFY(dialog);
        dialog->findChild<QLineEdit *>(QStringLiteral("module"))->setText(module);
        dialog->findChild<QLineEdit *>(QStringLiteral("programName"))->setText(program);
        auto *call = dialog->findChild<QPushButton *>(QStringLiteral("call"));
        call->click();
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("outcome"));
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), outcome, kTimeout);
        // Waited for apart from the text, so the test does not depend on which of the two changes
        // first.
        QTRY_VERIFY(call->isEnabled());
        QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("keep"))->isEnabled());
        dialog->reject();
        QCOMPARE(bufferData(window), built);
    }

    // Each call runs on a thread of its own, and the helper that the first one started
    // outlives that thread: the second call is served by it.
    void twoCallsInOneDialog() {
        const automation::Registry registry = realComponents();
        Form1Fixture window(registry);
        window.click("cmdBuildComm");
        chooseFromCommAreaMenu(window, QStringLiteral("Call Program…"));
        auto *dialog = window.form.findChild<CallProgramDialog *>();
        QVERIFY(dialog);
        dialog->findChild<QLineEdit *>(QStringLiteral("module"))
            ->setText(QStringLiteral(SAMPLE_MODULE));
        dialog->findChild<QLineEdit *>(QStringLiteral("programName"))
            ->setText(QStringLiteral("sampupd"));
        auto *call = dialog->findChild<QPushButton *>(QStringLiteral("call"));
        auto *keep = dialog->findChild<QPushButton *>(QStringLiteral("keep"));
        auto *outcome = dialog->findChild<QLabel *>(QStringLiteral("outcome"));
        for (int time = 0; time < 2; ++time) {
            call->click();
            // The outcome text is the failure message, so a call that goes wrong shows its reason
            // in the test log.
            QTRY_VERIFY2_WITH_TIMEOUT(keep->isEnabled(), qPrintable(outcome->text()), kTimeout);
            QCOMPARE(outcome->text(), QStringLiteral("sampupd returned RETURN-CODE 0"));
        }
        keep->click();
        // "YOUR NAME" in code page 037, where "Your Name" was.
        QTRY_VERIFY(window.caption("lblCommAreaContent")
                        .contains(QStringLiteral("E8 D6 E4 D9 40 D5 C1 D4 C5")));
    }

    // Show Fields…'s window offers the same call for the CommArea it shows; Keep is an edit
    // of that window's record, as its field edits are, and so of Form1's CommArea: the buffer
    // holds it, and its undo puts the built bytes back there too.
    void fieldWindowCallsOnItsRecord() {
        const automation::Registry registry = realComponents();
        Form1Fixture window(registry);
        window.click("cmdBuildComm");
        const QByteArray built = bufferData(window);
        chooseFromCommAreaMenu(window, QStringLiteral("Show Fields…"));
        FieldWindow *fields = window.form.findChild<CommAreaActions *>()->fieldWindow();
        QVERIFY(fields);
        auto *entry = fields->findChild<QAction *>(QStringLiteral("callProgram"));
        QVERIFY(entry && entry->isVisible() && entry->isEnabled());
        entry->trigger();
        auto *dialog = fields->findChild<CallProgramDialog *>();
        QVERIFY(dialog);
        dialog->findChild<QLineEdit *>(QStringLiteral("module"))
            ->setText(QStringLiteral(SAMPLE_MODULE));
        dialog->findChild<QLineEdit *>(QStringLiteral("programName"))
            ->setText(QStringLiteral("sampupd"));
        dialog->findChild<QPushButton *>(QStringLiteral("call"))->click();
        auto *keep = dialog->findChild<QPushButton *>(QStringLiteral("keep"));
        QTRY_VERIFY2_WITH_TIMEOUT(
            keep->isEnabled(),
            qPrintable(dialog->findChild<QLabel *>(QStringLiteral("outcome"))->text()), kTimeout);
        keep->click();
        // "YOUR NAME" in code page 037, where "Your Name" was.
        QTRY_VERIFY(fields->recordBytes().startsWith(QByteArray::fromHex("E8D6E4D940D5C1D4C5")));
        QCOMPARE(fields->undoStack()->count(), 1);
        QCOMPARE(bufferData(window), fields->recordBytes());
        fields->undoStack()->undo();
        QCOMPARE(fields->recordBytes(), built);
        QCOMPARE(bufferData(window), built);
    }

    // A registry without the component: the menu says so and the window goes on.
    void noProgramComponent() {
        // Sample and Buffer are enough to build a CommArea, so the first thing to fail is creating
        // the program component.
        automation::Registry registry;
        registry.add<Sample>(QString::fromLatin1(kSampleProgId));
        registry.add<Buffer>(QString::fromLatin1(kBufferProgId));
        Form1Fixture window(registry);
        window.click("cmdBuildComm");
        // Made before the menu is used: a modal box holds up the code that opened it until it is
        // answered, and the watcher's timer is what answers it.
        MessageBoxWatcher boxes;
        chooseFromCommAreaMenu(window, QStringLiteral("Call Program…"));
        QTRY_COMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.front().text,
                 QStringLiteral("Cannot create object 'Mox.Program': no such class"));
        QVERIFY(!window.form.findChild<CallProgramDialog *>());
        // Still enabled, as the build left it.
        QVERIFY(window.enabled("cmdBuildBO"));
    }
};

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(TestCallProgramDialog)
#include "test_call_program_dialog.moc"
