/*
 * Checks XML while Qt's SAX reader parses it, and stops at the first thing it does not accept.
 * attach has to connect the handler to the reader first; parseFile does that itself. Elements and
 * text are handed on to enter, leave and collect. A callback refuses by storing a reason and
 * returning false, and fatalError then adds the line number to that reason.
 */
#include "xmlstatehandler.h"

#include <QFile>

CXmlStateHandler::~CXmlStateHandler() = default;

bool CXmlStateHandler::startDocument()
{
    m_error.clear();
    restart();
    if (!m_attached)
        return refuse(QStringLiteral("the handler reads only through attach(), which watches document type declarations"));
    return true;
}

// Refusing the declaration here keeps any entity it would declare from being expanded later.
bool CXmlStateHandler::startDTD(const QString &name, const QString &, const QString &)
{
    return refuse(QStringLiteral("document type declarations are not accepted (%1)").arg(name));
}

bool CXmlStateHandler::skippedEntity(const QString &name)
{
    return refuse(QStringLiteral("entity %1 is not declared").arg(name));
}

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
bool CXmlStateHandler::fatalError(const QXmlParseException &exception)
{
    // A refusal of ours comes back as "error triggered by consumer": its reason stays.
    m_error = QStringLiteral("line %1: %2")
                  .arg(exception.lineNumber())
                  .arg(m_error.isEmpty() ? exception.message() : m_error);
    return false;
}

QString CXmlStateHandler::errorString() const
{
    return m_error.isEmpty() ? QXmlDefaultHandler::errorString() : m_error;
}

void CXmlStateHandler::attach(QXmlSimpleReader &reader)
{
    reader.setContentHandler(this);
    // Without the lexical handler, startDTD and comment would not be called.
    reader.setLexicalHandler(this);
    reader.setErrorHandler(this);
    m_attached = true;
}

bool CXmlStateHandler::parseFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // startDocument never runs for a file that does not open, so the state is reset here.
        restart();
        return refuse(file.errorString());
    }
    QXmlInputSource source(&file);
    QXmlSimpleReader reader;
    attach(reader);
    return reader.parse(&source);
}
QT_WARNING_POP

bool CXmlStateHandler::refuse(const QString &why)
{
    m_error = why;
    return false;
}

// Surrogates count only as a pair: D83D DE00 passes, the inner ++i stepping over the second half,
// while either half alone is refused.
bool CXmlStateHandler::allowedText(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        bool allowed = u >= 0x20 || u == 0x09 || u == 0x0A || u == 0x0D;
        if (u == 0xFFFE || u == 0xFFFF || c.isLowSurrogate())
            allowed = false;
        else if (c.isHighSurrogate())
            allowed = i + 1 < text.size() && text.at(++i).isLowSurrogate();
        if (!allowed)
            return refuse(QStringLiteral("character U+%1 is not allowed in XML").arg(u, 4, 16, QLatin1Char('0')));
    }
    return true;
}

bool CXmlStateHandler::startElement(const QString &, const QString &, const QString &qName,
                                    const QXmlAttributes &atts)
{
    for (int i = 0; i < atts.count(); ++i) {
        if (!allowedText(atts.value(i)))
            return false;
    }
    return enter(qName) || refuse(QStringLiteral("element %1 does not belong there").arg(qName));
}

bool CXmlStateHandler::endElement(const QString &, const QString &, const QString &)
{
    leave();
    return true;
}

bool CXmlStateHandler::characters(const QString &ch)
{
    // A forbidden character keeps its own message, as collect runs only on text that passed the
    // check.
    return allowedText(ch) && (collect(ch) || refuse(QStringLiteral("text where the file has none")));
}

bool CXmlStateHandler::processingInstruction(const QString &, const QString &data)
{
    return allowedText(data);
}

bool CXmlStateHandler::comment(const QString &ch)
{
    return allowedText(ch);
}
