#pragma once
// The searcher of one index: opens the library's searcher when a search needs it and keeps
// it open until the service closes it before a write; turns a generic query into a library
// query with the program's parsers, and converts the hits into result rows through the
// index's converter (from a per-reader id cache when the converter allows it).

#include "model/searchconv/CCLSearchResFieldsConvI.h"
#include "fulltext/search/CIdxSearcherI.h"
#include "fulltext/parser/internal/CCLQueryParserEx.h"
#include "fulltext/search/internal/CCLResultIdCache.h"
#include "fulltext/store/internal/CCLDirectoryImpl.h"

#include <CLucene.h>

#include <atomic>
#include <memory>
#include <vector>

namespace RKIdx {

class CIdxSearcherLuceneImpl : public CIdxSearcherI {
public:
    CIdxSearcherLuceneImpl() = default;
    ~CIdxSearcherLuceneImpl() override;

    // E_FAIL while open. sums (may be null) are the index's checksums: a damaged index
    // answers IDX_E_DAMAGED and is never read.
    HRESULT Attach(const std::shared_ptr<CVQStorageI>& storage, const CCLSearchResFieldsConvPtr& converter,
                   CIndexFileSumsPtr sums = nullptr);
    // A wrongly tagged or missing parameter gives E_INVALIDARG, a query kind out of range E_FAIL.
    HRESULT Search(const RKGenSearch::CQueryPtr& query, CSearchFieldInfoI* fieldInfo,
                   const CQueryTermModifierPtr& modifier, RKGenSearch::CResultPtr& result) override;
    HRESULT Close() override;
    void Detach() override;
    // The item ids that the index's documents (those not deleted) answer a search with,
    // sorted, each once. IDX_E_NO_SEGMENTS for an index never written; a damaged index
    // fails as a search does. stop (when given): E_ABORT soon after it is set.
    HRESULT CollectItemIDs(std::vector<std::uint64_t>& ids, const std::atomic<bool>* stop = nullptr);
    // Opens the library's searcher now rather than at the first search (the index's files
    // checked against their checksums first): S_OK, IDX_E_NO_SEGMENTS for an index never
    // written, IDX_E_DAMAGED or the library's failure.
    HRESULT OpenSearcher() { return m_searcher ? S_OK : Open(); }

    // S_OK when every document of the index carries what this program writes into each
    // (the tails of names among them), S_FALSE when some were written before (a rebuild
    // makes names answer); IDX_E_NO_SEGMENTS for an index never written, failures as a search.
    HRESULT CheckDocumentFormat();

    bool IsOpen() const { return m_analyzer != nullptr; }
    // How many documents' ids the last search read (all of them on the first search, only
    // the segments a write made after that).
    std::size_t GetIdCacheDocumentsRead() const { return m_idCache->GetDocumentsRead(); }

    // The ids read so far, handed over before the searcher is detached so that a searcher
    // attached to the same index again (after a save) starts from them; this one starts
    // empty after. Null when nothing was read.
    std::shared_ptr<CCLResultIdCache> TakeIdCache();
    // Starts from the ids another searcher of the same index read (null: nothing).
    void AdoptIdCache(std::shared_ptr<CCLResultIdCache> ids);
    // The same for the segment files the searcher keeps open (CCLDirectoryImpl): handed
    // over before the searcher is detached; taken over only where the caller vouches that
    // each file still holds what the index's file of that name holds.
    CCLDirectoryImpl::KeptInputs TakeKeptFiles();
    // The directory while attached (the writer of the index shares what it keeps).
    const CCLDirectoryPtr& GetDirectory() const { return m_directory; }
    void AdoptKeptFiles(CCLDirectoryImpl::KeptInputs files);
    // Forgets every id read and every segment file kept open (closing the searcher): the
    // index's files went back to an earlier state, in which a segment name may come again
    // for other documents.
    void ForgetIds();

private:
    HRESULT Open();
    HRESULT BuildQuery(const RKGenSearch::CQueryI& query, CSearchFieldInfoI* fieldInfo,
                       const CQueryTermModifierPtr& modifier, CLQueryPtr& out);
    struct SHit {
        int32_t doc;
        float_t score;
    };
    // The hits in the library's order of top hits (score descending, then document order),
    // at most count of them.
    void CollectHits(lucene::search::Query& query, int32_t count, std::vector<SHit>& hits);
    void ConvertHits(const std::vector<SHit>& hits, RKGenSearch::CResultI& result);
    // Rows from the documents' cached text or from their stored fields.
    void ConvertHitsFromText(const std::vector<SHit>& hits, RKGenSearch::CResultI& result);

    std::unique_ptr<lucene::analysis::Analyzer> m_analyzer;
    std::unique_ptr<lucene::search::IndexSearcher> m_searcher;
    CCLDirectoryPtr m_directory;
    CIndexFileSumsPtr m_sums;
    CCLSearchResFieldsConvPtr m_converter;
    // Brought up to date on the first hits after the searcher opened; what it read of the
    // segments that stay is kept until the searcher is detached.
    enum class EIdCache { NotBuilt, Built, Unusable };
    EIdCache m_idCacheState = EIdCache::NotBuilt;
    std::shared_ptr<CCLResultIdCache> m_idCache = std::make_shared<CCLResultIdCache>();
};

} // namespace RKIdx
