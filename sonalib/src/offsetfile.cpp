/*
 * Keeps the offsets and module temperatures in a small binary file between runs. load fills the
 * two tables in the order in which save wrote them. As there is no header, s alone decides where
 * the temperatures begin, so a file has to be read with the sensor count it was written with.
 */
#include "offsetfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

namespace {

const char *const kFileName = "offset.bin";

void readInto(QFile &file, qint32 *table, int count)
{
    for (int i = 0; i < count; ++i) {
        uchar bytes[4];
        // A trailing piece of fewer than 4 bytes is dropped.
        if (file.read(reinterpret_cast<char *>(bytes), 4) != 4)
            return;
        table[i] = qFromLittleEndian<qint32>(bytes);
    }
}

QByteArray encode(const qint32 *table, int count)
{
    QByteArray out(4 * count, '\0');
    for (int i = 0; i < count; ++i)
        qToLittleEndian<qint32>(table[i], out.data() + 4 * i);
    return out;
}

} // namespace

bool OffsetFile::load(qint32 *offsets, int s, qint32 *temperatures, int t)
{
    // Only a regular file: opening a FIFO would wait for a writer for good.
    if (!QFileInfo(QString::fromLatin1(kFileName)).isFile())
        return false;
    QFile file(QString::fromLatin1(kFileName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    readInto(file, offsets, s);
    readInto(file, temperatures, t);
    return true;
}

bool OffsetFile::save(const qint32 *offsets, int s, const qint32 *temperatures, int t)
{
    // QSaveFile writes to a temporary file, which takes the place of the old one at commit.
    QSaveFile file(QString::fromLatin1(kFileName));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray content = encode(offsets, s) + encode(temperatures, t);
    return file.write(content) == content.size() && file.commit();
}
