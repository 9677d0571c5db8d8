// SPDX-License-Identifier: MIT
// The runner itself: a cancel ends the call it was meant for, and no other.
#include <runner/program_caller.h>

#include <QTest>

#include <atomic>
#include <thread>

namespace {

runner::CallRequest requestFor(const QByteArray &mode) {
    runner::CallRequest request;
    request.module = QStringLiteral(MISBEHAVE_MODULE);
    request.program = QStringLiteral("misbehave");
    request.commarea = mode + "0005";
    request.timeoutSeconds = 60;
    return request;
}

} // namespace

class TestProgramCaller : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("COMMAREA_CALL_HELPER", CALL_HELPER); }

    // A cancel that finds no call under way, before the first or after one has ended, is
    // for none: the next call runs to its end.
    void cancelWithNoCallUnderWay_data() {
        QTest::addColumn<bool>("afterACall");
        QTest::newRow("before the first call") << false;
        QTest::newRow("after a call") << true;
    }
    void cancelWithNoCallUnderWay() {
        QFETCH(bool, afterACall);
        runner::ProgramCaller caller;
        if (afterACall)
            QCOMPARE(caller.call(requestFor("G")).ending, runner::Ending::Returned);
        caller.cancel();
        const runner::CallOutcome outcome = caller.call(requestFor("G"));
        QCOMPARE(outcome.ending, runner::Ending::Returned);
        QCOMPARE(outcome.commarea, QByteArray("G0006"));
    }

    // A cancel from another thread ends the call under way, and only that one.
    void cancelEndsTheCallUnderWay() {
        runner::ProgramCaller caller;
        std::atomic<bool> displaying = false;
        runner::CallOutcome looped;
        std::thread call([&] {
            looped = caller.call(requestFor("Y"), [&](const QByteArray &, runner::OutputKind) {
                displaying = true;
            });
        });
        QTRY_VERIFY_WITH_TIMEOUT(displaying, 30000);
        caller.cancel();
        call.join();
        QCOMPARE(looped.ending, runner::Ending::Cancelled);
        QCOMPARE(looped.commarea, QByteArray("Y0006"));
        QCOMPARE(caller.call(requestFor("G")).ending, runner::Ending::Returned);
    }
};

QTEST_GUILESS_MAIN(TestProgramCaller)
#include "test_program_caller.moc"
