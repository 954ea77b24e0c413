/*
 * Unpacks a firmware container into image files in a temporary folder. The file is a 16-byte MD5
 * digest, a four-byte big-endian length and a zlib stream; the inflated payload is a fixed-size
 * text header followed by the images back to back. parseFirmwareFile clears old results, has
 * readPayload check and inflate the data, creates the folder, and lets parseHeader walk the header
 * items, with takeBlob cutting out each image. An error goes through fail, which drops whatever
 * had been gathered, folder included, and keeps just the reason.
 */
#include "cfirmwarecontainer.h"

#include "firmwarelog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtEndian>

#include <cstdio>

#include <zlib.h>

namespace {

constexpr int digestSize = 16;
constexpr int prefixSize = digestSize + 4;

// A count or size as the header writes it: decimal digits only, no sign, no
// blanks, small enough for an int.
bool parseDecimal(const QString &text, int &value)
{
    // Nine digits at most, 999999999, so toInt cannot overflow.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(text).hasMatch())
        return false;
    value = text.toInt();
    return true;
}

// Inflates a zlib stream, producing at most `limit` bytes; false when the
// stream is damaged, ends early or would grow past the limit.
bool inflateBounded(const char *data, qint64 size, qint64 limit, QByteArray &out)
{
    z_stream zs {};
    if (inflateInit(&zs) != Z_OK)
        return false;
    out.clear();
    // One byte beyond the limit lets an oversized stream show itself: it fills that byte instead
    // of stopping exactly at the limit. With a limit of 3000000 the buffer grows from 1048576 to
    // 2097152 to 3000001.
    out.resize(int(qMin<qint64>(limit + 1, 1 << 20)));
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    zs.avail_in = uInt(size);
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (qint64(zs.total_out) == out.size()) {
            // The buffer is full past the limit; rc is still Z_OK here, so the result is false.
            if (out.size() > limit)
                break;
            out.resize(int(qMin<qint64>(qint64(out.size()) * 2, limit + 1)));
        }
        // Set anew in each round because resize may have moved the buffer.
        zs.next_out = reinterpret_cast<Bytef *>(out.data()) + zs.total_out;
        zs.avail_out = uInt(out.size() - qint64(zs.total_out));
        rc = inflate(&zs, Z_NO_FLUSH);  // Z_BUF_ERROR: the input ended first
    }
    const qint64 produced = qint64(zs.total_out);
    inflateEnd(&zs);
    out.resize(int(produced));
    return rc == Z_STREAM_END && produced <= limit;
}

// Qt's temporary folder, or the system's when TMPDIR names no folder: Qt
// then gives an empty path, and the work folder would be made in the root.
QString temporaryRoot()
{
    const QString qtTemp = QDir::tempPath();
    return !qtTemp.isEmpty() && QFileInfo(qtTemp).isDir() ? qtTemp : QDir::cleanPath(QStringLiteral(P_tmpdir));
}

} // namespace

void CFirmwareContainer::clear()
{
    // Destroying the QTemporaryDir deletes the folder, so image paths handed out earlier stop
    // being valid.
    m_dir.reset();
    m_error.clear();
    m_atmelPresent = false;
    m_espPresent = false;
    m_fileCount = 0;
    m_atmelFile.clear();
    m_espImages.clear();
}

QString CFirmwareContainer::workPath() const
{
    return m_dir ? m_dir->path() : QString();
}

bool CFirmwareContainer::fail(const QString &reason)
{
    // Copied first, since reason could refer to m_error, which clear() empties.
    const QString kept = reason;
    clear();
    m_error = kept;
    qCWarning(lcFirmware).noquote() << "Firmware container refused:" << kept;
    return false;
}

bool CFirmwareContainer::parseFirmwareFile(const QString &path)
{
    clear();
    QByteArray payload;
    if (!readPayload(path, payload))
        return false;
    if (payload.size() < headerSize)
        return fail(QStringLiteral("payload shorter than its %1-byte header").arg(headerSize));

    const QString root = temporaryRoot();
    // Made only once the payload has been verified, and before parseHeader, whose images are
    // written into it.
    m_dir = std::make_unique<QTemporaryDir>(root + QStringLiteral("/orvex-firmware-XXXXXX"));
    if (!m_dir->isValid())
        return fail(QStringLiteral("no work folder in %1: %2").arg(root, m_dir->errorString()));
    if (!parseHeader(payload))
        return false;
    if (!m_atmelPresent && !m_espPresent)
        return fail(QStringLiteral("the container holds neither an Atmel nor an ESP image"));
    return true;
}

