#pragma once

#include "averagemethod.h"

#include <QString>
#include <QtGlobal>

// Recording settings: written by the save page before it starts a recording,
// read by the recorder, which also advances fileCounter.
struct MSaveDataStruct
{
    enum FileType : qint32 { CsvFile = 0, XlsFile = 1 };
    enum PrefixType : qint32 { DateTimePrefix = 0, CounterPrefix = 1 };
    enum AverageSelection : qint16 { NoAverage = 0, AverageByCount = 1, AverageByTime = 2 };

    // Their keys in "ConfigFile.ini" [General].
    struct Keys
    {
        static constexpr const char *fileType = "LogFileAsIdx";
        static constexpr const char *prefixType = "LogFilePrFixIdx";
        static constexpr const char *fileCounter = "LogFileCount";
        static constexpr const char *completePathText = "LogFileIn";
        static constexpr const char *fileNamePart = "LogFileName";
        static constexpr const char *folder = "LogFilePath";
        static constexpr const char *averageTime = "measurementSamplingRate";
        static constexpr const char *averageSelected = "averageSelected";
    };

    qint32 fileType = CsvFile;
    qint32 prefixType = DateTimePrefix;
    qint32 fileCounter = 0;
    QString completePathText;           // the save page's preview text
    QString fileNamePart;
    QString folder;
    QString typePatterns[2];            // "*.csv", "*.xls", by fileType
    QString prefixNames[2];             // "DateTime", "Counter", by prefixType
    QString averageName;                // display name of the averaging method
    quint32 averageTime = 0;            // window in ms
    qint16 averageSelected = NoAverage;
    qint16 averageMethod = qint16(AverageMethod::ArithmeticMean); // an AverageMethod code
    qint32 averageAmount = 0;           // samples per averaged row
};
