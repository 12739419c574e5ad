#pragma once
// One text extractor of the document-filter registry: a named filter with its own handler id
// that reads the text of files of the types (keys, such as ".pdf") it is registered for.
// Extractors read files on disk; they never write and never run what a document holds.

#include "fulltext/extract/CTextChunkSourceI.h"
#include "platform/win/Guid.h"

#include <string>
#include <vector>

struct SDocTypeKey {
    std::wstring key;         // ".pdf"
    std::wstring description; // "PDF Document"
};

class CDocTextExtractorI {
public:
    virtual ~CDocTextExtractorI() = default;
    virtual const std::wstring& GetName() const = 0;
    virtual const GUID& GetHandlerGUID() const = 0;
    virtual const std::vector<SDocTypeKey>& GetKeys() const = 0;
    // Opens the file for reading its text; a failure leaves its description as the last error.
    virtual HRESULT Open(const std::wstring& diskPath, CTextChunkSourcePtr& out) const = 0;
};

// The common part: name, handler id and keys given at construction.
class CDocTextExtractorBase : public CDocTextExtractorI {
public:
    CDocTextExtractorBase(std::wstring name, const GUID& handler, std::vector<SDocTypeKey> keys)
        : m_name(std::move(name)), m_handler(handler), m_keys(std::move(keys))
    {
    }
    const std::wstring& GetName() const override { return m_name; }
    const GUID& GetHandlerGUID() const override { return m_handler; }
    const std::vector<SDocTypeKey>& GetKeys() const override { return m_keys; }

private:
    std::wstring m_name;
    GUID m_handler;
    std::vector<SDocTypeKey> m_keys;
};