bool CFirmwareContainer::readPayload(const QString &path, QByteArray &payload)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcFirmware) << "Could not open FW File";
        return fail(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    }
    // A zlib stream is never much larger than what it holds.
    if (file.size() > maxPayloadSize + maxPayloadSize / 64 + 1024)
        return fail(QStringLiteral("file of %1 bytes is too large").arg(file.size()));
    const QByteArray raw = file.readAll();
    if (raw.size() < prefixSize) {
        qCDebug(lcFirmware) << "MD5 dismatch";
        return fail(QStringLiteral("file of %1 bytes is too short").arg(raw.size()));
    }
    const quint32 declared = qFromBigEndian<quint32>(raw.constData() + digestSize);
    // Compared unsigned, so a length of 2^31 or more is refused rather than turning negative.
    if (declared > quint32(maxPayloadSize)) {
        qCDebug(lcFirmware) << "MD5 dismatch";
        return fail(QStringLiteral("payload of %1 bytes is beyond the limit of %2").arg(declared).arg(maxPayloadSize));
    }
    // The declared length is also the inflate limit; the second test catches a stream that ends
    // properly but is shorter.
    if (!inflateBounded(raw.constData() + prefixSize, raw.size() - prefixSize, declared, payload)
        || quint32(payload.size()) != declared) {
        qCDebug(lcFirmware) << "MD5 dismatch";
        return fail(QStringLiteral("the compressed payload is damaged or not of its stated length %1").arg(declared));
    }
    // The digest covers the inflated payload, not the compressed bytes.
    if (QCryptographicHash::hash(payload, QCryptographicHash::Md5) != raw.left(digestSize)) {
        qCDebug(lcFirmware) << "MD5 dismatch";
        return fail(QStringLiteral("MD5 digest of the payload differs"));
    }
    return true;
}

