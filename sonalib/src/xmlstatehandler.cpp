#include "xmlstatehandler.h"

#include "xmlelementreader.h"

CXmlStateHandler::~CXmlStateHandler() = default;

bool CXmlStateHandler::startDocument()
{
    restart();
    return true;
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
