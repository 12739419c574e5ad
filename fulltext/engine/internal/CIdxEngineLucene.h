#pragma once
// The writing side of one index: analyzer, directory, writer and reader over one storage.
// Writer and reader open lazily and never together. Every library error comes back as an
// HRESULT (IdxCodes.h).

#include "fulltext/engine/CDocReaderI.h"
#include "fulltext/engine/SIndexOpenInfo.h"
#include "fulltext/query/CQueryI.h"
#include "fulltext/store/internal/CCLDirectoryImpl.h"

#include <CLucene.h>

#include <memory>

namespace RKIdx {

class CIdxEngineLucene {
public:
    CIdxEngineLucene() = default;
    ~CIdxEngineLucene();
    CIdxEngineLucene(const CIdxEngineLucene&) = delete;
    CIdxEngineLucene& operator=(const CIdxEngineLucene&) = delete;

    // E_FAIL when already open.
    HRESULT Open(const SIndexOpenInfo& info);
    HRESULT Close();
    // Closes reader and writer; the next writer checks again whether an index exists.
    HRESULT ReleaseReaderWriter();
    HRESULT Optimize();
    // S_OK when the index reads; 0x808C0066 when never written; a damaged index fails.
    HRESULT Check();
    // HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when no document carried the key.
    HRESULT DeleteByTerm(std::int32_t termKind, const RKGenSearch::CTaggedValue& key);
    // E_FAIL for a document without fields or with a field it cannot make.
    HRESULT AddDocument(const CDocReaderPtr& document);

    bool IsOpen() const { return m_analyzer != nullptr; }

private:
    HRESULT OpenWriter();
    HRESULT OpenReader();
    // The writer (reader) open, opening it when needed; S_OK, or why it is not
    // (0x808C0066 for a reader of an index never written).
    HRESULT EnsureWriter();
    HRESULT EnsureReader();
    HRESULT CloseReaderWriter();
    // Writer and reader never stay open together: closes both when the other one is open
    // (a failure throws CVQError).
    void CloseBeforeSwitch(bool otherOpen);
    HRESULT BuildDocument(CDocReaderI& source, lucene::document::Document& document);

    std::unique_ptr<lucene::index::IndexWriter> m_writer;
    std::unique_ptr<lucene::index::IndexReader> m_reader;
    std::unique_ptr<lucene::analysis::Analyzer> m_analyzer;
    CCLDirectoryPtr m_directory;
    std::shared_ptr<CCLSearchResFieldsConvI> m_converter;
    bool m_create = false;
    bool m_checkCreate = true;
    bool m_useCompoundFile = false;
    std::int32_t m_maxFieldLength = 0x7FFFFFFF;
};

// The library field made from a descriptor and a value (the field-kind table); null with
// hr set when the kind or the value type is not allowed; null with S_OK for VT_NULL.
lucene::document::Field* MakeCLField(const SDocFieldInfo& info, const VARIANT& value, HRESULT& hr);

} // namespace RKIdx
