#pragma once

#include "sonalib_global.h"

#include <QString>
#include <QXmlDefaultHandler>
#include <QXmlSimpleReader>

// A SAX content handler driven by a parse state machine: the content-handler
// overrides feed three steps that a reader of one file format implements.
// A file reads the same whether the caller runs a QXmlSimpleReader over it
// or calls parseFile(), which runs the same reader.
//
// Beyond what the reader checks, a document is refused when it has a
// document type declaration (the files read here have none; a few kilobytes
// of entity declarations expand into gigabytes inside the reader, and a
// deeply nested content model overflows its stack), refers to an entity it
// does not declare, or holds a character that XML does not allow. The
// declaration is seen only by a lexical handler, before its contents are
// read, so the handler goes into a reader with attach(); a reader that has
// it as its content handler alone is refused at the start.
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
    bool processingInstruction(const QString &target, const QString &data) override;
    bool skippedEntity(const QString &name) override;
    bool startDTD(const QString &name, const QString &publicId, const QString &systemId) override;
    bool comment(const QString &ch) override;
    QString errorString() const override;

    // Qt 5.15 deprecates the SAX reader that this handler keeps serving.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    bool fatalError(const QXmlParseException &exception) override;
    // Makes this the reader's content, lexical and error handler.
    void attach(QXmlSimpleReader &reader);
    QT_WARNING_POP

    // Reads the file at path. False when the file cannot be opened, is not
    // well-formed XML or breaks the grammar (errorString() says why);
    // whatever was read before the stop stays where the steps put it.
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
    // False (and the reason kept) when text holds a character XML does not allow.
    bool allowedText(const QString &text);

    bool m_attached = false;
    QString m_error;
};
