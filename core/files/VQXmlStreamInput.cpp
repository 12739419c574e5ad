/*
 * Lets libxml2 pull its input from a CVQStreamI by passing the stream's address as the callback
 * context, which the read callback casts back.
 */
#include "core/files/VQXmlStreamInput.h"

#include <libxml/parser.h>

int VQXmlStreamRead(void* stream, char* buffer, int len)
{
    if (!stream || !buffer || len < 0)
        return -1;
    if (len == 0)
        return 0;
    ULONG read = 0;
    const HRESULT hr = static_cast<CVQStreamI*>(stream)->Read(buffer, static_cast<ULONG>(len), &read);
    // STRSAFE_E_END_OF_FILE is itself a failure code, so it must be tested before FAILED, or a
    // normal end would read as an error.
    if (hr == STRSAFE_E_END_OF_FILE || hr == S_FALSE)
        return static_cast<int>(read); // the end, possibly after a last few bytes
    if (FAILED(hr))
        return -1;
    return static_cast<int>(read);
}

int VQXmlStreamClose(void*)
{
    return 0;
}

xmlParserInputBufferPtr NewXmlInputBufferOnStream(CVQStreamI& stream, xmlCharEncoding encoding)
{
    return xmlParserInputBufferCreateIO(&VQXmlStreamRead, &VQXmlStreamClose, &stream, encoding);
}

xmlDocPtr ReadXmlDocFromStream(CVQStreamI& stream, const char* url, int options)
{
    return xmlReadIO(&VQXmlStreamRead, &VQXmlStreamClose, &stream, url, nullptr, options);
}
