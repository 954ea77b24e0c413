/*
 * Holds the program's device state and moves it between forms: sensor and block lists, module ROM
 * records, the block table, channel names and offsets. The set functions copy list records into
 * the ROM array, the get functions build new lists from it, and the two lists own their records.
 * moduleRomLock guards the ROM data and offsetLock the offsets; neither covers the lists. A
 * recording runs from StartScan() through appendData() to StopScan(), with signals for its state
 * and errors. convertRawFile() stands apart and turns a raw capture into text.
 */
#include "cdata.h"

#include "defaultposdir.h"
#include "tblockconfig.h"
#include "tsensorpara.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A float as a 32-bit integer, truncated toward zero; clamped, 0 when not finite.
qint32 truncatedToInt32(float value)
{
    if (!std::isfinite(value))
        return 0;
    // Works in double, which holds both 32-bit limits exactly, and clamps before the cast because
    // converting an out-of-range value is undefined: 3e9 gives 2147483647, -2.7 gives -2.
    const double t = std::trunc(double(value));
    return qint32(std::clamp(t, double(std::numeric_limits<qint32>::min()),
                             double(std::numeric_limits<qint32>::max())));
}

int boundedModules(qint32 count)
{
    return std::clamp(count, qint32(0), qint32(CData::kMaxModules));
}

} // namespace

CData::CData(QObject *parent)
    : QObject(parent)
{
    defaultFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    defaultFileNamePart = QStringLiteral("5KLV");
    saveSettings.completePathText = defaultFolder;
    saveSettings.fileNamePart = defaultFileNamePart;
    unitMap.insert(1000.0, QStringLiteral("mT"));
    unitMap.insert(1.0, QStringLiteral("\u00B5T"));
    unitMap.insert(100.0, QStringLiteral("G"));
    unitText = QStringLiteral("mT");
    rateText = tr("Not set");
    rangeText = tr("Not set");
    retranslate();
}

CData::~CData()
{
    qDeleteAll(blockList);
    qDeleteAll(sensorList);
}

qint32 CData::getModuleCount() const
{
    QMutexLocker lock(&moduleRomLock);
    // Bounded on reading as well, so a loop up to the result stays inside moduleRom whatever the
    // field holds.
    return boundedModules(moduleCount);
}

void CData::setModuleCount(qint32 count)
{
    QMutexLocker lock(&moduleRomLock);
    moduleCount = boundedModules(count);
}

// Copies the whole record under the lock, so the caller gets no half-changed one; for an index out
// of range rom is left as it was.
bool CData::getModuleRom(int index, TSlaveRom &rom) const
{
    if (index < 0 || index >= kMaxModules)
        return false;
    QMutexLocker lock(&moduleRomLock);
    rom = moduleRom[index];
    return true;
}

bool CData::setModuleRom(int index, const TSlaveRom &rom)
{
    if (index < 0 || index >= kMaxModules)
        return false;
    QMutexLocker lock(&moduleRomLock);
    moduleRom[index] = rom;
    return true;
}

RawDllData CData::getOffsets() const
{
    QMutexLocker lock(&offsetLock);
    return offsets;
}

void CData::setOffsets(const RawDllData &values)
{
    RawDllData copy(values); // allocated outside the lock
    QMutexLocker lock(&offsetLock);
    offsets = std::move(copy);
}

void CData::setChannelLayout(int count, int perTemperature)
{
    setChannelCount(count);
    channelsPerTemperature = perTemperature;
}

void CData::setChannelCount(int count)
{
    const int n = std::max(0, count);
    channelNames.clear();
    channelValues = QList<double>();
    channelValues.reserve(n);
    for (int i = 0; i < n; ++i)
        channelValues.append(0.0);
    static const char *const axes[] = {"X", "Y", "Z"};
    // With a temperature channel the last name is T and the others repeat the axes: 7 channels
    // give X, Y, Z, X, Y, Z, T.
    const int named = channelsPerTemperature > 0 ? n - 1 : n;
    for (int i = 0; i < named; ++i)
        channelNames.append(QLatin1String(axes[i % 3]));
    if (channelsPerTemperature > 0)
        channelNames.append(QStringLiteral("T"));
    channelCount = count;
}

QString CData::getChannelName(int index) const
{
    // Both bounds are needed: setChannelNames() accepts a list shorter than channelCount, so a
    // channel may have no name.
    if (index < 0 || index >= channelCount || index >= channelNames.size())
        return QString();
    return channelNames.at(index);
}

QStringList CData::getChannelNames() const
{
    return channelNames;
}

