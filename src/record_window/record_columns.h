// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QMenu;
class QTableView;
class RecordTableModel;

// The columns of the table of records: each as wide as the values of its first rows, not as
// its header, which names the field alone (its path is in the header's tooltip). From the
// header's context menu a column is hidden or shown again, and the first columns frozen: a
// second view over the same model and selection lies over the table's left edge and keeps
// them in place while the rest scroll beneath it. Columns move by dragging their headers.
// What the user did (order, hidden columns, widths set by hand, columns frozen) is
// remembered for each copybook in the program's settings, by the fields' paths; a copybook
// without any starts from its values again.
class RecordColumns : public QObject {
    Q_OBJECT

public:
    explicit RecordColumns(QTableView *table);

    // The table has a new model: its columns as the user left them for this copybook, the
    // rest fitted to their values.
    void useModel(const QString &copybookKey);
    // The first count columns shown stay while the rest scroll; 0 frees them.
    void freeze(int count);
    int frozenCount() const { return m_frozenCount; }
    void setColumnHidden(int column, bool hidden);
    // Fitted anew to the values, every column shown in its place, none frozen, and nothing
    // remembered for the copybook.
    void reset();
    // What the header's context menu offers for a column; the caller owns it.
    QMenu *menuFor(int column, QWidget *parent = nullptr);
    QTableView *frozenView() const { return m_frozen; }
    // The width that shows the column's values, as they read in the rows sampled.
    int fittedWidth(int column) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RecordTableModel *model() const;
    QString keyOf(int column) const;
    int columnOfKey(const QString &key) const;
    int shownThrough(int column) const;
    void putInPlace();
    void fitWidths();
    void restore();
    void remember() const;
    void userResized(int column, int size);
    void layOutFrozen();
    bool isFrozen(int column) const;
    void keepCurrentInSight(const QModelIndex &current);

    QTableView *m_table;
    QTableView *m_frozen;
    QPointer<QAbstractItemModel> m_model; // the one whose columns these are
    QMetaObject::Connection m_followCurrent;
    QString m_copybookKey;
    QHash<QString, int> m_userWidths; // by the column's key
    int m_frozenCount = 0;
    int m_frozenWidth = 0;
    bool m_applying = false;  // sizes set here, not by the user
    bool m_layingOut = false; // the frozen view's sizes set from the table's
};
