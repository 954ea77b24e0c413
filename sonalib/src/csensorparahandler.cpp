/*
 * Fills TSensorPara records from the elements and text of a sensor parameter document, as a state
 * machine. enter goes one level down for an expected element and returns false for any other,
 * collect gathers text, and leave stores the text of a value element and goes one level back up.
 * The state, the axis and the value kind together decide which field of the current record the
 * text ends up in. restart resets the state and the text, so that a parse broken off midway does
 * not affect the next one.
 */
#include "csensorparahandler.h"

#include <cmath>

CSensorParaHandler::~CSensorParaHandler() = default;

void CSensorParaHandler::restart()
{
    m_state = AtDocument;
    m_current = nullptr;
    m_text.clear();
}

bool CSensorParaHandler::enter(const QString &qName)
{
    // Text gathered in the parent is dropped, so it cannot run into the value of the child.
    m_text.clear();
    switch (m_state) {
    case AtDocument:
        if (qName == QLatin1String("root")) {
            m_state = InRoot;
            return true;
        }
        return false;
    case InRoot:
        if (qName == QLatin1String("sensors")) {
            m_state = InSensors;
            return true;
        }
        if (qName == QLatin1String("positions")) {
            m_state = InPositions;
            return true;
        }
        return false;
    case InSensors: {
        if (qName != QLatin1String("sensor"))
            return false;
        QList<TSensorPara *> *list = targetList();
        if (!list)
            return false;
        m_current = new TSensorPara;
        // The record joins the list as soon as its element opens, so a document that breaks off
        // later leaves a partly filled record there. m_current merely points to it, and the
        // destructor does not delete it.
        list->append(m_current);
        m_state = InSensor;
        return true;
    }
    case InSensor:
        if (qName == QLatin1String("sn") || qName == QLatin1String("tkal")) {
            m_value = qName == QLatin1String("sn") ? Sn : Tkal;
            m_state = InSensorValue;
            return true;
        }
        if (qName == QLatin1String("sensorx") || qName == QLatin1String("sensory")
            || qName == QLatin1String("sensorz")) {
            // The seventh character picks the axis: sensorx gives 0, sensory 1 and sensorz 2.
            m_axis = qName.at(6).unicode() - 'x';
            m_state = InAxis;
            return true;
        }
        return false;
    case InAxis: {
        static const struct {
            const char *name;
            Value value;
        } axisValues[] = {{"empf", Empf}, {"x", DirX}, {"y", DirY}, {"z", DirZ}, {"dk", Dk}, {"tk", Tk}};
        for (const auto &entry : axisValues) {
            if (qName == QLatin1String(entry.name)) {
                m_value = entry.value;
                m_state = InAxisValue;
                return true;
            }
        }
        return false;
    }
    case InPositions:
        if (qName == QLatin1String("sensor")) {
            m_state = InPositionEntry;
            return true;
        }
        return false;
    // Value elements and position entries are leaves, so an element nested in one is refused.
    default:
        return false;
    }
}

void CSensorParaHandler::leave()
{
    switch (m_state) {
    case InRoot:
        m_state = AtDocument;
        break;
    case InSensors:
    case InPositions:
        m_state = InRoot;
        break;
    case InSensor:
        m_state = InSensors;
        break;
    case InSensorValue:
        // store works from m_text, so it has to run before the text is cleared below the switch.
        store();
        m_state = InSensor;
        break;
    case InAxis:
        m_state = InSensor;
        break;
    case InAxisValue:
        store();
        m_state = InAxis;
        break;
    case InPositionEntry:
        m_state = InPositions;
        break;
    default:
        break;
    }
    m_text.clear();
}

bool CSensorParaHandler::collect(const QString &piece)
{
    // Each piece is simplified on its own and joined without a space: "12" followed by " 34 "
    // gives "1234". Pieces of nothing but whitespace are accepted in any state.
    const QString simplified = piece.simplified();
    if (simplified.isEmpty())
        return true;
    if (m_state == InAxis)
        return false;
    m_text += simplified;
    return true;
}

void CSensorParaHandler::store()
{
    if (!m_current)
        return;
    TSensorPara &p = *m_current;
    switch (m_value) {
    case Sn:
        p.sn = m_text;
        break;
    case Tkal:
        p.tkal = toTruncatedWord(m_text);
        break;
    case Empf:
        p.empf[m_axis] = toFloatValue(m_text);
        break;
    case DirX:
    case DirY:
    case DirZ:
        // Relies on DirX, DirY and DirZ having consecutive values: a y element under sensorz goes
        // to direction[2][1].
        p.direction[m_axis][m_value - DirX] = toFloatValue(m_text);
        break;
    case Dk:
        p.dk[m_axis] = toWord(m_text);
        break;
    case Tk:
        p.tk[m_axis] = toIntegerFloat(m_text);
        break;
    default:
        break;
    }
}

float CSensorParaHandler::toFloatValue(const QString &text)
{
    bool ok = false;
    const float value = text.toFloat(&ok);
    // "inf" and "nan" are not decimal numbers either.
    return ok && std::isfinite(value) ? value : 0.0f;
}

float CSensorParaHandler::toIntegerFloat(const QString &text)
{
    bool ok = false;
    // Text such as "12.5" is not an integer and gives 0.
    const int value = text.toInt(&ok, 10);
    return ok ? float(value) : 0.0f;
}

quint16 CSensorParaHandler::toWord(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // Values beyond 16 bits wrap: 65537 becomes 1 and -1 becomes 65535. Text that does not fit an
    // int gives 0.
    return ok ? quint16(quint32(value) & 0xFFFFu) : 0;
}

quint16 CSensorParaHandler::toTruncatedWord(const QString &text)
{
    // Unlike toWord this accepts a fraction, so "25.7" gives 25.
    const double value = toFloatValue(text);
    // fmod is exact, so this is the low 16 bits of the truncated value
    // however large it is, without an out-of-range integer conversion.
    double low = std::fmod(std::trunc(value), 65536.0);
    // fmod keeps the sign of its first operand, so "-1.5", truncated to -1, is lifted to 65535
    // here.
    if (low < 0)
        low += 65536.0;
    return quint16(low);
}
