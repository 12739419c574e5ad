#pragma once
// A streaming XML writer over libxml2's text writer: elements, attributes and base64 text
// go straight to the file as they are written, so a document of any size is written in
// constant memory. UTF-8 with the XML declaration, no byte-order mark, one element per
// line indented by two blanks. Names are ASCII and passed as they stand; values are
// escaped. Every operation throws CVQError when the writer or the file fails (the file's
// own code when it was the file).

#include "core/files/CVQFileI.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace DORAVOD {

class CXMLStreamWriter {
public:
    // The file must outlive the writer; writing starts at its current position.
    explicit CXMLStreamWriter(CVQFileI& destination);
    ~CXMLStreamWriter();
    CXMLStreamWriter(const CXMLStreamWriter&) = delete;
    CXMLStreamWriter& operator=(const CXMLStreamWriter&) = delete;

    // <?xml version="1.0" encoding="UTF-8"?>
    void StartDocument();
    void StartElement(const char* name);
    // Only between StartElement and the element's first content.
    void WriteAttribute(const char* name, std::string_view utf8Value);
    void WriteAttribute(const char* name, const std::wstring& value);
    // The bytes as base64 text content of the open element.
    void WriteBase64(const std::uint8_t* data, std::size_t size);
    // An element without content is written as an empty-element tag.
    void EndElement();
    // Ends every open element and writes out what is buffered.
    void EndDocument();

private:
    struct SImpl;
    std::unique_ptr<SImpl> m_impl;
};

} // namespace DORAVOD