bool CFirmwareContainer::parseHeader(const QByteArray &payload)
{
    QByteArray headerBytes = payload.left(headerSize);
    // The text ends at the first zero byte, while the images still start at headerSize.
    const int nul = headerBytes.indexOf('\0');
    if (nul >= 0)
        headerBytes.truncate(nul);
    const QStringList items = QString::fromLatin1(headerBytes).split(QLatin1Char(';'), Qt::KeepEmptyParts);
    if (items.size() <= 2)
        return fail(QStringLiteral("header of %1 items").arg(items.size()));

    // Images lie in the order of their items. With
    // A:1;E:1;F:3;AF:100;EF0:200=0x1000;EF1:300=0x8000 the Atmel image starts at headerSize, ESP
    // image 0 at headerSize + 100 and ESP image 1 at headerSize + 300.
    int offset = headerSize;
    bool countGiven = false;
    bool tablesMade = false;
    QVector<bool> espGiven;
    for (const QString &item : items) {
        // A closing ";" yields an empty last item.
        if (item.isEmpty())
            continue;
        // The key once, the value after the first ":" whole, so that an
        // address such as 0x7EF000 survives untouched.
        const int colon = item.indexOf(QLatin1Char(':'));
        const QString key = colon < 0 ? item : item.left(colon);
        const QString value = colon < 0 ? QString() : item.mid(colon + 1);
        if (key == QLatin1String("A") || key == QLatin1String("E")) {
            // The file count sizes the tables by the presence items before it.
            if (countGiven)
                return fail(QStringLiteral("item \"%1\" after the file count").arg(item));
            (key == QLatin1String("A") ? m_atmelPresent : m_espPresent) = colon >= 0 && value == QLatin1String("1");
        } else if (key == QLatin1String("F")) {
            if (countGiven)
                return fail(QStringLiteral("file count given twice"));
            countGiven = true;
            if (!parseDecimal(value, m_fileCount) || m_fileCount > maxFileCount)
                return fail(QStringLiteral("file count \"%1\" is not a number up to %2").arg(value).arg(maxFileCount));
            // F counts both kinds, so an Atmel image takes one: F:3 with A:1 leaves two ESP slots.
            const int espCount = m_atmelPresent ? m_fileCount - 1 : m_fileCount;
            if (espCount < 0)
                return fail(QStringLiteral("file count 0 with an Atmel image"));
            if (m_espPresent) {
                tablesMade = true;
                m_espImages.resize(espCount);
                espGiven.fill(false, espCount);
            }
        } else if (key == QLatin1String("AF")) {
            if (!m_atmelPresent)
                continue;
            if (!m_atmelFile.isEmpty())
                return fail(QStringLiteral("Atmel image given twice"));
            if (!takeBlob(value, payload, offset, QStringLiteral("a.bin")))
                return false;
            m_atmelFile = m_dir->filePath(QStringLiteral("a.bin"));
        } else if (key.contains(QLatin1String("EF"))) {
            if (!m_espPresent)
                continue;
            if (!tablesMade)
                return fail(QStringLiteral("ESP image item \"%1\" before the file count").arg(item));
            int index = -1;
            // A key with EF elsewhere than at its start is refused here, whereas keys of no known
            // kind are passed over. parseDecimal admits no sign, so only the upper bound needs
            // checking afterwards.
            if (!key.startsWith(QLatin1String("EF")) || !parseDecimal(key.mid(2), index))
                return fail(QStringLiteral("ESP image item \"%1\" without an image number").arg(item));
            if (index >= m_espImages.size())
                return fail(QStringLiteral("ESP image number %1 beyond the %2 announced").arg(index).arg(m_espImages.size()));
            if (espGiven[index])
                return fail(QStringLiteral("ESP image %1 given twice").arg(index));
            if (!parseEspItem(index, value, payload, offset))
                return false;
            espGiven[index] = true;
        }
    }
    if (m_atmelPresent && m_atmelFile.isEmpty())
        return fail(QStringLiteral("Atmel image announced but not given"));
    // espGiven has one flag per slot; without a table it is empty and indexOf returns -1.
    const int missing = espGiven.indexOf(false);
    if (missing >= 0)
        return fail(QStringLiteral("ESP image %1 announced but not given").arg(missing));
    // "E:1" that leads to no image table means no ESP images at all.
    if (m_espImages.isEmpty())
        m_espPresent = false;
    return true;
}

bool CFirmwareContainer::parseEspItem(int index, const QString &value, const QByteArray &payload, int &offset)
{
    static const QRegularExpression address(QStringLiteral("^(0[xX][0-9A-Fa-f]{1,8}|[0-9]{1,10})$"));
    // In 200=0x1000 the left part is the size and the right the address, which is stored as text.
    const int equals = value.indexOf(QLatin1Char('='));
    if (equals < 0)
        return fail(QStringLiteral("ESP image %1 without a flash address").arg(index));
    const QString addressText = value.mid(equals + 1);
    if (!address.match(addressText).hasMatch())
        return fail(QStringLiteral("ESP image %1: \"%2\" is not a flash address").arg(index).arg(addressText));
    const QString name = QString::number(index) + QStringLiteral(".bin");
    if (!takeBlob(value.left(equals), payload, offset, name))
        return false;
    m_espImages[index] = {m_dir->filePath(name), addressText};
    return true;
}

bool CFirmwareContainer::takeBlob(const QString &sizeText, const QByteArray &payload, int &offset,
                                  const QString &fileName)
{
    int size = 0;
    if (!parseDecimal(sizeText, size) || size <= 0)
        return fail(QStringLiteral("image %1: size \"%2\" is not a positive number").arg(fileName, sizeText));
    // Subtracting avoids the overflow that offset + size could have. offset starts at headerSize,
    // which parseFirmwareFile checked against the payload, and never passes its end, so the
    // difference is not negative.
    if (size > payload.size() - offset)
        return fail(QStringLiteral("image %1: %2 bytes, but only %3 remain").arg(fileName).arg(size).arg(payload.size() - offset));
    // QSaveFile puts the file in place only at commit, so a failed or short write leaves no
    // partial image.
    QSaveFile file(m_dir->filePath(fileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(payload.constData() + offset, size) != size || !file.commit())
        return fail(QStringLiteral("image %1 not written: %2").arg(fileName, file.errorString()));
    // Moves only after success, to where the next image begins.
    offset += size;
    return true;
}
