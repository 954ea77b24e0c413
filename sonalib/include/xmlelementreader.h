#pragma once

#include "sonalib_global.h"

#include <QString>

#include <functional>

// What a parse state machine does with the pieces of an XML file: each start
// tag by its qualified name, each end tag, each piece of character data. A
// start tag or text it refuses (false) stops the reading.
struct XmlElementHandlers
{
    std::function<bool(const QString &qName)> enter;
    std::function<void()> leave;
    std::function<bool(const QString &text)> text;
};

// Reads the file at path into the handlers. False when it cannot be opened,
// is not well-formed XML, declares entities or a handler refused a piece; what the handlers
// took before the stop stays with them.
SONALIB_EXPORT bool readXmlElements(const QString &path, const XmlElementHandlers &handlers);
