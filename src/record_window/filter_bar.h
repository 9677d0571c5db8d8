// SPDX-License-Identifier: MIT
#pragma once

#include <QToolBar>

class QLineEdit;

// The filter box below the records: conditions as RecordFilter reads them. Enter applies
// them, or with the box empty shows every record again; Clear does that too. Esc closes the
// bar and stops a filter still running; one applied stays.
class FilterBar : public QToolBar {
    Q_OBJECT

public:
    explicit FilterBar(QWidget *parent = nullptr);

    QString conditions() const;
    void open();
    QLineEdit *box() const { return m_text; }

signals:
    void apply();
    void clear();
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_text;
};
