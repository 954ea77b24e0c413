#pragma once

#include <QByteArray>

// Builds ".wbf" firmware containers the way a release is packed: the
// header text padded to 10240 bytes, the blobs, compressed in Qt's
// length-prefixed layout, the payload's MD5 in front.
namespace FirmwareContainerBuilder {

QByteArray payload(const QByteArray &header, const QByteArray &blobs);
QByteArray pack(const QByteArray &payload);
// A blob of `size` bytes whose content tells where it came from.
QByteArray blob(int size, char seed);

} // namespace FirmwareContainerBuilder
