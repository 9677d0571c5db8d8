// SPDX-License-Identifier: MIT
#include "components/buffer.h"

#include "copybook/codepage.h"
#include "platform/automation.h"

void Buffer::setData(const QByteArray &bytes) {
    if (bytes.size() > kMaxLength)
        throw automation::Error(QStringLiteral("%1 bytes do not fit: a buffer holds at most %2")
                                    .arg(bytes.size())
                                    .arg(kMaxLength));
    m_bytes = bytes;
}

void Buffer::SetString(const QString &text) {
    // Nothing to convert: the code page is not loaded for an empty buffer.
    if (text.isEmpty()) {
        setData({});
        return;
    }
    // One byte per character; "?" for a character the code page lacks, as in a CommArea.
    constexpr char kQuestionMark = '\x6F';
    QByteArray bytes(text.size(), Qt::Uninitialized);
    bytes.truncate(
        copybook::CodePage::ibm037().encode(text, bytes.data(), bytes.size(), kQuestionMark));
    setData(bytes);
}
