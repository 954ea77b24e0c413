/*
 * Records samples to a new measurement file. start() picks a writer for the file type, finds a
 * free name, writes the header and sets up the averager; add() feeds samples through that averager
 * and writes a row when one is complete; stop() finishes the file and stores the file counter. The
 * settings belong to the caller, and the counter in them moves on as names are used. A write
 * failure is told once per recording, by add() or by stop(), through a shared flag.
 */
#include "crecorder.h"

#include "ccsvrecordwriter.h"
#include "cconfigfile.h"
#include "cxlsrecordwriter.h"
#include "inifilestatus.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace {
// Counter names tried before a recording gives up on a folder full of them.
constexpr int kMaxNameAttempts = 10000;
// Dashes part the time because Windows file names cannot hold colons. stemPreview() shows this
// pattern itself in place of a date.
const QString kDateTimeStem = QStringLiteral("yyyy-MM-dd_hh-mm-ss");
} // namespace

CRecorder::CRecorder(MSaveDataStruct &saveSettings, std::shared_ptr<BiffXl::BookModel> &book)
    : settings(saveSettings)
    , workbook(book)
{
}

CRecorder::~CRecorder()
{
    // Reached when stop() was not called, as stop() drops the writer; a failure here is not
    // reported.
    if (m_writer)
        m_writer->finish();
}

std::unique_ptr<CRecordWriter> CRecorder::createWriter()
{
    if (settings.fileType == MSaveDataStruct::CsvFile)
        return std::make_unique<CCsvRecordWriter>();
    if (settings.fileType == MSaveDataStruct::XlsFile)
        return std::make_unique<CXlsRecordWriter>(workbook);
    // start() turns this into an error before any name is used up.
    return nullptr;
}

// Each call in counter mode uses up a number: with the counter at 7 it returns "0007" and leaves
// 8. In date mode the counter stays untouched and attempt 2 appends "_2".
QString CRecorder::nextStem(const QDateTime &now, int attempt)
{
    if (settings.prefixType == MSaveDataStruct::DateTimePrefix) {
        const QString stem = now.toString(kDateTimeStem);
        return attempt == 0 ? stem : stem + QLatin1Char('_') + QString::number(attempt);
    }
    const QString stem = stemPreview(settings);
    // At its maximum the counter stays put instead of overflowing; openFile() notices the repeated
    // name.
    if (settings.fileCounter < std::numeric_limits<qint32>::max())
        ++settings.fileCounter;
    return stem;
}

QString CRecorder::stemPreview(const MSaveDataStruct &settings)
{
    if (settings.prefixType == MSaveDataStruct::DateTimePrefix)
        return kDateTimeStem;
    // Pads but never cuts: 7 becomes "0007", 12345 stays as it is.
    return QString::number(settings.fileCounter).rightJustified(4, QLatin1Char('0'));
}

QString CRecorder::fileName(const MSaveDataStruct &settings, const QString &stem)
{
    const QString suffix = settings.fileType == MSaveDataStruct::CsvFile ? QStringLiteral(".csv")
                                                                         : QStringLiteral(".xls");
    return stem + QLatin1Char('_') + settings.fileNamePart + suffix;
}

QString CRecorder::folderOf(const MSaveDataStruct &settings, const QString &defaultFolder)
{
    return settings.folder.isEmpty() ? defaultFolder : settings.folder;
}

// Never replaces a file: a taken name moves on to the next counter or gets
// "_1", "_2", ... A failure leaves the counter as it was.
bool CRecorder::openFile(CRecordWriter &writer, const QString &defaultFolder, const QDateTime &now,
                         QString *error)
{
    const qint32 counterBefore = settings.fileCounter;
    const QString folder = folderOf(settings, defaultFolder);
    QString path;
    QString previous;
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        path = folder + QLatin1Char('/') + fileName(settings, nextStem(now, attempt));
        // When creation fails, another name helps only if a file stands at this path. Without one
        // the cause lies elsewhere, such as a missing folder, and the loop ends at once.
        if (writer.create(path)) {
            m_path = path;
            return true;
        }
        // the counter cannot move on any further
        if (!QFileInfo::exists(path) || path == previous)
            break;
        // Two equal paths in a row mean that the counter is stuck at its maximum; without this
        // check the same name would be tried until the attempts run out.
        previous = path;
    }
    settings.fileCounter = counterBefore;
    *error = createError(path, writer.errorString());
    return false;
}

