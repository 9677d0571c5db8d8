#pragma once

#include <QLabel>

// A one-line label that reports a left click on it. A caption wider than the line is drawn cut
// at the right edge with an ellipsis and offered whole as the tooltip; text() and the accessible
// name always keep the whole caption.
class DisplayLine : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect captionArea() const;
    QString shownCaption() const;

    bool leftButtonPressed = false;
};
