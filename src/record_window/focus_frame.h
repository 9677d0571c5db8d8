// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

// Holds one pane and draws a frame round it in the selection's colour while the keyboard is in
// it (or in an editor it opened), and in the window's colour otherwise, whatever the style: a
// style's own focus marks can differ by a shade. Shown and hidden with the pane it holds.
class FocusFrame : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 2;

    explicit FocusFrame(QWidget *pane, QWidget *parent = nullptr);

    QWidget *pane() const { return m_pane; }
    bool paneHasFocus() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_pane;
};
