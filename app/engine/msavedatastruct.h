#pragma once

#include <QString>
#include <QtGlobal>

// Recording settings: written by the save page before it starts a recording,
// read by the recorder, which also advances fileCounter.
struct MSaveDataStruct
{
    enum FileType : qint32 { CsvFile = 0, XlsFile = 1 };
    enum PrefixType : qint32 { DateTimePrefix = 0, CounterPrefix = 1 };
    enum AverageSelection : qint16 { NoAverage = 0, AverageByCount = 1, AverageByTime = 2 };
    enum AverageMethod : qint16 { ArithmeticMean = 0, RootMeanSquare = 3 };

    qint32 fileType = CsvFile;          // "LogFileAsIdx"
    qint32 prefixType = DateTimePrefix; // "LogFilePrFixIdx"
    qint32 fileCounter = 0;             // "LogFileCount"
    QString completePathText;           // "LogFileIn": the save page's preview text
    QString fileNamePart;               // "LogFileName"
    QString folder;                     // "LogFilePath"
    QString typePatterns[2];            // "*.csv", "*.xls", by fileType
    QString prefixNames[2];             // "DateTime", "Counter", by prefixType
    QString averageName;                // display name of the averaging method
    quint32 averageTime = 0;            // "measurementSamplingRate": window in ms
    qint16 averageSelected = NoAverage; // "averageSelected"
    qint16 averageMethod = ArithmeticMean;
    qint32 averageAmount = 0;           // samples per averaged row
};
