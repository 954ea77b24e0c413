#pragma once

#include "crecordsheet.h"
#include "crecordwriter.h"
#include "crowaverager.h"
#include "msavedatastruct.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <memory>

class QDateTime;

namespace BiffXl {
class BookModel;
}

// The recorder of measurement files, owned by the data store: names and
// creates the file (the counter included), writes the layout built once as
// cells with the writer of the file type, averages samples into rows. Every
// result goes back to the caller; the data store reports them.
class CRecorder
{
    // The texts keep the data store's translation context, where they were
    // translated first.
    Q_DECLARE_TR_FUNCTIONS(CData)

public:
    // settings: the data store's recording settings, read at each start
    // (the counter is advanced there); workbook: the one XLS files use.
    CRecorder(MSaveDataStruct &settings, std::shared_ptr<BiffXl::BookModel> &workbook);
    // A recording still open is closed with what it holds.
    ~CRecorder();

    // The folder a recording of these settings goes to.
    static QString folderOf(const MSaveDataStruct &settings, const QString &defaultFolder);
    // The name of a file of these settings whose name starts with stem.
    static QString fileName(const MSaveDataStruct &settings, const QString &stem);
    // The stem as a preview shows it before the recording: the date-time
    // pattern, or the counter the next file gets unless that name is taken.
    static QString stemPreview(const MSaveDataStruct &settings);

    // Creates the file in the settings' folder (defaultFolder when that is
    // empty), never replacing one, and writes its header; header gets the
    // averaging texts of the settings. False with the reason in error; the
    // counter is then as it was. A recording wider than its file's rows
    // starts all the same, with a notice naming the columns left out.
    bool start(TRecordHeader header, const QString &defaultFolder, const QDateTime &now, QString *error,
               QString *notice = nullptr);

    enum class Row { Pending, Written, Failed, Full };
    // Adds one sample. Failed: the file can no longer be written (full disk,
    // file or folder removed); Full: it takes no more rows. Either way error
    // says why, naming the file, the rows written before stay, and the
    // recording must stop.
    Row add(const RawDllData &sample, QString *error);

    // Finishes the file and stores the counter in "ConfigFile.ini"; what
    // failed on the way, in order.
    QStringList stop();

    // The saves handed over so far have ended (at most timeoutMs of waiting).
    bool waitForSaves(int timeoutMs) { return !m_writer || m_writer->waitForSaves(timeoutMs); }
    // The file of the current recording (empty when none runs).
    QString path() const { return m_path; }

private:
    std::unique_ptr<CRecordWriter> createWriter();
    bool openFile(CRecordWriter &writer, const QString &defaultFolder, const QDateTime &now, QString *error);
    QString nextStem(const QDateTime &now, int attempt);
    QString createError(const QString &path, const QString &reason) const;
    QString writeError() const;
    // Why the recording ended, what it would need, and where its rows are.
    QString endedText(const QString &cause, const QString &need = QString()) const;
    QString typeText() const;
    QString timeText() const;
    QString amountText() const;

    MSaveDataStruct &settings;
    std::shared_ptr<BiffXl::BookModel> &workbook;
    std::unique_ptr<CRecordWriter> m_writer;
    CRowAverager m_averager;
    TAveragedRow m_row;
    TRecordLayout m_layout;
    TRecordRow m_cells; // kept: its capacity serves every row
    QString m_path;
    bool m_writeErrorReported = false;
};
