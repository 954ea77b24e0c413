#include "xmlstatehandler.h"

#include "xmlelementreader.h"

CXmlStateHandler::~CXmlStateHandler() = default;

bool CXmlStateHandler::startDocument()
{
    m_error.clear();
    restart();
    if (!m_attached)
        return refuse(QStringLiteral("the handler reads only through attach(), which watches entity declarations"));
    return true;
}

bool CXmlStateHandler::internalEntityDecl(const QString &name, const QString &)
{
    return refuse(QStringLiteral("entity declarations are not accepted (%1)").arg(name));
}

bool CXmlStateHandler::externalEntityDecl(const QString &name, const QString &, const QString &)
{
    return refuse(QStringLiteral("entity declarations are not accepted (%1)").arg(name));
}

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QString CXmlStateHandler::errorString() const
{
    return m_error.isEmpty() ? QXmlDefaultHandler::errorString() : m_error;
}

void CXmlStateHandler::attach(QXmlSimpleReader &reader)
{
    reader.setContentHandler(this);
    reader.setDeclHandler(this);
    reader.setLexicalHandler(this);
    m_attached = true;
}
QT_WARNING_POP

bool CXmlStateHandler::refuse(const QString &why)
{
    m_error = why;
    return false;
}

bool CXmlStateHandler::startElement(const QString &, const QString &, const QString &qName,
                                    const QXmlAttributes &)
{
    return enter(qName);
}

bool CXmlStateHandler::endElement(const QString &, const QString &, const QString &)
{
    leave();
    return true;
}

bool CXmlStateHandler::characters(const QString &ch)
{
    return collect(ch);
}

bool CXmlStateHandler::parseFile(const QString &path)
{
    restart();
    return readXmlElements(path, {[this](const QString &qName) { return enter(qName); },
                                  [this] { leave(); },
                                  [this](const QString &text) { return collect(text); }});
}
