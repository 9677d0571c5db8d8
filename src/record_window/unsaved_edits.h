// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>

struct FieldReading;

// The records edited since they were last saved, each as it was before its first edit, so that
// a field counts as edited while its bytes differ from those: an edit undone is no edit.
class UnsavedEdits {
public:
    // True for a field whose bytes differ from their saved ones.
    static constexpr int EditedRole = Qt::UserRole + 1;

    // Keeps the bytes a record had before it was first edited; later edits keep the first.
    void editing(qint64 record, const QByteArray &before);
    bool edited(qint64 record, const FieldReading &field) const;
    void clear() { m_before.clear(); }

    // The background of an edited value.
    static QColor mark() { return QColor(255, 224, 130); }

private:
    QHash<qint64, QByteArray> m_before;
};
