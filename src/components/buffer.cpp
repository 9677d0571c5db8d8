#include "components/buffer.h"

#include "components/ebcdic037.h"
#include "platform/automation.h"

void Buffer::setData(const QByteArray &bytes) {
    if (bytes.size() > kMaxLength)
        throw automation::Error(QStringLiteral("%1 bytes do not fit: a buffer holds at most %2")
                                    .arg(bytes.size())
                                    .arg(kMaxLength));
    m_bytes = bytes;
}

void Buffer::SetString(const QString &text) {
    setData(ebcdic037::encode(text));
}
