// libFuzzer target: the firmware container reader. An input is the header
// text, a NUL byte and the blobs, packed as a release is (header padded to
// its 10240 bytes, compressed, digest in front); one that begins with 0xFF is
// the container file itself after that byte. A container read as sound
// announces exactly the images it unpacked, each within the blobs; a refused
// one leaves none.
#include "cfirmwarecontainer.h"
#include "firmwarecontainerbuilder.h"
#include "fuzzsetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdlib>

namespace {

void check(bool condition, const char *what)
{
    if (!condition)
        qFatal("%s", what);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setUpFuzzer<QCoreApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    QByteArray file;
    qint64 blobBytes = 0;
    if (input.startsWith('\xff')) {
        file = input.mid(1);
    } else {
        const int nul = input.indexOf('\0');
        const QByteArray header = input.left(nul < 0 ? input.size() : nul).left(CFirmwareContainer::headerSize);
        const QByteArray blobs = nul < 0 ? QByteArray() : input.mid(nul + 1);
        blobBytes = blobs.size();
        file = FirmwareContainerBuilder::pack(FirmwareContainerBuilder::payload(header, blobs));
    }
    QFile out(QStringLiteral("container.wbf"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size())
        std::abort();
    out.close();

    CFirmwareContainer container;
    if (!container.parseFirmwareFile(QStringLiteral("container.wbf"))) {
        check(!container.errorString().isEmpty(), "a refusal without a reason");
        check(!container.atmelPresent() && !container.espPresent() && container.espCount() == 0
                  && container.workPath().isEmpty() && container.atmelFile().isEmpty(),
              "a refused container left images");
        return 0;
    }
    const QString folder = container.workPath();
    check(container.atmelPresent() || container.espPresent(), "a sound container without images");
    check(container.espPresent() == (container.espCount() > 0), "ESP images and their count disagree");
    check(container.atmelPresent() == !container.atmelFile().isEmpty(), "the Atmel image and its file disagree");
    check(container.espCount() == container.fileCount() - (container.atmelPresent() ? 1 : 0)
              || !container.espPresent(),
          "the file count does not count the images");
    qint64 unpacked = 0;
    QStringList files;
    if (container.atmelPresent())
        files << container.atmelFile();
    static const QRegularExpression address(QStringLiteral("^(0[xX][0-9A-Fa-f]{1,8}|[0-9]{1,10})$"));
    for (const CFirmwareContainer::EspImage &image : container.espImages()) {
        check(address.match(image.address).hasMatch(), "an ESP image without a flash address");
        files << image.file;
    }
    for (const QString &name : files) {
        const QFileInfo info(name);
        check(info.isFile() && info.path() == folder, "an image outside the work folder or missing");
        unpacked += info.size();
    }
    check(blobBytes == 0 || unpacked <= blobBytes, "images beyond the blobs");
    container.clear();
    check(!QDir(folder).exists(), "the work folder outlived its container");
    return 0;
}
