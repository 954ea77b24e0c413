#pragma once

#include "tblockconfig.h"
#include "xmlstatehandler.h"

#include <QList>
#include <QString>

// Reader and writer of module-layout files:
//
//   <module> <config> <sensorarray>
//     <block>                        one TBlockConfig, appended at its start tag
//       <snr/> <posx/> <posy/> <posz/> <w1/> <w2/> <w3/>
//       <box> <x/> <y/> <z/> </box>
//
// Read with parseFile or through a QXmlSimpleReader it was attached to
// (CXmlStateHandler::attach). An element anywhere else, or
// non-blank text in a container element, stops the parse; records appended
// until then stay in the list. Each <w3> recomputes the block's rotation
// from w1, w2, w3 as they stand.
class CSensorConfigParser : public CXmlStateHandler
{
public:
    CSensorConfigParser() = default;
    ~CSensorConfigParser() override;

    // The list records are appended to and written from; not owned.
    void setBlockList(QList<TBlockConfig *> *list) { m_list = list; }

    // Writes every record of the list to path (the box as the fixed
    // 0.05, 0.07, 0.02); false when no list is set or the file could not be
    // written (a previous file then stays).
    bool saveConfig(const QString &path) const;

private:
    enum State { AtDocument, InModule, InConfig, InSensorArray, InBlock, InBlockValue, InBox, InBoxValue };
    enum Value { Snr, PosX, PosY, PosZ, W1, W2, W3, BoxX, BoxY, BoxZ };

    void restart() override;
    bool enter(const QString &qName) override;
    void leave() override;
    bool collect(const QString &piece) override;
    void store();

    QList<TBlockConfig *> *m_list = nullptr;
    TBlockConfig *m_current = nullptr;
    QString m_text;
    int m_state = AtDocument;
    int m_value = Snr;
};
