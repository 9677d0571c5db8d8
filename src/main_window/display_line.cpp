// SPDX-License-Identifier: MIT
#include "main_window/display_line.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace {

const QChar kEllipsis(0x2026);

const QChar kFirstStrongIsolate(0x2068);
const QChar kPopDirectionalIsolate(0x2069);

QString withoutIsolates(QString text) {
    return text.remove(kFirstStrongIsolate).remove(kPopDirectionalIsolate);
}

// The piece with every isolate end that closes nothing opened inside it left out, so that it
// cannot end the isolate the piece is drawn in. Embeddings and overrides need no care: the end
// of that isolate closes them.
QString confined(const QString &piece) {
    QString kept;
    int openIsolates = 0;
    for (const QChar c : piece) {
        if (c.unicode() >= 0x2066 && c.unicode() <= 0x2068)
            ++openIsolates;
        else if (c == kPopDirectionalIsolate) {
            if (openIsolates == 0)
                continue;
            --openIsolates;
        }
        kept += c;
    }
    return kept;
}

// Whether a piece could reorder with its neighbours: it holds right-to-left text, or the
// codes that change a direction. Left-to-right pieces drawn in a line of either direction
// keep their order without isolates, which would only send the font looking for glyphs of
// codes it lacks.
bool mayReorder(const QStringList &pieces) {
    return std::any_of(pieces.begin(), pieces.end(), [](const QString &piece) {
        return std::any_of(piece.begin(), piece.end(), [](QChar c) {
            switch (c.direction()) {
            case QChar::DirR:
            case QChar::DirAL:
            case QChar::DirAN:
            case QChar::DirLRE:
            case QChar::DirLRO:
            case QChar::DirRLE:
            case QChar::DirRLO:
            case QChar::DirPDF:
            case QChar::DirLRI:
            case QChar::DirRLI:
            case QChar::DirFSI:
            case QChar::DirPDI:
                return true;
            default:
                return false;
            }
        });
    });
}

} // namespace

QRect DisplayLine::captionArea() const {
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

void DisplayLine::setPieces(const QStringList &pieces, const QString &separator) {
    // First-strong isolates keep a piece's direction inside it: a right-to-left name or date
    // can neither draw its neighbours into its run nor be reordered with them.
    m_joinedPieces = pieces.join(separator);
    if (mayReorder(pieces)) {
        QStringList isolated;
        for (const QString &piece : pieces)
            isolated << kFirstStrongIsolate + confined(piece) + kPopDirectionalIsolate;
        m_isolatedPieces = isolated.join(separator);
    } else {
        m_isolatedPieces = m_joinedPieces;
    }
    setText(m_joinedPieces);
}

QString DisplayLine::drawnCaption() const {
    return !m_joinedPieces.isNull() && text() == m_joinedPieces ? m_isolatedPieces : text();
}

QString DisplayLine::shownCaption() const {
    return fontMetrics().elidedText(drawnCaption(), Qt::ElideRight, captionArea().width());
}

bool DisplayLine::event(QEvent *event) {
    // A cut caption is offered whole as the tooltip.
    if (event->type() == QEvent::ToolTip && shownCaption() != drawnCaption()) {
        const auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), text(), this, rect());
        return true;
    }
    return QLabel::event(event);
}

