/*
 * Assembles container bytes in two steps: payload() lays out header and blobs, then pack()
 * compresses that and prepends a digest taken before compression.
 */
#include "firmwarecontainerbuilder.h"

#include <QCryptographicHash>

namespace FirmwareContainerBuilder {

QByteArray payload(const QByteArray &header, const QByteArray &blobs)
{
    QByteArray bytes = header;
    bytes.append(QByteArray(10240 - header.size(), '\0'));
    return bytes + blobs;
}

QByteArray pack(const QByteArray &payload)
{
    return QCryptographicHash::hash(payload, QCryptographicHash::Md5) + qCompress(payload);
}

QByteArray blob(int size, char seed)
{
    QByteArray bytes(size, '\0');
    // The pattern repeats every 97 bytes: seed 1 gives 1 to 97, then 1 again.
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i % 97);
    return bytes;
}

} // namespace FirmwareContainerBuilder