QString CRecorder::createError(const QString &path, const QString &reason) const
{
    return tr("The measurement file %1 cannot be created: %2").arg(QDir::toNativeSeparators(path), reason);
}

// The essentials first, so that the status bar shortens only the end.
QString CRecorder::endedText(const QString &cause, const QString &need) const
{
    const QFileInfo file(m_path);
    const bool xls = settings.fileType == MSaveDataStruct::XlsFile;
    QString text = tr("Recording %1 ended: %2.").arg(file.fileName(), cause);
    if (!need.isEmpty())
        text += QLatin1Char(' ') + need;
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    return text + QLatin1Char(' ')
           + (xls ? tr("The rows of its last save are kept in %1.") : tr("The rows written before are kept in %1."))
                 .arg(folder);
}

QString CRecorder::writeError() const
{
    // The system's error code decides first. The folder is then checked before the file, because a
    // missing folder also makes the file missing and is the more useful cause to tell.
    const int code = m_writer->errorCode();
    const bool diskFull = code == ENOSPC || code == EDQUOT;
    const QFileInfo file(m_path);
    QString cause;
    if (diskFull)
        cause = tr("the disk is full");
    else if (!QFileInfo(file.absolutePath()).isDir())
        cause = tr("its folder is gone");
    else if (!file.exists())
        cause = tr("its file was removed");
    else
        cause = m_writer->errorString();
    QString need;
    if (diskFull && settings.fileType == MSaveDataStruct::XlsFile) {
        // Each save writes the whole book anew beside the old one.
        constexpr qint64 kMegabyte = 1000 * 1000;
        // The present size plus a quarter, rounded up to whole megabytes: 2,000,000 bytes give
        // 2,500,000 and thus 3. A file that is gone has size 0 and yields the minimum of 1.
        const qint64 needed = std::max<qint64>(1, (file.size() * 5 / 4 + kMegabyte - 1) / kMegabyte);
        need = tr("An XLS save needs about %1 MB free.").arg(needed);
    }
    return endedText(cause, need);
}

QString CRecorder::typeText() const
{
    const MSaveDataStruct &s = settings;
    // An average over 0 or 1 ms is labelled like no average.
    if (s.averageSelected == MSaveDataStruct::NoAverage
        || (s.averageSelected == MSaveDataStruct::AverageByTime && s.averageTime <= 1))
        return QStringLiteral("-");
    return s.averageName;
}

QString CRecorder::timeText() const
{
    const MSaveDataStruct &s = settings;
    // Zero is caught here, since the loop below skips zero parts and would leave the text empty.
    if (s.averageSelected != MSaveDataStruct::AverageByTime || s.averageTime == 0)
        return QStringLiteral("-");
    const quint32 t = s.averageTime;
    // Splits milliseconds into units: 3725040 gives 1, 2, 5 and 40, shown as "1h2m5s40ms" with
    // untranslated units.
    const quint32 parts[] = {t / 3600000u, (t % 3600000u) / 60000u, (t % 60000u) / 1000u, t % 1000u};
    const QString units[] = {tr("h"), tr("m"), tr("s"), tr("ms")};
    QString text;
    for (int i = 0; i < 4; ++i)
        if (parts[i] != 0)
            text += QString::number(parts[i]) + units[i];
    return text;
}

QString CRecorder::amountText() const
{
    const MSaveDataStruct &s = settings;
    if (s.averageSelected == MSaveDataStruct::AverageByCount && s.averageAmount > 0)
        return QString::number(s.averageAmount);
    return QStringLiteral("-");
}

