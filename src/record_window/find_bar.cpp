// SPDX-License-Identifier: MIT
#include "record_window/find_bar.h"

#include "record_window/bar_keys.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

// Builds the find box and gathers its three inputs into one FindQuery. The signals carry nothing,
// so a receiver of findFirst() calls query() for the text, the kind and the field as they stand.
// The kind and the field travel as item data, apart from the labels shown. setFields() may refill
// the field list at any time without disturbing the text or the kind.
FindBar::FindBar(QWidget *parent)
    : QToolBar(QStringLiteral("Find"), parent), m_text(new QLineEdit), m_kind(new QComboBox),
      m_field(new QComboBox) {
    setObjectName(QStringLiteral("findBar"));
    setMovable(false);
    setFloatable(false);
    m_text->setObjectName(QStringLiteral("findText"));
    m_text->setAccessibleName(QStringLiteral("Find"));
    m_text->setPlaceholderText(QStringLiteral("Find…"));
    m_text->setClearButtonEnabled(true);
    m_kind->setObjectName(QStringLiteral("findKind"));
    m_kind->setAccessibleName(QStringLiteral("Find as"));
    m_kind->addItem(QStringLiteral("Text"), int(FindQuery::Kind::Text));
    m_kind->addItem(QStringLiteral("Number"), int(FindQuery::Kind::Number));
    m_kind->addItem(QStringLiteral("Hex bytes"), int(FindQuery::Kind::Bytes));
    m_field->setObjectName(QStringLiteral("findField"));
    m_field->setAccessibleName(QStringLiteral("Find in"));
    m_field->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Puts "Every field" in the list from the start, so query() has a current item to read before
    // a layout's fields arrive.
    setFields({});
    auto *label = new QLabel(QStringLiteral("&Find:"));
    label->setBuddy(m_text);
    addWidget(label);
    addWidget(m_text);
    addWidget(m_kind);
    addWidget(new QLabel(QStringLiteral(" in ")));
    addWidget(m_field);
    // The focus can be in any of the three, so each is watched for Esc.
    for (QWidget *widget : {static_cast<QWidget *>(m_text), static_cast<QWidget *>(m_kind),
                            static_cast<QWidget *>(m_field)})
        widget->installEventFilter(this);
    connect(m_text, &QLineEdit::returnPressed, this, &FindBar::findFirst);
    hide();
}

void FindBar::setFields(const QStringList &paths) {
    // Read before clear(), which takes the current item and its data away.
    const QString chosen = m_field->currentData().toString();
    m_field->clear();
    m_field->addItem(QStringLiteral("Every field"), QString());
    for (const QString &path : paths)
        m_field->addItem(path.mid(path.indexOf(u'.') + 1), path);
    // findData() gives -1 for a field no longer there, which falls back to item 0, "Every field".
    m_field->setCurrentIndex(std::max(0, m_field->findData(chosen)));
}

FindQuery FindBar::query() const {
    return {FindQuery::Kind(m_kind->currentData().toInt()), m_text->text(),
            m_field->currentData().toString()};
}

void FindBar::open() {
    show();
    m_text->setFocus(Qt::ShortcutFocusReason);
    m_text->selectAll();
}

bool FindBar::eventFilter(QObject *watched, QEvent *event) {
    if (bar_keys::escapePressed(event)) {
        hide();
        emit closed();
        return true;
    }
    return QToolBar::eventFilter(watched, event);
}
