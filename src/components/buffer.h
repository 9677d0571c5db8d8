// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// Mox.Buffer: holds a CommArea. Data is also writable, so that a business object can
// write its CommArea into a buffer by late binding.
class Buffer : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint16 length READ length)
    Q_PROPERTY(QByteArray Data READ data WRITE setData)

public:
    static constexpr int kMaxLength = 32767;

    qint16 length() const { return static_cast<qint16>(m_bytes.size()); }
    QByteArray data() const { return m_bytes; }
    void setData(const QByteArray &bytes);

    // The buffer holds the text in code page 037.
    Q_INVOKABLE void SetString(const QString &text);

private:
    QByteArray m_bytes;
};

inline constexpr auto kBufferProgId = "Mox.Buffer";