bool CData::setChannelNames(const QStringList &names)
{
    if (names.size() > channelCount)
        return false;
    channelNames = names;
    return true;
}

bool CData::setChannelName(int index, const QString &name)
{
    if (index < 0 || index >= channelCount || index >= channelNames.size())
        return false;
    channelNames[index] = name;
    return true;
}

void CData::setChannelValues(const QVector<qint64> &values)
{
    // Surplus values are dropped, and channels without a new value keep their old one.
    const int n = std::min(int(values.size()), int(channelValues.size()));
    for (int i = 0; i < n; ++i)
        channelValues[i] = double(values.at(i));
}

// tr() returns plain copies, so these texts stay in the former language until this runs again.
void CData::retranslate()
{
    saveSettings.typePatterns[0] = tr("*.csv");
    saveSettings.typePatterns[1] = tr("*.xls");
    saveSettings.prefixNames[0] = tr("DateTime");
    saveSettings.prefixNames[1] = tr("Counter");
}

void CData::replaceSensorList(QList<TSensorPara *> records)
{
    // After the swap, records holds the former list, so the new one is in place before the old
    // records are freed. The two must not share a record, and pointers taken from the old list are
    // dead afterwards.
    std::swap(sensorList, records);
    qDeleteAll(records);
}

void CData::replaceBlockList(QList<TBlockConfig *> records)
{
    std::swap(blockList, records);
    qDeleteAll(records);
}

void CData::setSensorParameters()
{
    const int n = std::min(int(sensorList.size()), int(kMaxModules));
    // Count and records change under one lock, so a reader holding it never sees a new count with
    // old records.
    QMutexLocker lock(&moduleRomLock);
    moduleCount = n;
    for (int i = 0; i < n; ++i) {
        const TSensorPara *p = sensorList.at(i);
        // A null entry still counts as a module; its slot keeps the ROM record it had.
        if (!p)
            continue;
        TSlaveRom &rom = moduleRom[i];
        rom.moduleCountField = n;
        rom.setSerialNumber(p->sn);
        rom.anzSens = 3;
        rom.anzTemp = 1;
        for (int j = 0; j < 3; ++j) {
            TSlaveRom::Axis &a = rom.axis[j];
            a.empf = p->empf[j];
            std::copy_n(p->direction[j], 3, a.dir);
            // This part comes from defaultPosDir, not from the list record, and
            // getSensorParameters() does not read it back.
            std::copy_n(defaultPosDir[j], 3, a.pos);
            // dk goes into tempempf and tk, cut to a whole number, into nullp.
            // getSensorParameters() uses the same pairs, so a tk of 12.7 comes back as 12.
            a.tempempf = p->dk[j];
            a.nullp = truncatedToInt32(p->tk[j]);
        }
        // Counts up from 49 with the list position: index 0 gets 49, index 2 gets 51.
        rom.busadresse = char(quint8(49 + i));
        rom.kaltemp = p->tkal;
        // Cleared so that nothing of the slot's former record stays beside the new values.
        std::fill_n(rom.kalibDat, 8, 0);
        std::fill_n(rom.kalibPers, 8, 0);
        std::fill_n(rom.kalibVerf, 8, 0);
    }
}

void CData::setModuleLayout()
{
    const int n = std::min(int(blockList.size()), int(kMaxModules));
    QMutexLocker lock(&moduleRomLock);
    // setSensorParameters() sets the same count, so whichever of the two ran last decides how many
    // modules there are.
    moduleCount = n;
    for (int i = 0; i < n; ++i) {
        const TBlockConfig *b = blockList.at(i);
        if (!b)
            continue;
        // getModuleLayout() reads these six places back in the same order; the box sizes are not
        // among them and do not survive the round trip.
        float *pose = moduleRom[i].modulePose;
        pose[0] = b->posx;
        pose[1] = b->posy;
        pose[2] = b->posz;
        pose[3] = b->w1;
        pose[4] = b->w2;
        pose[5] = b->w3;
    }
}

namespace {
// One new record per counted module, filled from its ROM record under the lock.
template <class Record, class Fill>
QList<Record *> recordsFromModules(const CData &data, Fill fill)
{
    QList<Record *> records;
    QMutexLocker lock(&data.moduleRomLock);
    // Bounds the field directly, since getModuleCount() would take the same lock again. For that
    // reason fill must not call a function that locks it either.
    const int n = boundedModules(data.moduleCount);
    for (int i = 0; i < n; ++i) {
        auto *record = new Record;
        fill(data.moduleRom[i], *record);
        records.append(record);
    }
    return records;
}
} // namespace

