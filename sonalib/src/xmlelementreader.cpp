#include "xmlelementreader.h"

#include <QFile>
#include <QXmlStreamReader>

bool readXmlElements(const QString &path, const XmlElementHandlers &handlers)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Names are compared as written, prefix included, so no namespace
    // processing: an undeclared prefix is just part of the name.
    QXmlStreamReader reader(&file);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        bool accepted = true;
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            accepted = handlers.enter(reader.qualifiedName().toString());
            break;
        case QXmlStreamReader::EndElement:
            handlers.leave();
            break;
        case QXmlStreamReader::Characters:
            accepted = handlers.text(reader.text().toString());
            break;
        case QXmlStreamReader::DTD:
            // Declared entities can expand a small file into gigabytes of
            // text; the files read here never declare any.
            accepted = reader.entityDeclarations().isEmpty();
            break;
        default:
            break;
        }
        if (!accepted)
            return false;
    }
    return !reader.hasError();
}
