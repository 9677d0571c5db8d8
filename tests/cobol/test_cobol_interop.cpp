// SPDX-License-Identifier: MIT
#include "components/registration.h"
#include "platform/automation.h"
#include "support/sample_record.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using automation::Object;

namespace {

// Checks that the components and a COBOL program agree on the bytes of a CommArea, in both
// directions and with the same rows. In one direction the components build the bytes and the
// program prints them as text; in the other the program writes bytes from text and the components
// read them back. The two sides exchange temporary files, and the peer runs to its end before its
// results are read. The component registry must be filled before the first test.
struct PeerRun {
    bool succeeded = false;
    QByteArray output;
    QByteArray errors;
};

// Runs the COBOL program (see commarea_peer.cob for its command line).
PeerRun runPeer(const QStringList &arguments) {
    // Blocks until the program ends or QProcess's default wait runs out; a program still running
    // then is killed as the QProcess is destroyed.
    QProcess peer;
    peer.setStandardInputFile(QProcess::nullDevice());
    peer.start(QStringLiteral(COMMAREA_PEER), arguments);
    const bool finished = peer.waitForFinished();
    PeerRun run;
    // An exit code means something only after a normal exit, so a crash is ruled out first.
    run.succeeded = finished && peer.exitStatus() == QProcess::NormalExit && peer.exitCode() == 0;
    run.output = peer.readAllStandardOutput();
    run.errors = peer.readAllStandardError();
    // UnknownError is what QProcess holds while nothing has gone wrong. For a program that did not
    // start, this text is the only explanation, since its standard error is empty.
    if (!finished || peer.error() != QProcess::UnknownError)
        run.errors += peer.errorString().toUtf8();
    return run;
}

// A short write counts as failure. The file closes on return, before the peer opens it.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, which then fails the comparison with the expected
// bytes.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A record as the COBOL program prints and reads it: the name in ISO-8859-1, 30 wide.
QByteArray textLine(const QString &name, const QByteArray &dateDigits, qint16 years) {
    // Pads before the conversion, so the width counts characters, and each becomes one byte.
    // leftJustified() does not cut a longer name. The years take a sign and at least five digits:
    // 0 is "+00000" and -1 is "-00001".
    return (name.leftJustified(30) + u'|' + QString::fromLatin1(dateDigits) + u'|' +
            QString::asprintf("%+06d", years) + u'\n')
        .toLatin1();
}

// UTC keeps the expected date the same whatever the time zone of the machine.
QDateTime utcMidnight(const QByteArray &dateDigits) {
    return QDateTime(QDate::fromString(QString::fromLatin1(dateDigits), u"yyyyMMdd"), QTime(0, 0),
                     Qt::UTC);
}

} // namespace

// The CommArea between the components and a COBOL program compiled from the shipped copybook.
// Every file holds its record twice, so that the second shows the first took exactly 37 bytes.
class TestCobolInterop : public QObject {
    Q_OBJECT

private:
    automation::Registry m_registry;
    QTemporaryDir m_files;

    Object sample() const { return m_registry.create(QStringLiteral("MoxBOS.Sample")); }
    QVariant newBuffer() const {
        return QVariant::fromValue(m_registry.create(QStringLiteral("Mox.Buffer")));
    }
    QString path(const QString &name) const { return m_files.filePath(name); }

    // Sets the three properties first, since BuildMoxOBuf builds from them, then reads the bytes
    // out of the same variant that was passed to the call.
    QByteArray componentsCommArea(const QString &name, const QByteArray &dateDigits,
                                  qint16 years) const {
        const Object bo = sample();
        bo.set(QStringLiteral("Name"), name);
        bo.set(QStringLiteral("DateOfBirth"), utcMidnight(dateDigits));
        // fromValue() keeps the 16-bit type; a plain QVariant would hold an int.
        bo.set(QStringLiteral("YearsService"), QVariant::fromValue(years));
        QVariant buffer = newBuffer();
        bo.call(QStringLiteral("BuildMoxOBuf"), buffer);
        return buffer.value<Object>().get(QStringLiteral("Data")).toByteArray();
    }

