// SPDX-License-Identifier: MIT
// The least that a window like the program's can cost to start: a bare window of the same
// fixed size holding the same sixteen widgets, plain, with no logic behind them.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

constexpr int kWidth = 673;
constexpr int kHeight = 335;
constexpr int kLabels = 10;
constexpr int kLineEdits = 3;
constexpr int kPushButtons = 3;

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(kWidth, kHeight);
    for (int i = 0; i < kLabels; ++i)
        (new QLabel(QStringLiteral("Label %1").arg(i + 1), &window))
            ->setGeometry(8, 8 + 32 * i, 120, 17);
    for (int i = 0; i < kLineEdits; ++i)
        (new QLineEdit(QStringLiteral("Text %1").arg(i + 1), &window))
            ->setGeometry(136, 8 + 40 * i, 400, 25);
    for (int i = 0; i < kPushButtons; ++i)
        (new QPushButton(QStringLiteral("Button %1").arg(i + 1), &window))
            ->setGeometry(552, 8 + 40 * i, 113, 33);
    window.show();
    return QApplication::exec();
}