void CData::getSensorParameters()
{
    // The new list is complete and the lock released before the old records are swapped out and
    // deleted.
    replaceSensorList(recordsFromModules<TSensorPara>(*this, [](const TSlaveRom &rom, TSensorPara &p) {
        p.sn = rom.serialNumber();
        for (int j = 0; j < 3; ++j) {
            const TSlaveRom::Axis &a = rom.axis[j];
            p.empf[j] = a.empf;
            std::copy_n(a.dir, 3, p.direction[j]);
            p.dk[j] = quint16(a.tempempf);
            p.tk[j] = float(a.nullp);
        }
        p.tkal = quint16(rom.kaltemp);
    }));
}

void CData::getModuleLayout()
{
    replaceBlockList(recordsFromModules<TBlockConfig>(*this, [](const TSlaveRom &rom, TBlockConfig &b) {
        b.snr = rom.serialNumber();
        b.posx = rom.modulePose[0];
        b.posy = rom.modulePose[1];
        b.posz = rom.modulePose[2];
        b.w1 = rom.modulePose[3];
        b.w2 = rom.modulePose[4];
        b.w3 = rom.modulePose[5];
    }));
}

void CData::blockTableFromList()
{
    const int n = std::min(int(blockList.size()), int(TBlockTable::kMaxBlocks));
    blockTable.count = quint16(n);
    for (int i = 0; i < n; ++i) {
        const TBlockConfig *b = blockList.at(i);
        if (!b)
            continue;
        // The column order is shared with blockListFromTable(): posx is in column 0, w1 in 3, boxx
        // in 6. A change here needs the same change there.
        const float row[9] = {b->posx, b->posy, b->posz, b->w1, b->w2, b->w3, b->boxx, b->boxy, b->boxz};
        std::copy_n(row, 9, blockTable.blocks[i]);
    }
}

void CData::saveBlockTable()
{
    // blockListFromTable() builds from this copy, so a change to blockTable has to be saved here
    // before it can reach the list.
    savedBlockTable = blockTable;
}

void CData::blockListFromTable()
{
    QList<TBlockConfig *> records;
    const int n = std::min(int(savedBlockTable.count), int(TBlockTable::kMaxBlocks));
    for (int i = 0; i < n; ++i) {
        const float *row = savedBlockTable.blocks[i];
        auto *b = new TBlockConfig;
        b->posx = row[0];
        b->posy = row[1];
        b->posz = row[2];
        // The angles are stored in both places before calcRotation() is called; keep that order.
        b->w1 = b->angles[0] = row[3];
        b->w2 = b->angles[1] = row[4];
        b->w3 = b->angles[2] = row[5];
        b->boxx = row[6];
        b->boxy = row[7];
        b->boxz = row[8];
        b->calcRotation();
        records.append(b);
    }
    replaceBlockList(std::move(records));
}

void CData::getSettingsData(QString settings)
{
    // Expects the rate, then the range. An empty or missing part keeps the present text, so ";abc"
    // changes only the range.
    const QStringList parts = settings.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    if (!parts.value(0).isEmpty())
        rateText = parts.at(0);
    if (!parts.value(1).isEmpty())
        rangeText = parts.at(1);
}

void CData::setUnitValue(double value)
{
    // The lookup needs the exact key; a value that is not in the map leaves the unit text empty.
    unitText = unitMap.value(value);
}

void CData::setStartTime()
{
    startTime = QTime::currentTime();
}

void CData::resetOffset()
{
    const int n = blockGeometry.channelsPerSample();
    QMutexLocker lock(&offsetLock);
    // Stays within both the sample's channels and the offsets held: with 7 channels and 10
    // offsets, the first 7 become 0 and the last 3 stay.
    std::fill_n(offsets.values, std::min(n, int(offsets.count)), 0.0f);
}

// ---- recording ----

QString CData::recordFolder() const
{
    return CRecorder::folderOf(saveSettings, defaultFolder);
}

TRecordHeader CData::recordHeader() const
{
    TRecordHeader h;
    h.rateText = rateText;
    h.rangeText = rangeText;
    h.unit = unitText;
    {
        // The header takes its own copy of the offsets, so later changes do not alter it; the
        // inner block frees the lock before the layout is worked out.
        QMutexLocker lock(&offsetLock);
        h.offsets.reserve(std::max(0, offsets.count));
        for (int i = 0; i < offsets.count; ++i)
            h.offsets.append(offsets.values[i]);
    }
    h.layout = TRecordLayout::from(channelCount, channelsPerTemperature);
    return h;
}

