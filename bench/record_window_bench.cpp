// SPDX-License-Identifier: MIT
// Opens a file of records of a gibibyte in the record window and times, from the call to the
// first paint of the table's rows, how long it takes to show them, and then to show its last
// record; then how long a find that reads every record takes, and a filter, each until its
// result is shown, and a compare of the file with itself until it says how many records differ.
// Run on a headless screen; prints one
// "FRAMING OPEN_NS LAST_NS RECORDS FIND_NS FILTER_NS COMPARE_NS" line a run.
//
//     record_window_bench COPYBOOK FOLDER RUNS
#include "record_window/compare_actions.h"
#include "record_window/compare_window.h"
#include "record_window/field_layout.h"
#include "record_window/field_window.h"
#include "record_window/filter_bar.h"
#include "record_window/find_bar.h"
#include "record_window/record_finder.h"
#include "record_window/record_table_model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QtEndian>

#include <cstdio>

namespace {

constexpr qint64 kFileBytes = qint64(1) << 30;

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A file of a gibibyte of the same record, framed; written once and kept for later runs.
QString recordsFile(const QString &folder, const QByteArray &record, RecordFile::Framing framing) {
    const QString path =
        QStringLiteral("%1/records-%2.dat").arg(folder, RecordFile::framingName(framing).toLower());
    if (QFile::exists(path))
        return path;
    QByteArray framed = record;
    if (framing == RecordFile::Framing::Rdw) {
        QByteArray word(4, '\0');
        qToBigEndian(quint16(record.size() + 4), word.data());
        framed = word + record;
    }
    QByteArray chunk;
    while (chunk.size() < (1 << 20))
        chunk += framed;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    for (qint64 written = 0; written < kFileBytes; written += chunk.size())
        out.write(chunk);
    return path;
}

// Nanoseconds from now until the table's viewport has painted anew.
template <typename Act> qint64 untilPainted(QTableView *table, PaintCounter &counter, Act &&act) {
    QElapsedTimer clock;
    clock.start();
    const int before = counter.paints;
    act();
    table->viewport()->update();
    if (!QTest::qWaitFor([&] { return counter.paints > before; }, 30000))
        qFatal("the table did not paint");
    return clock.nsecsElapsed();
}

// Nanoseconds from the call until the finder is done; fatal when it says what it did not
// expect.
template <typename Act>
qint64 untilDone(FieldWindow &window, Act &&act, const QString &expected,
                 QString (RecordFinder::*status)() const) {
    QElapsedTimer clock;
    clock.start();
    act();
    if (!QTest::qWaitFor([&] { return !window.finder()->isScanning(); }, 60000))
        qFatal("the scan did not end");
    const qint64 elapsed = clock.nsecsElapsed();
    const QString said = (window.finder()->*status)();
    if (!said.startsWith(expected))
        qFatal("the scan said %s", qPrintable(said));
    return elapsed;
}

// A find of text in every field that no record holds reads every record; a filter of a
// number and a text, every record.
std::pair<qint64, qint64> findAndFilter(FieldWindow &window) {
    RecordFinder &finder = *window.finder();
    finder.openFind();
    finder.findBar()->box()->setText(QStringLiteral("NOWHERE"));
    const qint64 find = untilDone(
        window, [&] { finder.findFirst(); }, QStringLiteral("Not found"),
        &RecordFinder::findStatus);
    finder.filterBar()->box()->setText(
        QStringLiteral("WIDE-BALANCE > 100 and WIDE-PARTY-NAME contains SMITH"));
    const qint64 filter = untilDone(
        window, [&] { finder.applyFilter(); }, QStringLiteral("0 of"), &RecordFinder::filterStatus);
    finder.clearFilter();
    return {find, filter};
}

// Every record of the file read beside the same record of the file again.
qint64 compareWithItself(FieldWindow &window) {
    QElapsedTimer clock;
    clock.start();
    CompareWindow *compare =
        window.findChild<CompareActions *>()->compareWithFile(window.recordFile()->path());
    if (!compare || !QTest::qWaitFor([&] { return !compare->isComparing(); }, 60000))
        qFatal("the compare did not end");
    const qint64 elapsed = clock.nsecsElapsed();
    if (!compare->status().startsWith(QStringLiteral("The files are the same")))
        qFatal("the compare said %s", qPrintable(compare->status()));
    delete compare;
    return elapsed;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s COPYBOOK FOLDER RUNS\n", argv[0]);
        return 2;
    }
    const QString copybook = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const int runs = QByteArray(argv[3]).toInt();
    const auto layout = FieldLayout::fromFile(copybook, LayoutChoice());
    if (!layout->record())
        qFatal("%s", qPrintable(layout->error()));
    const QByteArray record = layout->blankRecord();

    for (const RecordFile::Framing framing :
         {RecordFile::Framing::Fixed, RecordFile::Framing::Rdw}) {
        const QString path = recordsFile(folder, record, framing);
        for (int run = 0; run < runs; ++run) {
            FieldWindow window(FieldLayout::unavailable(QString()));
            window.show();
            if (!QTest::qWaitForWindowExposed(&window) ||
                !window.openCopybook(copybook, LayoutChoice()))
                qFatal("the window did not open");
            PaintCounter counter;
            window.recordView()->viewport()->installEventFilter(&counter);
            const qint64 open = untilPainted(window.recordView(), counter, [&] {
                window.openRecords(path, framing, int(record.size()));
            });
            const qint64 count = window.recordFile()->count();
            const qint64 last =
                untilPainted(window.recordView(), counter, [&] { window.goToRecord(count); });
            if (window.currentRecord() != count - 1)
                qFatal("the last record did not show");
            const auto [find, filter] = findAndFilter(window);
            const qint64 compared = compareWithItself(window);
            std::printf("%s %lld %lld %lld %lld %lld %lld\n",
                        qPrintable(RecordFile::framingName(framing).toLower()),
                        static_cast<long long>(open), static_cast<long long>(last),
                        static_cast<long long>(count), static_cast<long long>(find),
                        static_cast<long long>(filter), static_cast<long long>(compared));
        }
    }
    return 0;
}
