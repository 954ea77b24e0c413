/*
 * Writes a list of sensor records as an XML parameter file, in one of two layouts that differ in
 * the root element and in the line ends between axis values. writeSensorParaFile walks the list,
 * leaves out null entries and has writeAxis write the three axes of each record. escapedXmlText
 * and tkText prepare the values that plain output would not bring back correctly.
 */
#include "sensorparawriter.h"

#include <QSaveFile>
#include <QTextStream>

#include <cmath>

QString escapedXmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // A single pass escapes each character once; replacing one kind after another could escape the
    // ampersand of an entity again. Quotes stay as they are, which suits element text but not
    // attribute values.
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

namespace {

// tk is integer-valued and read back as an integer: the six-digit default
// would write 1000000 as "1e+06", which reads back as 0.
QString tkText(float tk)
{
    // 'f' with no decimals writes all digits. Infinite and NaN values take the default format.
    if (std::isfinite(tk) && std::fabs(tk) >= 1e6f)
        return QString::number(double(tk), 'f', 0);
    return QString::number(tk);
}

void writeAxis(QTextStream &out, const TSensorPara &p, int axis, SensorParaLayout layout)
{
    static const char *const openTags[3] = {" <sensorx>", " <sensory>", " <sensorz> "};
    static const char *const closeTags[3] = {" </sensorx>", " </sensory>", " </sensorz>"};
    // Between two values: a line end in the program's layout, nothing in the
    // library's, where all six share one line.
    const char *const gap = layout == SensorParaLayout::Program ? "\r\n" : "";
    out << openTags[axis] << "\r\n";
    out << " <empf> " << p.empf[axis] << " </empf>" << gap;
    out << " <x> " << p.direction[axis][0] << " </x>" << gap;
    out << " <y> " << p.direction[axis][1] << " </y>" << gap;
    out << " <z> " << p.direction[axis][2] << " </z>" << gap;
    out << " <dk> " << uint(p.dk[axis]) << " </dk>" << gap;
    out << " <tk> " << tkText(p.tk[axis]) << " </tk>" << "\r\n";
    out << closeTags[axis] << "\r\n";
}

} // namespace

bool writeSensorParaFile(const QString &path, const QList<TSensorPara *> &list, SensorParaLayout layout)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // CSensorParaHandler accepts "root" alone as the outer element, so it refuses a file in the
    // library's layout.
    const char *const root = layout == SensorParaLayout::Program ? "root" : "volra";
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << "<" << root << ">\r\n";
    out << " <sensors>\r\n";
    for (const TSensorPara *p : list) {
        if (!p)
            continue;
        out << " <sensor>\r\n";
        out << " <sn> " << escapedXmlText(p->sn) << " </sn>\r\n";
        out << " <tkal> " << uint(p->tkal) << " </tkal>\r\n";
        for (int axis = 0; axis < 3; ++axis)
            writeAxis(out, *p, axis, layout);
        out << " </sensor>\r\n";
    }
    out << " </sensors>\r\n";
    // These entries are the same whatever the list holds.
    out << " <positions>\r\n";
    out << " <sensor> 1 </sensor>\r\n";
    out << " <sensor> 2 </sensor>\r\n";
    out << " <sensor> 3 </sensor>\r\n";
    out << " </positions>\r\n";
    out << "</" << root << ">\r\n";
    // Flushing first lets the status cover the last buffered text, and the commit then takes in
    // everything. Without a commit an existing file stays as it was.
    out.flush();
    return out.status() == QTextStream::Ok && file.commit();
}
