// SPDX-License-Identifier: MIT
#include "record_window/filter_bar.h"

#include "record_window/bar_keys.h"

#include <QLabel>
#include <QLineEdit>

// Builds the bar and turns what happens in it into signals; it filters nothing itself. The signals
// carry no text, so a receiver of apply() reads it through conditions(). The bar starts hidden,
// and open() shows it with the old text selected, ready to be typed over.
FilterBar::FilterBar(QWidget *parent)
    : QToolBar(QStringLiteral("Filter"), parent), m_text(new QLineEdit) {
    setObjectName(QStringLiteral("filterBar"));
    setMovable(false);
    setFloatable(false);
    m_text->setObjectName(QStringLiteral("filterText"));
    m_text->setAccessibleName(QStringLiteral("Filter"));
    m_text->setPlaceholderText(QStringLiteral("FIELD = VALUE and FIELD contains TEXT…"));
    m_text->setToolTip(QStringLiteral("Conditions joined by and, each a field, one of = ≠ < > "
                                      "contains, and a value (\"in quotes\" with blanks)"));
    auto *label = new QLabel(QStringLiteral("Fi&lter:"));
    label->setBuddy(m_text);
    addWidget(label);
    addWidget(m_text);
    QAction *clearing = addAction(QStringLiteral("&Clear"), this, [this] {
        m_text->clear();
        emit clear();
    });
    clearing->setObjectName(QStringLiteral("clearFilter"));
    // Keys typed go to the line edit, not to the bar, so the bar has to watch it for eventFilter()
    // to see Esc.
    m_text->installEventFilter(this);
    connect(m_text, &QLineEdit::returnPressed, this, [this] {
        // Trimming is for this test alone: three blanks count as an empty box, while conditions()
        // returns the text as typed.
        if (m_text->text().trimmed().isEmpty())
            emit clear();
        else
            emit apply();
    });
    hide();
}

QString FilterBar::conditions() const {
    return m_text->text();
}

void FilterBar::open() {
    show();
    m_text->setFocus(Qt::ShortcutFocusReason);
    m_text->selectAll();
}

bool FilterBar::eventFilter(QObject *watched, QEvent *event) {
    if (bar_keys::escapePressed(event)) {
        hide();
        emit closed();
        return true;
    }
    return QToolBar::eventFilter(watched, event);
}