void DisplayLine::paintEvent(QPaintEvent *event) {
    // The frame comes from QFrame; the caption is drawn here so that QLabel's text stays whole.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = captionArea();
    const Qt::Alignment aligned = QStyle::visualAlignment(layoutDirection(), alignment());
    const QString caption = shownCaption();
    style()->drawItemText(&painter, area, aligned, palette(), isEnabled(), caption,
                          foregroundRole());
    if (m_tabbedInto && hasFocus()) {
        painter.setPen(palette().color(QPalette::Highlight));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (!hasSelection())
        return;
    // The selected stretch is painted over in the selection's colours, with the same text in the
    // same place, so the rest of the line keeps its look.
    QTextLayout layout;
    const QTextLine line = laidOut(layout)->lineAt(0);
    const qreal left = captionLeft(layout);
    const qreal from = line.cursorToX(std::min(m_anchor, m_cursor));
    const qreal to = line.cursorToX(std::max(m_anchor, m_cursor));
    const QRectF selected(left + std::min(from, to), area.top(), std::abs(to - from),
                          area.height());
    painter.fillRect(selected, palette().brush(QPalette::Highlight));
    painter.setClipRect(selected);
    style()->drawItemText(&painter, area, aligned, palette(), isEnabled(), caption,
                          QPalette::HighlightedText);
}

QTextLayout *DisplayLine::laidOut(QTextLayout &layout) const {
    layout.setText(shownCaption());
    layout.setFont(font());
    QTextOption option;
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return &layout;
}

qreal DisplayLine::captionLeft(const QTextLayout &layout) const {
    const QRect area = captionArea();
    const qreal width = layout.lineAt(0).naturalTextWidth();
    const Qt::Alignment aligned = QStyle::visualAlignment(layoutDirection(), alignment());
    if (aligned & Qt::AlignRight)
        return area.right() + 1 - width;
    if (aligned & Qt::AlignHCenter)
        return area.left() + (area.width() - width) / 2;
    return area.left();
}

int DisplayLine::cursorAt(QPointF position) const {
    QTextLayout layout;
    const QTextLine line = laidOut(layout)->lineAt(0);
    return line.xToCursor(position.x() - captionLeft(layout));
}

bool DisplayLine::hasSelection() const {
    return m_anchor != m_cursor && m_selectedFrom == shownCaption();
}

void DisplayLine::select(int anchor, int cursor) {
    const int end = int(shownCaption().size());
    m_anchor = std::clamp(anchor, 0, end);
    m_cursor = std::clamp(cursor, 0, end);
    m_selectedFrom = shownCaption();
    update();
}

QString DisplayLine::selectedCaption() const {
    if (!hasSelection())
        return {};
    const QString shown = shownCaption();
    const int start = std::min(m_anchor, m_cursor);
    const int end = std::max(m_anchor, m_cursor);
    const QString drawn = drawnCaption();
    if (shown != drawn && shown.endsWith(kEllipsis) && end == shown.size())
        return withoutIsolates(drawn.mid(start));
    return withoutIsolates(shown.mid(start, end - start));
}

void DisplayLine::takeKeyboard() {
    // Not a move by the mouse: the press that began the selection has long been delivered.
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
}

void DisplayLine::mouseMoveEvent(QMouseEvent *event) {
    if (m_dragging)
        select(m_anchor, cursorAt(event->position()));
}

void DisplayLine::mouseDoubleClickEvent(QMouseEvent *event) {
    mousePressEvent(event);
    if (!m_selectable || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    select(0, int(shownCaption().size()));
    takeKeyboard();
}

void DisplayLine::keyPressEvent(QKeyEvent *event) {
    if (!m_selectable)
        return QLabel::keyPressEvent(event);
    const int end = int(shownCaption().size());
    const int from = hasSelection() ? m_anchor : m_cursor;
    const int forward = layoutDirection() == Qt::LeftToRight ? 1 : -1;
    if (event->matches(QKeySequence::Copy)) {
        if (hasSelection())
            QGuiApplication::clipboard()->setText(selectedCaption());
    } else if (event->matches(QKeySequence::SelectAll)) {
        select(0, end);
    } else if (event->matches(QKeySequence::SelectNextChar)) {
        select(from, m_cursor + forward);
    } else if (event->matches(QKeySequence::SelectPreviousChar)) {
        select(from, m_cursor - forward);
    } else if (event->matches(QKeySequence::SelectStartOfLine)) {
        select(from, 0);
    } else if (event->matches(QKeySequence::SelectEndOfLine)) {
        select(from, end);
    } else {
        return QLabel::keyPressEvent(event);
    }
    event->accept();
}

void DisplayLine::focusInEvent(QFocusEvent *event) {
    const Qt::FocusReason reason = event->reason();
    // Coming back with its window, it keeps the frame it had.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        m_tabbedInto = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    update();
    QLabel::focusInEvent(event);
}

void DisplayLine::focusOutEvent(QFocusEvent *event) {
    update();
    QLabel::focusOutEvent(event);
}

void DisplayLine::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    leftButtonPressed = true;
    if (m_selectable) {
        m_dragging = true;
        const int at = cursorAt(event->position());
        select(at, at);
    }
}

void DisplayLine::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasPressed = leftButtonPressed;
    leftButtonPressed = false;
    if (std::exchange(m_dragging, false) && hasSelection())
        takeKeyboard();
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
}
