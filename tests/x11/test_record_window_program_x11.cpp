// SPDX-License-Identifier: MIT
#include "record_window_fixture.h"
#include "xdotool.h"

#include <QProcess>
#include <QTest>

namespace {

constexpr int kTimeout = 10000;

// The X windows of that title, as the server has them now.
QStringList windowsTitled(const QString &title) {
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--name"), QRegularExpression::escape(title)});
    if (!search.waitForFinished(30000))
        return {};
    return QString::fromLatin1(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// The program itself, started as a user starts it with a copybook and a file of records: its
// record window opens on them, and Ctrl+W closes it and ends the program.
class TestRecordWindowProgramX11 : public QObject {
    Q_OBJECT

private slots:
    void opensTheCopybookAndTheRecords() {
        RecordWindowFixture fixture;
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(COMMAREA_DEMO),
                      {QStringLiteral("--dialect"), QStringLiteral("gnucobol"),
                       QStringLiteral("--codepage"), QStringLiteral("latin1"),
                       RecordWindowFixture::corpus("ledger_entry.cpy"), fixture.ledgerPath()});
        QVERIFY(program.waitForStarted(kTimeout));
        const QString title = QStringLiteral("ledger.dat — ledger_entry.cpy");
        QStringList shown;
        QVERIFY2(
            QTest::qWaitFor([&] { return !(shown = windowsTitled(title)).isEmpty(); }, kTimeout),
            "no record window of that title showed");
        QVERIFY(
            xdotool::run(
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), shown.first()}) ||
            xdotool::run({QStringLiteral("windowfocus"), QStringLiteral("--sync"), shown.first()}));
        QVERIFY(xdotool::key(QStringLiteral("ctrl+w")));
        QVERIFY(program.waitForFinished(kTimeout));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_MAIN(TestRecordWindowProgramX11)
#include "test_record_window_program_x11.moc"
