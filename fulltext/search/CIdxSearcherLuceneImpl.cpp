/*
 * Runs queries on one index and turns the hits into result rows. Attach prepares the directory
 * over the storage, Open creates the library's searcher on it, and the calls that read the index
 * open it themselves when needed. A search passes from BuildQuery through CollectHits to
 * ConvertHits, which takes its values from the id cache if the converter names a single field,
 * else from text. Close gives up the searcher but keeps the directory and the cached ids for a
 * cheap reopening; Detach gives up those as well.
 */
#include "fulltext/search/internal/CIdxSearcherLuceneImpl.h"

#include "core/text/VQStrHelpers.h"
#include "core/query/CResultImpl.h"
#include "fulltext/analysis/NameFieldText.h"
#include "fulltext/analysis/internal/CCLAnalyzerImpl.h"
#include "fulltext/errors/IdxCodes.h"
#include "fulltext/errors/internal/CLuceneCalls.h"
#include "fulltext/search/CCLSearchResCachedFieldI.h"
#include "fulltext/parser/internal/CCLMTMFQueryParserEx.h"

#include <CLucene/search/FieldCache.h>
#include <CLucene/search/Scorer.h>

#include <algorithm>
#include <utility>
#include <variant>

namespace RKIdx {

namespace {

constexpr const wchar_t* kResultName = L"DUMMY_SCHEMA";

// A parameter of the given tag; a missing one or another tag is a caller's mistake.
template <typename T>
T RequireParam(const RKGenSearch::CQueryI& query, std::int32_t id)
{
    RKGenSearch::CTaggedValue value;
    if (!query.GetParam(id, value))
        throw CVQError(E_INVALIDARG, L"A required search parameter is missing.");
    // The held type must be exactly T. Nothing is converted, so a number of another width is
    // refused too.
    const T* typed = std::get_if<T>(&value);
    if (!typed)
        throw CVQError(E_INVALIDARG, L"A search parameter holds a value of the wrong kind.");
    return *typed;
}

} // namespace

CIdxSearcherLuceneImpl::~CIdxSearcherLuceneImpl()
{
    Detach();
}

// Ties the searcher to a storage without opening the index. It fails while a searcher is open, so
// Close or Detach has to come first.
HRESULT CIdxSearcherLuceneImpl::Attach(const std::shared_ptr<CVQStorageI>& storage,
                                       const CCLSearchResFieldsConvPtr& converter, CIndexFileSumsPtr sums)
{
    if (IsOpen())
        return E_FAIL;
    if (!storage)
        return E_INVALIDARG;
    return CallCLucene(L"RKIdx::CIdxSearcherLuceneImpl::Attach", [&]() -> HRESULT {
        CCLDirectoryPtr directory = MakeCLDirectory(storage, sums);
        // A lock found in the storage is removed whoever set it, so no writer may be at work on
        // the index during this call.
        if (lucene::index::IndexReader::isLocked(directory.get()))
            lucene::index::IndexReader::unlock(directory.get());
        directory->KeepInputs();
        // The members are set last: if an earlier step throws, the searcher stays as it was.
        m_directory = std::move(directory);
        m_sums = std::move(sums);
        m_converter = converter;
        return S_OK;
    });
}

// Checks the file sums, if there are any, before the library parses a file, then creates the
// searcher. An index that was never written gives IDX_E_NO_SEGMENTS, which callers can tell from a
// real failure.
HRESULT CIdxSearcherLuceneImpl::Open()
{
    if (!m_directory)
        return E_UNEXPECTED;
    if (m_sums) {
        if (const HRESULT hr = m_sums->VerifyAll(); FAILED(hr))
            return hr;
    }
    const HRESULT hr = CallCLucene(L"RKIdx::CIdxSearcherLuceneImpl::Open", [&]() -> HRESULT {
        if (!lucene::index::IndexReader::indexExists(m_directory.get()))
            return IDX_E_NO_SEGMENTS;
        if (!m_analyzer)
            m_analyzer = std::make_unique<CCLAnalyzerImpl>();
        // Done before the new searcher opens its files, so that it starts from the pruned set of
        // kept inputs.
        m_directory->PruneKeptInputs();
        m_searcher = std::make_unique<lucene::search::IndexSearcher>(m_directory.get());
        return S_OK;
    });
    // Damage can also be noticed while the library reads. Its own error would then hide the cause,
    // so the damage code replaces it.
    return FAILED(hr) && m_sums && m_sums->IsDamaged() ? IDX_E_DAMAGED : hr;
}

HRESULT CIdxSearcherLuceneImpl::Close()
{
    const HRESULT hr = CallCLucene(L"RKIdx::CIdxSearcherLuceneImpl::Close", [&]() -> HRESULT {
        if (m_searcher) {
            // Taken out of the member first: if close throws, m_searcher is already empty and the
            // local pointer still frees the object.
            auto searcher = std::move(m_searcher);
            searcher->close();
        }
        return S_OK;
    });
    m_searcher.reset();
    m_analyzer.reset();
    // The ids of the segments that stay are read again only if the index lost them.
    m_idCacheState = EIdCache::NotBuilt;
    return hr;
}

void CIdxSearcherLuceneImpl::Detach()
{
    // The searcher holds a plain pointer to the directory, so it has to go before m_directory is
    // released.
    Close();
    m_idCache->Clear();
    m_directory.reset();
    m_sums.reset();
    m_converter.reset();
}

// Hands the cached ids over, for example to a searcher that follows this one. A fresh cache takes
// their place because m_idCache is used elsewhere without a null test. An empty cache is returned
// as null.
std::shared_ptr<CCLResultIdCache> CIdxSearcherLuceneImpl::TakeIdCache()
{
    std::shared_ptr<CCLResultIdCache> ids = std::exchange(m_idCache, std::make_shared<CCLResultIdCache>());
    m_idCacheState = EIdCache::NotBuilt;
    return ids->IsEmpty() ? nullptr : ids;
}

// The ids must come from the same index, since Update recognises segments by name and document
// count alone. The state goes back to NotBuilt, so the next conversion runs Update before any id
// is used.
void CIdxSearcherLuceneImpl::AdoptIdCache(std::shared_ptr<CCLResultIdCache> ids)
{
    m_idCache = ids ? std::move(ids) : std::make_shared<CCLResultIdCache>();
    m_idCacheState = EIdCache::NotBuilt;
}

// Closes first, because an open searcher may still be reading through the inputs handed out.
// Without a directory the answer is an empty set.
CCLDirectoryImpl::KeptInputs CIdxSearcherLuceneImpl::TakeKeptFiles()
{
    Close();
    return m_directory ? m_directory->TakeKeptInputs() : CCLDirectoryImpl::KeptInputs{};
}

// Taken only between Attach and Open; at any other time the files passed in are simply let go.
void CIdxSearcherLuceneImpl::AdoptKeptFiles(CCLDirectoryImpl::KeptInputs files)
{
    if (m_directory && !m_searcher)
        m_directory->AdoptKeptInputs(std::move(files));
}

// For cases where segment names can return with other content, as after a rollback: both the kept
// inputs and the ids are dropped, and the next search reads everything again.
void CIdxSearcherLuceneImpl::ForgetIds()
{
    Close();
    if (m_directory)
        m_directory->ForgetKeptInputs();
    m_idCache->Clear();
    m_idCacheState = EIdCache::NotBuilt;
}

// Translates the query's parameters into a library query. Kind 1 searches a text in several
// fields, kind 2 combines separate conditions that each have their own field, and kind 3 searches
// a text in one field with OR between the words. A text that the parser reduces to nothing leaves
// out null for kinds 1 and 3, which Search answers with S_FALSE.
HRESULT CIdxSearcherLuceneImpl::BuildQuery(const RKGenSearch::CQueryI& query, CSearchFieldInfoI* fieldInfo,
                                           const CQueryTermModifierPtr& modifier, CLQueryPtr& out)
{
    const std::int32_t kind = RequireParam<std::int32_t>(query, RKGenSearch::QPARAM_KIND);
    switch (kind) {
    case 1: {
        const std::wstring text = RequireParam<std::wstring>(query, RKGenSearch::QPARAM_TEXT);
        const std::int32_t op = RequireParam<std::int32_t>(query, RKGenSearch::QPARAM_DEFAULT_OP);
        std::vector<std::wstring> fields;
        TokenizeToVector(RequireParam<std::wstring>(query, RKGenSearch::QPARAM_FIELD_LIST), L";, ", fields);
        // A list made of delimiters alone ends up with no field and is answered with E_FAIL.
        std::erase_if(fields, [](const std::wstring& f) { return f.empty(); });
        if (fields.empty())
            return E_FAIL;
        CCLMTMFQueryParserEx parser(std::move(fields), m_analyzer.get(), fieldInfo, modifier);
        parser.SetDefaultOperator(op == 0 ? CCLQueryParserEx::AND_OPERATOR : CCLQueryParserEx::OR_OPERATOR);
        out = parser.Parse(text);
        return S_OK;
    }
    case 2: {
        const std::int32_t combine = RequireParam<std::int32_t>(query, RKGenSearch::QPARAM_COMBINE);
        auto boolean = std::make_unique<lucene::search::BooleanQuery>();
        for (std::size_t i = 0; i < query.GetTermCount(); ++i) {
            RKGenSearch::STermCondition term;
            query.GetTerm(i, term);
            CCLQueryParserEx parser(term.field, m_analyzer.get(), fieldInfo, modifier);
            // The codes are read differently from kind 1: here 1 is OR and everything else AND,
            // there 0 is AND and everything else OR. A value of 2 thus means AND here and OR
            // there.
            parser.SetDefaultOperator(term.op == 1 ? CCLQueryParserEx::OR_OPERATOR : CCLQueryParserEx::AND_OPERATOR);
            // A condition without searchable words gives no part and is left out, so it can't
            // block the others. The boolean query takes ownership of the part; combine 0 makes
            // each part required, any other value makes it optional.
            if (CLQueryPtr part = parser.Parse(term.text))
                boolean->add(part.release(), true, combine == 0, false);
        }
        out = std::move(boolean);
        return S_OK;
    }
    case 3: {
        const std::wstring text = RequireParam<std::wstring>(query, RKGenSearch::QPARAM_TEXT);
        CCLQueryParserEx parser(RequireParam<std::wstring>(query, RKGenSearch::QPARAM_FIELD), m_analyzer.get(),
                                fieldInfo, modifier);
        parser.SetDefaultOperator(CCLQueryParserEx::OR_OPERATOR);
        out = parser.Parse(text);
        return S_OK;
    }
    default:
        return E_FAIL;
    }
}

// Leaves at most count hits, the best score first and the lower document number first among
// equals. Search calls it only with a count above 0.
void CIdxSearcherLuceneImpl::CollectHits(lucene::search::Query& query, int32_t count, std::vector<SHit>& hits)
{
    // The library's top-hits search sizes its queue by the number asked for (every document
    // of the index by default): collecting into a list costs only what the hits need.
    class CCollector : public lucene::search::HitCollector {
    public:
        explicit CCollector(std::vector<SHit>& hits) : m_hits(hits) {}
        void collect(const int32_t doc, const float_t score) override
        {
            // As in the library's top hits: a document scoring nothing is no hit.
            if (score > 0.0f)
                m_hits.push_back({doc, score});
        }

    private:
        std::vector<SHit>& m_hits;
    };
    // The weight may hold a rewritten copy of the query, which the caller deletes.
    std::unique_ptr<lucene::search::Weight> weight(query.weight(m_searcher.get()));
    // Owned only if it is another object; the query passed in still belongs to the caller and
    // would otherwise be deleted twice.
    std::unique_ptr<lucene::search::Query> rewritten(weight->getQuery() != &query ? weight->getQuery() : nullptr);
    // No scorer means that nothing can match, and hits stays empty.
    if (std::unique_ptr<lucene::search::Scorer> scorer(weight->scorer(m_searcher->getReader())); scorer) {
        CCollector collector(hits);
        scorer->score(&collector);
    }
    const auto better = [](const SHit& a, const SHit& b) {
        return a.score != b.score ? a.score > b.score : a.doc < b.doc;
    };
    // Only the part that is kept gets sorted: of 10000 hits with a count of 50, the first 50
    // places are put in order and the rest cut off.
    if (hits.size() > static_cast<std::size_t>(count)) {
        std::partial_sort(hits.begin(), hits.begin() + count, hits.end(), better);
        // Hits of equal score that arrived in document order already stand as wanted, and one pass
        // over them spares the sort.
        hits.resize(static_cast<std::size_t>(count));
    } else if (!std::is_sorted(hits.begin(), hits.end(), better)) {
        std::sort(hits.begin(), hits.end(), better);
    }
}

// Adds exactly one row per hit, in the order of the hits, and an empty row where a document has no
// value. The cache is brought up to date by the first conversion after an opening; the outcome,
// Built or Unusable, then holds until the state is reset, so a field that can't be cached is not
// tried at each search.
void CIdxSearcherLuceneImpl::ConvertHits(const std::vector<SHit>& hits, RKGenSearch::CResultI& result)
{
    if (hits.empty())
        return;
    std::wstring onlyField;
    auto* cachedField = dynamic_cast<CCLSearchResCachedFieldI*>(m_converter.get());
    if (m_idCacheState == EIdCache::NotBuilt) {
        // The order of the tests matters: a missing converter makes the cast give null, and the
        // converter is dereferenced only after that test has passed.
        const bool usable = cachedField && cachedField->GetOnlyResultField(onlyField) &&
                            m_idCache->Update(*m_searcher->getReader(), m_directory.get(), onlyField, *m_converter);
        m_idCacheState = usable ? EIdCache::Built : EIdCache::Unusable;
    }
    if (m_idCacheState != EIdCache::Built) {
        ConvertHitsFromText(hits, result);
        return;
    }
    // One row with one field, its value replaced per hit: the result copies it.
    const RKGenSearch::Row empty;
    RKGenSearch::Row row;
    for (const SHit& hit : hits) {
        std::int32_t field = 0;
        std::int64_t value = 0;
        if (!m_idCache->Find(hit.doc, field, value)) {
            result.AddRow(empty);
            continue;
        }
        if (row.size() != 1 || row.begin()->first != field) {
            row.clear();
            row.emplace(field, value);
        } else {
            row.begin()->second = value;
        }
        result.AddRow(row);
    }
}

// The slower way, used when the id cache can't serve the converter. If the converter names one
// field, its text comes from the library's per-reader array; otherwise each hit's stored document
// is loaded. Without a converter the rows stay empty, but there is still one per hit.
void CIdxSearcherLuceneImpl::ConvertHitsFromText(const std::vector<SHit>& hits, RKGenSearch::CResultI& result)
{
    std::wstring onlyField;
    TCHAR** cached = nullptr;
    auto* cachedField = dynamic_cast<CCLSearchResCachedFieldI*>(m_converter.get());
    if (cachedField && cachedField->GetOnlyResultField(onlyField)) {
        // One string per document of the reader, made once per reader and kept by the library.
        lucene::search::FieldCacheAuto* cache =
            lucene::search::FieldCache::DEFAULT()->getStrings(m_searcher->getReader(), onlyField.c_str());
        cached = cache ? cache->stringArray : nullptr;
    }
    const int32_t maxDoc = m_searcher->maxDoc();
    RKGenSearch::Row row;
    for (const SHit& hit : hits) {
        const int32_t docId = hit.doc;
        row.clear();
        // Text that is missing or refused by the converter adds nothing to the row. If two fields
        // give the same result id, the later one replaces the earlier.
        auto convert = [&](const std::wstring& field, const wchar_t* text) {
            std::int32_t id = 0;
            RKGenSearch::Value value;
            if (text && m_converter->FieldFromText(field, text, id, value) == S_OK)
                row[id] = std::move(value);
        };
        if (cached) {
            if (docId >= 0 && docId < maxDoc)
                convert(onlyField, cached[docId]);
        } else if (m_converter) {
            lucene::document::Document document;
            m_searcher->doc(docId, &document);
            for (lucene::document::Field* field : *document.getFields()) {
                if (field->isStored() && field->stringValue())
                    convert(field->name(), field->stringValue());
            }
        }
        result.AddRow(row);
    }
}

// Opens the index if needed, then builds, runs and converts the query. The caller's result is
// assigned only on S_OK and S_FALSE, so a failed search leaves it untouched.
HRESULT CIdxSearcherLuceneImpl::Search(const RKGenSearch::CQueryPtr& query, CSearchFieldInfoI* fieldInfo,
                                       const CQueryTermModifierPtr& modifier, RKGenSearch::CResultPtr& result)
{
    if (!query)
        return E_INVALIDARG;
    if (!m_searcher) {
        const HRESULT hr = Open();
        if (hr != S_OK)
            return hr;
    }
    return CallCLucene(L"RKIdx::CIdxSearcherLuceneImpl::Search", [&]() -> HRESULT {
        CLQueryPtr clQuery;
        const HRESULT built = BuildQuery(*query, fieldInfo, modifier, clQuery);
        if (FAILED(built))
            return built;
        auto rows = std::make_shared<RKGenSearch::CResultImpl>(kResultName);
        if (!clQuery) {
            result = rows;
            return S_FALSE;
        }
        // All documents unless the query sets a limit above 0. With 500 documents, a limit of 20
        // gives 20, while 0 or -1 leaves 500. A limit held as another type than a 32-bit integer
        // is an error and is not ignored.
        int32_t count = m_searcher->maxDoc();
        RKGenSearch::CTaggedValue maxHits;
        if (query->GetParam(RKGenSearch::QPARAM_MAX_HITS, maxHits)) {
            const auto* n = std::get_if<std::int32_t>(&maxHits);
            if (!n)
                return E_INVALIDARG;
            if (*n > 0)
                count = *n;
        }
        if (count > 0) {
            std::vector<SHit> hits;
            CollectHits(*clQuery, count, hits);
            ConvertHits(hits, *rows);
        }
        result = rows;
        return S_OK;
    });
}

// Tells whether all documents carry the current format term: S_OK if so, S_FALSE if at least one
// lacks it. With 118 carriers among 120 documents the answer is S_FALSE; an index without
// documents gives S_OK, as 0 >= 0.
HRESULT CIdxSearcherLuceneImpl::CheckDocumentFormat()
{
    if (!m_searcher) {
        const HRESULT hr = Open();
        if (hr != S_OK)
            return hr;
    }
    return CallCLucene(L"RKIdx::CIdxSearcherLuceneImpl::CheckDocumentFormat", [&]() -> HRESULT {
        lucene::index::IndexReader* reader = m_searcher->getReader();
        // Deleted documents count on both sides until a merge drops them from both.
        lucene::index::Term* format = _CLNEW lucene::index::Term(kDocFormatField, kDocFormat);
        std::int32_t carrying = 0;
        try {
            carrying = reader->docFreq(format);
        } catch (...) {
            // The term is reference-counted and has no owner object here, so it is released by
            // hand on the failing path as well.
            _CLDECDELETE(format);
            throw;
        }
        _CLDECDELETE(format);
        return carrying >= reader->maxDoc() ? S_OK : S_FALSE;
    });
}

// Collects the item ids of all documents not deleted, ascending and without duplicates. The list
// is empty after any result but S_OK. The stop flag may be null; it is looked at before the work
// and before each batch, so a stop takes effect within one batch.
HRESULT CIdxSearcherLuceneImpl::CollectItemIDs(std::vector<std::uint64_t>& ids, const std::atomic<bool>* stop)
{
    ids.clear();
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    if (!m_searcher) {
        const HRESULT hr = Open();
        if (hr != S_OK)
            return hr;
    }
    if (stopped())
        return E_ABORT;
    const HRESULT hr = CallCLucene(L"RKIdx::CIdxSearcherLuceneImpl::CollectItemIDs", [&]() -> HRESULT {
        lucene::index::IndexReader* reader = m_searcher->getReader();
        const int32_t maxDoc = reader->maxDoc();
        // Every document as a hit, converted as a search converts them, a batch at a time so
        // that the rows never hold the whole index.
        constexpr int32_t kBatch = 4096;
        std::vector<SHit> hits;
        RKGenSearch::CResultImpl rows(kResultName);
        for (int32_t first = 0; first < maxDoc; first += kBatch) {
            if (stopped())
                return E_ABORT;
            // With 10000 documents the batches are 0 to 4095, 4096 to 8191 and 8192 to 9999.
            const int32_t end = std::min(maxDoc, first + kBatch);
            // On a newly opened index the first batch normally takes the longer way below, where
            // ConvertHits builds the cache; later batches then find it Built and come through
            // here.
            if (m_idCacheState == EIdCache::Built) {
                // The values a search's rows would take, straight from the reader's ids.
                for (int32_t doc = first; doc < end; ++doc) {
                    std::int32_t field = 0;
                    std::int64_t value = 0;
                    // No query runs here that would pass over deleted documents, so both ways have
                    // to test for them.
                    if (!reader->isDeleted(doc) && m_idCache->Find(doc, field, value) &&
                        field == RKGenSearch::kFieldItemID)
                        ids.push_back(static_cast<std::uint64_t>(value));
                }
                continue;
            }
            hits.clear();
            for (int32_t doc = first; doc < end; ++doc)
                if (!reader->isDeleted(doc))
                    hits.push_back({doc, 1.0f});
            rows.Clear();
            ConvertHits(hits, rows);
            for (std::size_t row = 0; row < rows.GetRowCount(); ++row) {
                const RKGenSearch::Row* fields = nullptr;
                if (!rows.GetRow(row, fields) || !fields)
                    continue;
                const auto id = fields->find(RKGenSearch::kFieldItemID);
                if (const auto* value = id == fields->end() ? nullptr : std::get_if<std::int64_t>(&id->second))
                    ids.push_back(static_cast<std::uint64_t>(*value));
            }
        }
        // unique removes only neighbours, so the sort has to come first; an id carried by two
        // documents is then listed once.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return S_OK;
    });
    // An abort or error in a later batch would otherwise leave the ids of the earlier ones, which
    // could be taken for the full list.
    if (hr != S_OK)
        ids.clear();
    return hr;
}

} // namespace RKIdx
