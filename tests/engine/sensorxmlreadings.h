#pragma once

#include "cblockparser.h"
#include "cblockparser1.h"
#include "csensorconfigparser.h"

#include <QFile>
#include <QStringList>
#include <QXmlSimpleReader>

// What one way of reading a sensor file gives: whether the whole document
// was accepted, and one text per record read (every field, numbers with
// nine digits), so that two ways can be compared.
struct SensorXmlReading
{
    bool accepted = false;
    QStringList records;

    bool operator==(const SensorXmlReading &other) const
    {
        return accepted == other.accepted && records == other.records;
    }
    QString describe() const
    {
        return QStringLiteral("%1 [%2]").arg(accepted ? "accepted" : "refused", records.join(QLatin1String(" | ")));
    }
};

// The two ways: the reader's own parseFile(), or a QXmlSimpleReader the
// caller runs over the file (deprecated in Qt 5.15; the handler serves it).
enum class SensorXmlWay { ParseFile, CallersReader };

inline bool readSensorXml(CXmlStateHandler &handler, const QString &path, SensorXmlWay way)
{
    if (way == SensorXmlWay::ParseFile)
        return handler.parseFile(path);
    QFile file(path);
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlInputSource source(&file);
    QXmlSimpleReader reader;
    handler.attach(reader);
    return reader.parse(source);
    QT_WARNING_POP
}

inline QString numbers(const float *values, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString::number(double(values[i]), 'g', 9);
    return out.join(QLatin1Char(','));
}

inline QString recordText(const TSensorPara &p)
{
    QStringList words{p.sn, QString::number(p.tkal), numbers(p.empf, 3), numbers(&p.direction[0][0], 9),
                      numbers(p.tk, 3)};
    for (const quint16 dk : p.dk)
        words << QString::number(dk);
    return words.join(QLatin1Char(';'));
}

inline QString recordText(const TBlockConfig &b)
{
    const float values[] = {b.posx, b.posy, b.posz, b.w1, b.w2, b.w3, b.boxx, b.boxy, b.boxz};
    return QStringList{b.snr, numbers(values, 9), numbers(b.angles, 3), numbers(b.rotation, 9)}.join(QLatin1Char(';'));
}

// Reads with a parser that appends to list, then empties the list.
template <class Record>
SensorXmlReading readInto(CXmlStateHandler &parser, QList<Record *> &list, const QString &path, SensorXmlWay way)
{
    SensorXmlReading reading;
    reading.accepted = readSensorXml(parser, path, way);
    for (const Record *r : list)
        reading.records << recordText(*r);
    qDeleteAll(list);
    list.clear();
    return reading;
}

// One of the program's readers, given by its list setter.
template <class Parser, class Record>
SensorXmlReading readWithProgramReader(void (Parser::*setList)(QList<Record *> *), const QString &path,
                                       SensorXmlWay way)
{
    QList<Record *> list;
    Parser parser;
    (parser.*setList)(&list);
    return readInto(parser, list, path, way);
}

inline SensorXmlReading readSensorParameters(const QString &path, SensorXmlWay way)
{
    return readWithProgramReader(&CBlockParser1::setSensorList, path, way);
}

inline SensorXmlReading readModuleLayout(const QString &path, SensorXmlWay way)
{
    return readWithProgramReader(&CSensorConfigParser::setBlockList, path, way);
}

// The library's reader, whose records go to the library-wide list; the
// records of this reading are taken out of it again.
inline SensorXmlReading readLibrarySensorParameters(const QString &path, SensorXmlWay way)
{
    QList<TSensorPara *> &list = CBlockParser::sensorList();
    QList<TSensorPara *> earlier;
    earlier.swap(list);
    CBlockParser parser;
    const SensorXmlReading reading = readInto(parser, list, path, way);
    list.swap(earlier);
    return reading;
}
