#pragma once

#include "sonalib_global.h"
#include "tsensorpara.h"
#include "xmlstatehandler.h"

#include <QList>
#include <QString>

// The reading half of the sensor-parameter file format, shared by every
// reader of such files: the grammar, the text collection, the number
// conversions and the parse states.
//
//   <root>
//     <sensors>                      (any number of blocks)
//       <sensor>                     one TSensorPara, appended at its start tag
//         <sn/> <tkal/>
//         <sensorx> <sensory> <sensorz>
//           <empf/> <x/> <y/> <z/> <dk/> <tk/>
//     <positions> <sensor/>... </positions>   (ignored)
//
// An element anywhere else, or non-blank text directly inside an axis
// element, stops the parse; records appended until then stay in the list.
//
// How a reader reuses it: derive from this class, implement targetList() to
// name the list that records are appended to, and add the reader's own
// members (a list setter, its writer). Nothing else needs overriding. Parse
// either with parseFile(), or with a QXmlSimpleReader that the object was
// attached to (CXmlStateHandler::attach). Write with writeSensorParaFile()
// (sensorparawriter.h).
class SONALIB_EXPORT CSensorParaHandler : public CXmlStateHandler
{
public:
    CSensorParaHandler() = default;
    ~CSensorParaHandler() override;

    // Conversions of a value element's collected (already trimmed) text.
    static float toFloatValue(const QString &text);   // empf, x, y, z; 0 when not a number
    static float toIntegerFloat(const QString &text); // tk: an integer, else 0
    static quint16 toWord(const QString &text);       // dk: low 16 bits of an integer, else 0
    static quint16 toTruncatedWord(const QString &text); // tkal: low 16 bits of the truncated number

protected:
    // The list that records are appended to; not owned. Called once per
    // <sensor> record; a null list refuses the record and stops the parse.
    virtual QList<TSensorPara *> *targetList() = 0;

private:
    enum State {
        AtDocument,
        InRoot,
        InSensors,
        InSensor,
        InSensorValue, // <sn> or <tkal>
        InAxis,
        InAxisValue,   // <empf>, <x>, <y>, <z>, <dk> or <tk>
        InPositions,
        InPositionEntry
    };
    enum Value { Sn, Tkal, Empf, DirX, DirY, DirZ, Dk, Tk };

    void restart() override;
    bool enter(const QString &qName) override;
    void leave() override;
    bool collect(const QString &piece) override;
    void store();

    int m_state = AtDocument;
    int m_axis = 0;
    int m_value = Sn;
    TSensorPara *m_current = nullptr;
    QString m_text;
};
