#pragma once

#include <QString>
#include <QVector>

#include <vector>

struct TRecordCell;
using TRecordRow = std::vector<TRecordCell>;

// Columns of a recording: sensor groups of field channels, each with or
// without one temperature channel, as the device's channel counts give them.
struct TRecordLayout
{
    int fields = 3;        // field channels of one group
    int temperatures = 0;  // temperature channels of one group: 0 or 1
    int groups = 0;        // whole groups in a sample

    static TRecordLayout from(int channelCount, int channelsPerTemperature);

    int width() const { return fields + temperatures; }
    // Groups a row is written in. Without temperature channels a row always
    // carries its values, even when the channel count is not yet known.
    int rowGroups() const { return temperatures == 0 ? qMax(1, groups) : groups; }
    // Sample values of group g. One group also takes the values beyond it:
    // the field magnitude a networked device appends stands under its
    // "BTotal" title, its total after it. With more groups every column is
    // a group's own, and the device's magnitude (that of the first group's
    // field values, which its BTotal column holds) is left out.
    int groupBegin(int g) const { return g * width(); }
    int groupEnd(int g, int valueCount) const;
};

// Texts of the header blocks, the same in every file type.
namespace RecordTexts {
// Columns of the five setup titles and values: data rate, average type,
// sampling rate, average amount, measurement range.
constexpr int kSetupColumns[5] = {1, 2, 4, 7, 9};
// A block or column title ("SETUP", "Data Rate", ...), translated in the
// context "QObject"; mark it with QT_TRANSLATE_NOOP("QObject", ...).
QString title(const char *text);
QString fieldName(int field, const QString &unit); // "Bx [mT]", "By [mT]", "Bz [mT]"
QString temperatureName();                         // "T [°C]"
QString totalName(const QString &unit);            // "BTotal [mT]"
} // namespace RecordTexts

// What the header blocks of a recording show, fixed at its start.
struct TRecordHeader
{
    QString rateText;
    QString typeText;
    QString timeText;
    QString amountText;
    QString rangeText;
    QString unit;
    QVector<float> offsets;
    TRecordLayout layout;
};

// The file of one recording: created, given its header rows, one row per
// average, finished. Each file type has its own writer; the cells it
// serialises are the same for all (RecordSheet).
class CRecordWriter
{
public:
    virtual ~CRecordWriter();

    // Creates the file; never replaces an existing one.
    virtual bool create(const QString &path) = 0;
    virtual bool writeHeader(const std::vector<TRecordRow> &rows) = 0;
    virtual bool writeRow(const TRecordRow &row) = 0;
    // Writes what is pending and closes the file.
    virtual bool finish() = 0;
    // Why the last operation failed.
    virtual QString errorString() const = 0;
    // The system's error number behind it (ENOSPC for a full disk), 0 when
    // it has none.
    int errorCode() const { return m_errorCode; }
    // True once the file can take no further rows; the recording then ends.
    virtual bool sheetFull() const;
    // Columns a row of the file can hold; cells beyond are left out.
    virtual int columnLimit() const;
    // True once the saves started so far have ended (at most timeoutMs of
    // waiting), for a writer that saves in a thread of its own.
    virtual bool waitForSaves(int timeoutMs);

protected:
    int m_errorCode = 0;
};