// The writer becomes a member only once its header is written, so after a failed start add() has
// no new writer to use. error must be a valid pointer, while notice may be null.
bool CRecorder::start(TRecordHeader header, const QString &defaultFolder, const QDateTime &now, QString *error,
                      QString *notice)
{
    std::unique_ptr<CRecordWriter> writer = createWriter();
    if (!writer) {
        *error = tr("Measurements cannot be recorded to this file type.");
        return false;
    }
    // Taken before openFile() moves the counter on, so that a header failure can give the number
    // back.
    const qint32 counterBefore = settings.fileCounter;
    if (!openFile(*writer, defaultFolder, now, error))
        return false;
    header.typeText = typeText();
    header.timeText = timeText();
    header.amountText = amountText();
    const std::vector<TRecordRow> headerRows = RecordSheet::header(header);
    if (!writer->writeHeader(headerRows)) {
        // Read before finish(), so that the message tells why the header failed.
        const QString reason = writer->errorString();
        writer->finish();
        QFile::remove(m_path); // ours, just created, holds no measurement
        settings.fileCounter = counterBefore;
        *error = createError(m_path, reason);
        // Cleared only now because the removal and the message above need it.
        m_path.clear();
        return false;
    }
    // The widest header row stands for the width of the table.
    size_t columns = 0;
    for (const TRecordRow &row : headerRows)
        columns = std::max(columns, row.size());
    // With a limit of 256 and 300 columns the notice names columns 257 to 300. The recording
    // starts all the same.
    if (notice && columns > size_t(writer->columnLimit()))
        // short enough for the status bar of a normal window
        *notice = tr("%1: columns %3 to %4 are not recorded; an XLS sheet holds %2.")
                      .arg(QFileInfo(m_path).fileName())
                      .arg(writer->columnLimit())
                      .arg(writer->columnLimit() + 1)
                      .arg(columns);
    m_layout = header.layout;
    m_averager.configure(settings.averageSelected, settings.averageMethod, settings.averageAmount,
                         settings.averageTime);
    m_writer = std::move(writer);
    m_writeErrorReported = false;
    return true;
}

CRecorder::Row CRecorder::add(const RawDllData &sample, QString *error)
{
    // Fails without setting error, so a caller cannot count on a text with every failure.
    if (!m_writer)
        return Row::Failed;
    // Pending means that the sample went into an average that is not complete yet; nothing is
    // written and m_row is not used.
    if (!m_averager.add(sample, m_row))
        return Row::Pending;
    RecordSheet::row(m_row, m_layout, m_cells);
    if (m_writer->writeRow(m_cells))
        return Row::Written;
    // Checked before the general failure: a full sheet is an expected end with its own text and
    // does not set the flag for reported write errors.
    if (m_writer->sheetFull()) {
        *error = endedText(m_writer->errorString());
        return Row::Full;
    }
    if (!m_writeErrorReported) {
        m_writeErrorReported = true;
        *error = writeError();
    }
    // Later failures return the same result but leave error untouched, so one broken disk does not
    // bring a message per sample.
    return Row::Failed;
}

QStringList CRecorder::stop()
{
    QStringList failures;
    // finish() runs before the flag is looked at, so the file is finished even when a write error
    // was already told. An average still incomplete at this point is not written.
    if (m_writer && !m_writer->finish() && !m_writeErrorReported) {
        m_writeErrorReported = true;
        failures << writeError();
    }
    // Dropped after writeError(), which asks the writer for its error code.
    m_writer.reset();
    CConfigFile config;
    config.setValue(QString::fromLatin1(MSaveDataStruct::Keys::fileCounter), settings.fileCounter);
    // Syncing at once brings a failure to store the counter to light while it can still be
    // returned. It is listed beside a failure of the file itself, so the caller may get two texts.
    if (!config.sync())
        failures << tr("The file counter cannot be stored in %1: %2.")
                        .arg(CConfigFile::fileName(), IniFileStatus::writeProblem(CConfigFile::fileName()));
    m_averager.reset();
    // Cleared late, because writeError() above builds its text from this path.
    m_path.clear();
    return failures;
}
