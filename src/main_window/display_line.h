// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

class QTextLayout;

// A one-line label that reports a left click on it. A caption wider than the line is drawn cut
// at the right edge with an ellipsis and offered whole as the tooltip; text() and the accessible
// name always keep the whole caption. A caption made of pieces shows them one after another in
// the line's direction, each in its own, whatever script each piece is in.
//
// A line reached by Tab (one whose focus policy lets it) is framed in the selection's colour
// while it has the focus.
//
// A selectable line lets the mouse select its caption without taking the focus for a click:
// a drag or a double click selects, and gives the line the keyboard so that Shift with the arrow
// keys, Home and End changes the selection, Ctrl+A selects all and Ctrl+C copies. A selection
// that reaches the ellipsis copies the caption to its end.
class DisplayLine : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool selectable READ isSelectable WRITE setSelectable)

public:
    using QLabel::QLabel;

    // Shows the pieces joined by the separator: text() becomes the plain join.
    void setPieces(const QStringList &pieces, const QString &separator);
    // The caption as drawn: cut to the line's width, each piece isolated from its neighbours.
    QString shownCaption() const;
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }
    // The selected part of the caption, whole where the selection reaches the ellipsis.
    QString selectedCaption() const;

signals:
    void clicked();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QRect captionArea() const;
    QString drawnCaption() const;
    // The caption laid out on one line as it is drawn, and its left edge in the line.
    QTextLayout *laidOut(QTextLayout &layout) const;
    qreal captionLeft(const QTextLayout &layout) const;
    int cursorAt(QPointF position) const;
    bool hasSelection() const;
    void select(int anchor, int cursor);
    void takeKeyboard();

    bool leftButtonPressed = false;
    bool m_selectable = false;
    bool m_dragging = false;
    // Reached by Tab: the line is framed so that the user sees where the keys go.
    bool m_tabbedInto = false;
    // Positions in the shown caption; they stand only while that caption is shown.
    int m_anchor = 0;
    int m_cursor = 0;
    QString m_selectedFrom;
    // The last pieces given, plain and isolated; they stand only while text() is their join.
    QString m_joinedPieces;
    QString m_isolatedPieces;
};
