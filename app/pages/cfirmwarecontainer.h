#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include <memory>

// Reader of a ".wbf" firmware container of the WiFi bridge.
//
// Layout: 16 bytes MD5 of the payload, the payload length (unsigned 32-bit,
// big-endian) and the payload as a zlib stream. The payload starts with a
// 10240-byte header, ASCII up to its first NUL, whose ";"-separated items
// ("A:1", "E:1", "F:n", "AF:size", "EFi:size=address") describe the image
// blobs that follow it back to back.
//
// Every read unpacks the images into a private temporary folder of its own,
// so nothing of an earlier container can be taken for part of a later one.
class CFirmwareContainer
{
public:
    struct EspImage
    {
        QString file;
        QString address;
    };

    // Our own bounds: no bridge image comes near them, and they keep a
    // hostile file from sizing buffers or tables.
    static constexpr qint64 maxPayloadSize = 16 * 1024 * 1024;
    static constexpr int headerSize = 10240;
    static constexpr int maxFileCount = 64;

    // Reads and unpacks the container; true when it is sound and holds an
    // Atmel image, ESP images or both. On false errorString() says why and
    // no image of this or an earlier container is left.
    bool parseFirmwareFile(const QString &path);
    void clear();

    QString errorString() const { return m_error; }
    bool atmelPresent() const { return m_atmelPresent; }
    bool espPresent() const { return m_espPresent; }
    int fileCount() const { return m_fileCount; }
    int espCount() const { return m_espImages.size(); }
    QString atmelFile() const { return m_atmelFile; }
    const QVector<EspImage> &espImages() const { return m_espImages; }
    // The folder holding the images; empty when none are unpacked.
    QString workPath() const;

private:
    bool fail(const QString &reason);
    bool readPayload(const QString &path, QByteArray &payload);
    bool parseHeader(const QByteArray &payload);
    bool parseEspItem(int index, const QString &value, const QByteArray &payload, int &offset);
    bool takeBlob(const QString &sizeText, const QByteArray &payload, int &offset, const QString &fileName);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_error;
    bool m_atmelPresent = false;
    bool m_espPresent = false;
    int m_fileCount = 0;
    QString m_atmelFile;
    QVector<EspImage> m_espImages;
};