    // The rows of both directions: the edges of each field.
    static void addRecords() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("dateDigits");
        QTest::addColumn<qint16>("years");
        QTest::newRow("default") << QStringLiteral("Your Name") << QByteArray("19960101")
                                 << qint16(0);
        // Exactly 30 characters, so the field has no padding at all.
        QTest::newRow("name of 30") << QStringLiteral("Bartholomew Montgomery-Fairfax")
                                    << QByteArray("19960101") << qint16(0);
        QTest::newRow("empty name") << QString() << QByteArray("19960101") << qint16(0);
        QTest::newRow("Latin-1 name")
            << QStringLiteral("Zoë Müller ¢¬£ [x] ^") << QByteArray("19960101") << qint16(0);
        QTest::newRow("years -1, 31 Dec 2029")
            << QStringLiteral("Minus One") << QByteArray("20291231") << qint16(-1);
        QTest::newRow("years 32767, 1 Jan 1000")
            << QStringLiteral("Most") << QByteArray("10000101") << qint16(32767);
        QTest::newRow("years -32768, 29 Feb 2000")
            << QStringLiteral("Least") << QByteArray("20000229") << qint16(-32768);
        // 3338 is 13 * 256 + 10, the bytes of a carriage return and a line feed. Code that treated
        // the file as lines of text would break the record here.
        QTest::newRow("years 3338 (0D 0A), 1 Jan 100")
            << QStringLiteral("Line Break") << QByteArray("01000101") << qint16(3338);
        QTest::newRow("31 Dec 9999")
            << QStringLiteral("Last Day") << QByteArray("99991231") << qint16(12);
    }

private slots:
    // Qt Test calls this once before the other tests, so the registry knows the components by the
    // time they are created.
    void initTestCase() {
        registerComponents(m_registry);
        QVERIFY2(m_files.isValid(), qPrintable(m_files.errorString()));
    }

    void cobolReadsWhatComponentsWrite_data() { addRecords(); }
    void cobolReadsWhatComponentsWrite() {
        QFETCH(QString, name);
        QFETCH(QByteArray, dateDigits);
        QFETCH(qint16, years);
        const QString commAreas = path(QStringLiteral("from-components.bin"));
        QVERIFY(writeFile(commAreas, componentsCommArea(name, dateDigits, years).repeated(2)));

        const PeerRun run = runPeer({QStringLiteral("print"), commAreas});
        QVERIFY2(run.succeeded, run.errors.constData());
        QCOMPARE(QString::fromLatin1(run.output),
                 QString::fromLatin1(textLine(name, dateDigits, years).repeated(2)));
    }

    void componentsReadWhatCobolWrites_data() { addRecords(); }
    void componentsReadWhatCobolWrites() {
        QFETCH(QString, name);
        QFETCH(QByteArray, dateDigits);
        QFETCH(qint16, years);
        const QString lines = path(QStringLiteral("to-cobol.txt"));
        const QString commAreas = path(QStringLiteral("from-cobol.bin"));
        QVERIFY(writeFile(lines, textLine(name, dateDigits, years).repeated(2)));

        const PeerRun run = runPeer({QStringLiteral("write"), lines, commAreas});
        QVERIFY2(run.succeeded, run.errors.constData());
        const QByteArray written = readFile(commAreas);
        // Both sides must produce identical bytes, not merely readable ones; the hex form lets a
        // failure show which byte differs.
        QCOMPARE(written.toHex(' '),
                 componentsCommArea(name, dateDigits, years).repeated(2).toHex(' '));

        // Reads the records one at a time with a new buffer and object. The second starts at
        // kSampleCommAreaLength, so a wrong length would shift its fields.
        for (int record = 0; record < 2; ++record) {
            QVariant buffer = newBuffer();
            buffer.value<Object>().set(
                QStringLiteral("Data"),
                written.mid(record * kSampleCommAreaLength, kSampleCommAreaLength));
            const Object bo = sample();
            bo.call(QStringLiteral("BuildObject"), buffer);
            QCOMPARE(bo.get(QStringLiteral("Name")), QVariant(name));
            QCOMPARE(bo.get(QStringLiteral("DateOfBirth")), QVariant(utcMidnight(dateDigits)));
            QCOMPARE(bo.get(QStringLiteral("YearsService")), QVariant::fromValue(years));
        }
    }
};

QTEST_GUILESS_MAIN(TestCobolInterop)
#include "test_cobol_interop.moc"
