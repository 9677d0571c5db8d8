#pragma once

#include <QLabel>

// A one-line label that reports a left click on it. A caption wider than the line is drawn cut
// at the right edge with an ellipsis and offered whole as the tooltip; text() and the accessible
// name always keep the whole caption. A caption made of pieces shows them one after another in
// the line's direction, each in its own, whatever script each piece is in.
class DisplayLine : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    // Shows the pieces joined by the separator: text() becomes the plain join.
    void setPieces(const QStringList &pieces, const QString &separator);
    // The caption as drawn: cut to the line's width, each piece isolated from its neighbours.
    QString shownCaption() const;

signals:
    void clicked();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect captionArea() const;
    QString drawnCaption() const;

    bool leftButtonPressed = false;
    // The last pieces given, plain and isolated; they stand only while text() is their join.
    QString m_joinedPieces;
    QString m_isolatedPieces;
};
