// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/field_model.h"
#include "record_window/field_window.h"
#include "record_window/hex_model.h"
#include "record_window/record_table_model.h"
#include "support/own_settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <memory>

// Answers each message box with the button given, and keeps what each one said.
class BoxAnswerer {
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok) : m_answer(answer) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            texts << box->text();
            QAbstractButton *button = box->button(m_answer);
            if (!button)
                button = box->buttons().first();
            button->click();
        });
        m_timer.start(5);
    }

    QStringList texts;

private:
    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};

// The ledger entries that the GnuCOBOL program writes, in a folder of the test's own, and a
// record window with their copybook open in GnuCOBOL's dialect.
class RecordWindowFixture {
public:
    static constexpr int kLedgerLength = 74;

    RecordWindowFixture() {
        if (!m_folder.isValid())
            qFatal("no folder for the test");
        QProcess peer;
        peer.start(QStringLiteral(LEDGER_PEER), {QStringLiteral("write"), ledgerPath()});
        if (!peer.waitForFinished(30000) || peer.exitCode() != 0)
            qFatal("the ledger peer did not write its records");
        window = std::make_unique<FieldWindow>(FieldLayout::unavailable(QString()));
    }

    static QString corpus(const char *name) {
        return QStringLiteral(COPYBOOK_CORPUS "/") + QLatin1StringView(name);
    }
    static LayoutChoice gnucobol() {
        LayoutChoice choice;
        choice.codePage = QStringLiteral("latin1");
        choice.dialect = QStringLiteral("gnucobol");
        return choice;
    }
    QString ledgerPath() const { return m_folder.filePath(QStringLiteral("ledger.dat")); }
    QString path(const QString &name) const { return m_folder.filePath(name); }
    // A file of the test's own with those bytes; its path, or empty when it cannot be written.
    QString file(const QString &name, const QByteArray &bytes) const {
        QFile out(path(name));
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() ? out.fileName()
                                                                                  : QString();
    }

    bool openLedger() {
        return window->openCopybook(corpus("ledger_entry.cpy"), gnucobol()) &&
               window->openRecords(ledgerPath(), RecordFile::Framing::Fixed, kLedgerLength);
    }

    // Shown and active, for keys to reach it.
    bool showWindow() const {
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        QApplication::setActiveWindow(window.get());
        return true;
    }

    QModelIndex field(const QString &path, int column = FieldModel::Name) const {
        return window->fieldModel()->indexOfPath(path).siblingAtColumn(column);
    }
    QString value(const QString &path) const {
        return field(path, FieldModel::Value).data().toString();
    }
    // Starts an edit of the field's value with F2, types the text over it and ends it with
    // Enter, as a user does.
    void typeValue(const QString &path, const QString &text) const {
        QTreeView *tree = window->tree();
        tree->setFocus(Qt::OtherFocusReason);
        tree->setCurrentIndex(field(path, FieldModel::Value));
        QTest::keyClick(tree, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        if (!editor || editor == tree)
            qFatal("F2 started no edit of %s", qPrintable(path));

        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        // Letters beyond ASCII come as a keyboard layout gives them: text with no key code.
        for (const QChar letter : text) {
            if (letter.unicode() < 0x80) {
                QTest::keyClick(editor, letter.toLatin1());
                continue;
            }
            QTest::sendKeyEvent(QTest::Press, editor, Qt::Key_unknown, QString(letter), {});
            QTest::sendKeyEvent(QTest::Release, editor, Qt::Key_unknown, QString(letter), {});
        }
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate ends the edit from the event loop.
        const QPointer<QWidget> open(editor);
        if (!QTest::qWaitFor([&] { return !open || !open->isVisible(); }))
            qFatal("Enter did not end the edit of %s", qPrintable(path));
    }

    static QByteArray contents(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // What the GnuCOBOL program reads back of the file: KEY=VALUE lines, record after record.
    // The mode says how the records are framed: "read" for fixed-length, "rdw" or "vb".
    static QStringList readBack(const QString &path, const QString &mode = QStringLiteral("read")) {
        QProcess peer;
        peer.start(QStringLiteral(LEDGER_PEER), {mode, path});
        if (!peer.waitForFinished(30000) || peer.exitCode() != 0)
            return {QStringLiteral("(the peer failed)")};
        return QString::fromLatin1(peer.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    const OwnSettings settings;
    std::unique_ptr<FieldWindow> window;

private:
    QTemporaryDir m_folder;
};
