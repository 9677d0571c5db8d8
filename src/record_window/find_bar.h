// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/record_search.h"

#include <QToolBar>

class QComboBox;
class QLineEdit;

// The find box below the records: what to find, as what, and in which field. Enter asks for
// the first hit; Esc anywhere in it closes it, and nothing else.
class FindBar : public QToolBar {
    Q_OBJECT

public:
    explicit FindBar(QWidget *parent = nullptr);

    // The fields a find may keep to, by path, after "Every field"; the choice is kept when
    // the field is still there.
    void setFields(const QStringList &paths);
    FindQuery query() const;
    // Shows the bar with the focus in its box, the text in it selected.
    void open();
    QLineEdit *box() const { return m_text; }
    QComboBox *kind() const { return m_kind; }
    QComboBox *field() const { return m_field; }

signals:
    void findFirst();
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_text;
    QComboBox *m_kind;
    QComboBox *m_field;
};
