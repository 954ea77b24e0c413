/*
 * Reads a module-layout file into TBlockConfig records and writes such records back. During a
 * parse enter, collect and leave follow the tags, and m_state holds the current element and with
 * it the children allowed there. A value element picks its target in m_value at the start tag,
 * gathers its text in m_text and is stored at the end tag. setBlockList has to come before a parse
 * or a save, since both need the list.
 */
#include "csensorconfigparser.h"

#include "csensorparahandler.h"
#include "sensorparawriter.h"

#include <QSaveFile>
#include <QTextStream>

CSensorConfigParser::~CSensorConfigParser() = default;

void CSensorConfigParser::restart()
{
    // The list is left alone, so a further parse appends to the records it already holds.
    m_state = AtDocument;
    m_current = nullptr;
    m_text.clear();
}

bool CSensorConfigParser::enter(const QString &qName)
{
    m_text.clear();
    static const struct {
        const char *name;
        Value value;
    } blockValues[] = {{"snr", Snr}, {"posx", PosX}, {"posy", PosY}, {"posz", PosZ},
                       {"w1", W1},   {"w2", W2},     {"w3", W3}},
      boxValues[] = {{"x", BoxX}, {"y", BoxY}, {"z", BoxZ}};

    switch (m_state) {
    case AtDocument:
        if (qName != QLatin1String("module"))
            return false;
        m_state = InModule;
        return true;
    case InModule:
        if (qName != QLatin1String("config"))
            return false;
        m_state = InConfig;
        return true;
    case InConfig:
        if (qName != QLatin1String("sensorarray"))
            return false;
        m_state = InSensorArray;
        return true;
    case InSensorArray:
        if (qName != QLatin1String("block") || !m_list)
            return false;
        // In the list from its start tag on, so a parse that stops inside the block leaves it
        // there with the values read so far. This class never deletes the record.
        m_current = new TBlockConfig;
        m_list->append(m_current);
        m_state = InBlock;
        return true;
    case InBlock:
        if (qName == QLatin1String("box")) {
            m_state = InBox;
            return true;
        }
        for (const auto &entry : blockValues) {
            if (qName == QLatin1String(entry.name)) {
                m_value = entry.value;
                m_state = InBlockValue;
                return true;
            }
        }
        return false;
    case InBox:
        for (const auto &entry : boxValues) {
            if (qName == QLatin1String(entry.name)) {
                m_value = entry.value;
                m_state = InBoxValue;
                return true;
            }
        }
        return false;
    // The two value states end here: a value element holds text and no children.
    default:
        return false;
    }
}

void CSensorConfigParser::leave()
{
    switch (m_state) {
    case InModule:
        m_state = AtDocument;
        break;
    case InConfig:
        m_state = InModule;
        break;
    case InSensorArray:
        m_state = InConfig;
        break;
    case InBlock:
        m_state = InSensorArray;
        break;
    case InBlockValue:
        // Has to run before the text is cleared at the end of leave.
        store();
        m_state = InBlock;
        break;
    case InBox:
        m_state = InBlock;
        break;
    case InBoxValue:
        store();
        m_state = InBox;
        break;
    default:
        break;
    }
    m_text.clear();
}

bool CSensorConfigParser::collect(const QString &ch)
{
    // Blank text is accepted anywhere, which lets the indentation between containers pass. A
    // reader may deliver one text in several pieces, hence the appending: "0." and "05" give
    // "0.05".
    const QString piece = ch.simplified();
    if (piece.isEmpty())
        return true;
    if (m_state != InBlockValue && m_state != InBoxValue)
        return false;
    m_text += piece;
    return true;
}

void CSensorConfigParser::store()
{
    if (!m_current)
        return;
    TBlockConfig &b = *m_current;
    if (m_value == Snr) {
        b.snr = m_text;
        return;
    }
    const float v = CSensorParaHandler::toFloatValue(m_text);
    // Indexed by the Value enum, so both must keep the same order: W1 is 4 and finds b.w1. Slot 0
    // belongs to Snr, which has returned above.
    float *const fields[] = {nullptr, &b.posx, &b.posy, &b.posz, &b.w1, &b.w2, &b.w3,
                             &b.boxx, &b.boxy, &b.boxz};
    *fields[m_value] = v;
    // saveConfig writes w1, w2 and w3 in this order, so in its files the other two angles are in
    // place by now.
    if (m_value == W3) {
        b.angles[0] = b.w1;
        b.angles[1] = b.w2;
        b.angles[2] = b.w3;
        b.calcRotation();
    }
}

bool CSensorConfigParser::saveConfig(const QString &path) const
{
    if (!m_list)
        return false;
    // Output goes to a temporary file that replaces path only at commit, so each early return
    // leaves an existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << "<module>\r\n <config>\r\n <sensorarray>\r\n";
    for (const TBlockConfig *b : *m_list) {
        if (!b)
            continue;
        out << " <block>\r\n";
        out << " <snr> " << escapedXmlText(b->snr) << " </snr>\r\n";
        // The stream writes six significant digits by default: 0.1234567 is saved as 0.123457.
        out << " <posx> " << b->posx << " </posx> <posy> " << b->posy << " </posy> <posz> " << b->posz
            << " </posz> <w1> " << b->w1 << " </w1> <w2> " << b->w2 << " </w2> <w3> " << b->w3
            << " </w3>\r\n";
        out << " <box> <x> 0.05 </x> <y> 0.07 </y> <z> 0.02 </z> </box>\r\n";
        out << " </block>\r\n";
    }
    out << " </sensorarray>\r\n </config>\r\n</module>\r\n";
    // The stream buffers its text; flushing first lets a write error show in the status before the
    // file is committed.
    out.flush();
    return out.status() == QTextStream::Ok && file.commit();
}
