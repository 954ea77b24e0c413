#pragma once

#include "tblockconfig.h"

#include <QList>
#include <QString>
#include <QXmlDefaultHandler>

// Reader and writer of module-layout files:
//
//   <module> <config> <sensorarray>
//     <block>                        one TBlockConfig, appended at its start tag
//       <snr/> <posx/> <posy/> <posz/> <w1/> <w2/> <w3/>
//       <box> <x/> <y/> <z/> </box>
//
// A SAX content handler for QXmlSimpleReader, or read with parseFile (the
// same state machine without the deprecated reader). An element anywhere else, or
// non-blank text in a container element, stops the parse; records appended
// until then stay in the list. Each <w3> recomputes the block's rotation
// from w1, w2, w3 as they stand.
class CSensorConfigParser : public QXmlDefaultHandler
{
public:
    CSensorConfigParser() = default;
    ~CSensorConfigParser() override;
    CSensorConfigParser(const CSensorConfigParser &) = delete;
    CSensorConfigParser &operator=(const CSensorConfigParser &) = delete;

    // The list records are appended to and written from; not owned.
    void setBlockList(QList<TBlockConfig *> *list) { m_list = list; }

    bool startDocument() override;
    bool startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const QXmlAttributes &atts) override;
    bool endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    bool characters(const QString &ch) override;

    // Reads the file at path into the list. False when the file cannot be
    // opened, is not well-formed XML or breaks the grammar; whatever was read
    // before the stop stays in the list.
    bool parseFile(const QString &path);

    // Writes every record of the list to path (the box as the fixed
    // 0.05, 0.07, 0.02); false when no list is set or the file could not be
    // written (a previous file then stays).
    bool saveConfig(const QString &path) const;

private:
    enum State { AtDocument, InModule, InConfig, InSensorArray, InBlock, InBlockValue, InBox, InBoxValue };
    enum Value { Snr, PosX, PosY, PosZ, W1, W2, W3, BoxX, BoxY, BoxZ };

    bool enter(const QString &qName);
    void leave();
    bool collect(const QString &piece);
    void store();

    QList<TBlockConfig *> *m_list = nullptr;
    TBlockConfig *m_current = nullptr;
    QString m_text;
    int m_state = AtDocument;
    int m_value = Snr;
};
