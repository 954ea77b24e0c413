#pragma once

#include "sonalib_global.h"

#include <QString>
#include <QXmlDefaultHandler>
#include <QXmlSimpleReader>

// A SAX content handler driven by a parse state machine: the four
// content-handler overrides and parseFile() feed the same three steps, so a
// file reads the same through QXmlSimpleReader as through parseFile(), which
// does without the deprecated reader. A reader of one file format derives
// from it and implements the steps.
//
// Neither path takes a document that declares entities: a few kilobytes of
// declarations expand into gigabytes of text inside the XML reader, before
// any handler sees it. On the SAX path the declarations are seen only by a
// declaration handler, so the handler goes into a reader with attach(); a
// reader that has it as its content handler alone is refused at the start.
class SONALIB_EXPORT CXmlStateHandler : public QXmlDefaultHandler
{
public:
    CXmlStateHandler() = default;
    ~CXmlStateHandler() override;
    CXmlStateHandler(const CXmlStateHandler &) = delete;
    CXmlStateHandler &operator=(const CXmlStateHandler &) = delete;

    bool startDocument() override;
    bool startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const QXmlAttributes &atts) override;
    bool endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    bool characters(const QString &ch) override;
    bool internalEntityDecl(const QString &name, const QString &value) override;
    bool externalEntityDecl(const QString &name, const QString &publicId, const QString &systemId) override;
    QString errorString() const override;

    // Makes this the reader's content, declaration and lexical handler.
    // Qt 5.15 deprecates the SAX reader that this handler keeps serving.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    void attach(QXmlSimpleReader &reader);
    QT_WARNING_POP

    // Reads the file at path. False when the file cannot be opened, is not
    // well-formed XML or breaks the grammar; whatever was read before the
    // stop stays where the steps put it.
    bool parseFile(const QString &path);

protected:
    // Back to the state before the document.
    virtual void restart() = 0;
    // A start tag; false refuses it and stops the parse.
    virtual bool enter(const QString &qName) = 0;
    virtual void leave() = 0;
    // A piece of character data; false refuses it and stops the parse.
    virtual bool collect(const QString &piece) = 0;

private:
    bool refuse(const QString &why);

    bool m_attached = false;
    QString m_error;
};