void CData::StartScan()
{
    if (saving)
        StopScan(); // a second start ends the first recording cleanly
    QString error;
    QString notice;
    // On failure saving stays false and saveStarted() is not sent. A notice, in contrast, belongs
    // to a recording that did start, so it follows that signal.
    if (!m_recorder.start(recordHeader(), defaultFolder, QDateTime::currentDateTime(), &error, &notice)) {
        emit sendSaveError(error);
        return;
    }
    saving = true;
    emit saveStarted();
    if (!notice.isEmpty())
        emit sendSaveError(notice);
}

void CData::appendData(const RawDllData &_data)
{
    if (!saving)
        return;
    QString error;
    switch (m_recorder.add(_data, &error)) {
    case CRecorder::Row::Full:
    case CRecorder::Row::Failed:
        // A recording that cannot go on ends, so that nothing looks recorded
        // that is not.
        if (!error.isEmpty())
            emit sendSaveError(error);
        // Clears saving, so samples that still arrive are dropped by the first check.
        StopScan();
        return;
    case CRecorder::Row::Pending:
    case CRecorder::Row::Written:
        return;
    }
}

void CData::StopScan()
{
    if (!saving)
        return;
    // saving is still true while the failures are sent, and saveStoped() comes after them.
    const QStringList failures = m_recorder.stop();
    for (const QString &failure : failures)
        emit sendSaveError(failure);
    saving = false;
    emit saveStoped();
}

// Raw capture file: a 16-byte header (sensor count n at byte 8, buffer size
// b at byte 10), a 168-byte offset block (up to 40 offsets from byte 8), an
// 8-byte gap, then records of a 32-bit time and n 16-bit values, all
// little-endian.
bool CData::convertRawFile(const QString &inputPath, const QString &outputPath)
{
    constexpr int kMaxSensors = 40;
    QFile in(inputPath);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = in.read(16 + 168 + 8);
    if (head.size() < 16 + 168 + 8)
        return false;
    QDataStream header(head);
    header.setByteOrder(QDataStream::LittleEndian);
    quint16 n = 0;
    quint16 b = 0;
    header.skipRawData(8);
    header >> n >> b;
    // More than 40 sensors would overrun the offsets array below.
    if (n > kMaxSensors || n > b)
        return false;
    qint32 offsets[kMaxSensors] = {};
    // Reading n and b left the stream at byte 12; the offsets start 8 bytes into the block that
    // follows the 16-byte header.
    header.device()->seek(16 + 8);
    for (int k = 0; k < n; ++k)
        header >> offsets[k];

    QFile out(outputPath);
    // Opened only once the header has passed its checks, so an unusable input does not truncate an
    // existing output.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QString text = QStringLiteral("CONFIG\r\nAnzahl Sensoren ;") + QString::number(n)
        + QStringLiteral("\r\nBuffergr\u00F6\u00DFe ;") + QString::number(b)
        + QStringLiteral("\r\nOFFSET\r\n;");
    for (int k = 0; k < n; ++k)
        text += QString::number(offsets[k]) + QLatin1Char(';');
    text += QStringLiteral("\r\nDATA \r\n");

    QTextCodec *codec = QTextCodec::codecForName("Windows-1252");
    bool written = true;
    // written in pieces: a long capture would not fit in one text
    auto flushText = [&] {
        const QByteArray bytes = codec->fromUnicode(text);
        // After one failed write the later pieces are skipped, but the text is still cleared and
        // the result stays false.
        written = written && out.write(bytes) == bytes.size();
        text.clear();
    };
    // The first read took 192 bytes, so the file now stands at the first record.
    QDataStream records(&in);
    records.setByteOrder(QDataStream::LittleEndian);
    // Three sensors make a record of 10 bytes; a shorter rest at the end of the file is left out.
    const qint64 recordSize = 4 + 2 * qint64(n);
    while (in.bytesAvailable() >= recordSize) {
        qint32 time = 0;
        records >> time;
        text += QString::number(time) + QLatin1Char(';');
        for (int k = 0; k < n; ++k) {
            quint16 value = 0;
            records >> value;
            // Widened to 64 bits because the difference can leave the 32-bit range: 100 less an
            // offset of -2147483648 is 2147483748.
            text += QString::number(qint64(value) - offsets[k]) + QLatin1Char(';');
        }
        text += QStringLiteral("\r\n");
        if (text.size() > 65536)
            flushText();
    }
    flushText();
    // Bytes may still sit in the file's buffer, so success also depends on flushing them.
    return written && out.flush();
}
