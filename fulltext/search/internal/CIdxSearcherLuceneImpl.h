#pragma once
// The searcher of one index: opens the library's searcher when a search needs it, turns a
// generic query into a library query with the program's parsers, and converts the hits
// into result rows through the index's converter.

#include "model/searchconv/CCLSearchResFieldsConvI.h"
#include "fulltext/search/CIdxSearcherI.h"
#include "fulltext/parser/internal/CCLQueryParserEx.h"
#include "fulltext/store/internal/CCLDirectoryImpl.h"

#include <CLucene.h>

#include <memory>

namespace RKIdx {

class CIdxSearcherLuceneImpl : public CIdxSearcherI {
public:
    CIdxSearcherLuceneImpl() = default;
    ~CIdxSearcherLuceneImpl() override;

    // E_FAIL while open.
    HRESULT Attach(const std::shared_ptr<CVQStorageI>& storage, const CCLSearchResFieldsConvPtr& converter);
    // A wrongly tagged or missing parameter gives E_INVALIDARG, a query kind out of range E_FAIL.
    HRESULT Search(const RKGenSearch::CQueryPtr& query, CSearchFieldInfoI* fieldInfo,
                   const CQueryTermModifierPtr& modifier, RKGenSearch::CResultPtr& result) override;
    HRESULT Close() override;
    void Detach() override;

    bool IsOpen() const { return m_analyzer != nullptr; }

private:
    HRESULT Open();
    HRESULT BuildQuery(const RKGenSearch::CQueryI& query, CSearchFieldInfoI* fieldInfo,
                       const CQueryTermModifierPtr& modifier, CLQueryPtr& out);
    void ConvertHits(lucene::search::TopDocs& hits, RKGenSearch::CResultI& result);

    std::unique_ptr<lucene::analysis::Analyzer> m_analyzer;
    std::unique_ptr<lucene::search::IndexSearcher> m_searcher;
    CCLDirectoryPtr m_directory;
    CCLSearchResFieldsConvPtr m_converter;
};

} // namespace RKIdx
