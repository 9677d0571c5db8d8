// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <stdexcept>

// A record or line that does not convert for a reason of its shape rather than of one
// field's bytes: a length its layout does not give, a group given as something else.
namespace converter {

class RecordError : public std::runtime_error {
public:
    explicit RecordError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace converter
