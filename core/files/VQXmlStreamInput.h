#pragma once
// libxml2 input over a CVQStreamI: the read and close callbacks of xmlReadIO /
// xmlParserInputBufferCreateIO, with the stream as their context. The stream is owned by
// the caller and must outlive the parse; the close callback leaves it alone.

#include "core/files/CVQStreamI.h"

#include <libxml/tree.h>
#include <libxml/xmlIO.h>

// Bytes delivered, 0 at the end of the stream, -1 on a read failure.
int VQXmlStreamRead(void* stream, char* buffer, int len);
int VQXmlStreamClose(void* stream);

// A libxml2 input buffer reading the stream (free it with xmlFreeParserInputBuffer, or
// let the parser that takes it do so).
xmlParserInputBufferPtr NewXmlInputBufferOnStream(CVQStreamI& stream, xmlCharEncoding encoding = XML_CHAR_ENCODING_NONE);

// Parses a whole document from the stream (xmlReadIO); null when it is not well-formed.
xmlDocPtr ReadXmlDocFromStream(CVQStreamI& stream, const char* url, int options);
