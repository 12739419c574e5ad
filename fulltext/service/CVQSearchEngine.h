#pragma once
// The process-wide full-text search service. Indexing modules open their index here by
// kind when they are attached to a catalogue, feed, update and delete its documents,
// optimise, check and rebuild it, and close it when detached; a search runs one query
// over every open index and answers the union of the matching item ids. It also owns the
// table of the user-visible search fields and their aliases.
//
// No lock: one thread uses it at a time (the catalogue's thread, or a search worker while
// the interface waits).

#include "fulltext/engine/CDocReaderI.h"
#include "fulltext/engine/SIndexOpenInfo.h"
#include "fulltext/parser/CQueryTermModifierI.h"
#include "fulltext/parser/CSearchFieldInfoI.h"
#include "fulltext/query/CQueryI.h"
#include "core/files/CVQFileI.h"
#include "fulltext/store/CIndexFileSums.h"
#include "model/item/CVQCatModuleISI.h"
#include "platform/win/Guid.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CVQAttrInfoRegistry;

namespace RKIdx {
class CCLResultIdCache;
class CIndexFileSums;
class CIdxEngineLucene;
class CIdxSearcherLuceneImpl;
} // namespace RKIdx

class CVQSearchEngine : public RKIdx::CSearchFieldInfoI {
public:
    // The engine, made on first use. Throws when the search-field table cannot be built
    // (an attribute the registry does not know, a missing string): start-up fails then.
    static CVQSearchEngine& Instance();
    // A new engine of its own (tests, tools). Throws as Instance does.
    static std::unique_ptr<CVQSearchEngine> CreateInstance();

    CVQSearchEngine();
    // Display names from this registry instead of the process-wide one.
    explicit CVQSearchEngine(const CVQAttrInfoRegistry& registry);
    ~CVQSearchEngine() override;
    CVQSearchEngine(const CVQSearchEngine&) = delete;
    CVQSearchEngine& operator=(const CVQSearchEngine&) = delete;

    // catalogItems: the item module of the catalogue that opens the index. A kind already
    // open for another catalogue is refused (E_ACCESSDENIED).
    HRESULT OpenIndex(const CVQCatModuleISPtr& catalogItems, const RKIdx::SIndexOpenInfo& info);
    // The item ids the searcher read, which of the index's files were checked against
    // their sums (or written) with the sums they matched, and the segment files the
    // searcher held open are kept, so that the same catalogue opening the index again (a
    // save closes and opens every index) does not read and hash them again: the files only
    // where the reloaded record gives them the sums they were checked against, and nothing
    // at all when it gives a file checked before other sums; they go when
    // another catalogue opens the kind, when the storages roll back (ReloadChecksums) and
    // with ForgetClosedIndexes.
    void CloseIndex(const GUID& catalog, std::int32_t kind);
    // Drops what was kept of the closed indexes: their catalogue is closing.
    void ForgetClosedIndexes();
    HRESULT OptimizeIndex(const GUID& catalog, std::int32_t kind);
    // A damaged index fails (IDX_E_DAMAGED when its files do not match their checksums or
    // it does not read through); one never written answers S_FALSE.
    HRESULT CheckIndex(const GUID& catalog, std::int32_t kind);
    // Empties the index's storage and opens it anew; the module adds the documents after.
    HRESULT RecreateIndex(const GUID& catalog, const RKIdx::SIndexOpenInfo& info);
    HRESULT AddDocument(const GUID& catalog, std::int32_t kind, const RKIdx::CDocReaderPtr& document);
    // Replaces the item's document; adds it when the item had none.
    HRESULT UpdateISDocument(const GUID& catalog, std::int32_t kind, std::uint64_t itemId,
                             const RKIdx::CDocReaderPtr& document);
    HRESULT DeleteDocument(const GUID& catalog, std::int32_t kind, std::int32_t termKind,
                           const RKGenSearch::CTaggedValue& key);
    HRESULT DeleteISDocument(const GUID& catalog, std::int32_t kind, std::uint64_t itemId);
    // Closes every writer, reader and searcher.
    HRESULT FlushIndexes();
    // After the storages rolled back to an earlier state (flushed before): the checksums of
    // every index are read again from their records, and the item ids read of every index,
    // open or closed, are forgotten.
    void ReloadChecksums();
    // The union of the item ids found by every open index that answered. Fails when no
    // index answered (E_FAIL with none open), or with IDX_E_DAMAGED when an index is
    // damaged (its answer would miss items silently); each failing index is logged.
    HRESULT SearchAll(const RKGenSearch::CQueryPtr& query, const RKIdx::CQueryTermModifierPtr& modifier,
                      std::set<std::uint64_t>& ids);

    // The item ids that the documents of the index of the kind answer a search with, sorted,
    // each once: S_FALSE and none for an index not open or never written; a damaged index
    // fails as a search does.
    HRESULT CollectItemIDs(const GUID& catalog, std::int32_t kind, std::vector<std::uint64_t>& ids);
    // How many documents' item ids the searcher of the index of the kind read when it last
    // opened (tests and benchmarks): all of them at first, then only what changed.
    std::size_t GetIdCacheDocumentsRead(std::int32_t kind);
    // S_OK when every document of the index of the kind carries what this program writes
    // into each (an index not open or never written too); S_FALSE when some documents were
    // written by an earlier program, which left out the tails of names: such an index finds
    // no name typed with separators and no name pattern among them until it is rebuilt.
    // A damaged index fails as a search does.
    HRESULT CheckDocumentFormat(const GUID& catalog, std::int32_t kind);
    // Whether the index of the kind is open and a checksum record vouches for its files
    // (each is checked when it is first read): false for one not open, one that is unknown
    // (it is read through in a child process before it is used) and one whose record is
    // damaged.
    bool IsIndexTrusted(const GUID& catalog, std::int32_t kind);

    // The check of an index from its storage alone, holding nothing of any engine: for a
    // worker with a connection of its own to the catalogue file. Its files against the
    // checksums of the record in info (sumsStorage, sumsName), the library's reader, then
    // the item ids of its documents, as CheckIndex and CollectItemIDs answer them: S_OK
    // with the ids, S_FALSE and none for an index never written, IDX_E_DAMAGED. An index
    // without a record fails (E_FAIL): its read-through in a child process is left to the
    // engine. E_ABORT soon after stop is set.
    static HRESULT CheckStoredIndex(const RKIdx::SIndexOpenInfo& info, std::vector<std::uint64_t>& ids,
                                    const std::atomic<bool>* stop = nullptr);
    // The same check without the ids (CheckIndex's alone): the files against the checksums
    // and the library's reader opened. S_OK, S_FALSE for an index never written,
    // IDX_E_DAMAGED; E_FAIL for an index without a record; E_ABORT once stop is set.
    static HRESULT CheckStoredIndexFiles(const RKIdx::SIndexOpenInfo& info, const std::atomic<bool>* stop = nullptr);

    std::size_t GetSearchFieldCount() const { return m_fields.size(); }
    bool GetSearchField(std::size_t index, std::wstring* displayName, std::wstring* aliases,
                        std::wstring* fieldName) const;

    bool ResolveFieldAlias(const std::wstring& alias, std::wstring& field) override;
    bool IsPrefixField(const std::wstring& field) override;

private:
    struct SSearchField {
        std::wstring displayName;
        std::wstring aliases;
        std::wstring fieldName;
    };
    struct SEntry {
        CVQCatModuleISPtr module;
        std::shared_ptr<CVQStorageI> storage;
        std::shared_ptr<RKIdx::CIdxEngineLucene> engine;
        std::shared_ptr<RKIdx::CIdxSearcherLuceneImpl> searcher;
        std::shared_ptr<RKIdx::CIndexFileSums> sums;
        std::int32_t kind = 0;
    };

    SEntry* Find(std::int32_t kind);
    // Runs step on every entry in order; the last failure, else S_OK.
    template <typename F>
    HRESULT ForEachEntry(F&& step);
    HRESULT CloseSearchers();
    // Before a write: every searcher closed (its failure), then the entry of the kind
    // (S_FALSE when none is open).
    HRESULT PrepareWrite(std::int32_t kind, SEntry*& entry);
    HRESULT CloseWriters();
    // Runs the storage work any open index's workers wait for (on the thread that uses this
    // service, as their storage asks): between documents, and while waiting for one index's
    // workers, so that one index's flush does not wait for the next call of its own.
    void ServeIndexStorageWork();

    // What the searcher of a closed index read, for the catalogue that closed it.
    struct SKeptIds {
        std::weak_ptr<CVQCatModuleISI> module;
        std::int32_t kind = 0;
        std::shared_ptr<RKIdx::CCLResultIdCache> ids;
        // The index's files the process checked or wrote, with the sums they matched.
        RKIdx::CIndexFileSums::CheckedFiles checked;
        // The segment files the searcher held open, by name, with their bytes.
        std::map<std::string, std::shared_ptr<CVQFileI>> files;
    };

    std::vector<SSearchField> m_fields;
    std::vector<SEntry> m_entries;
    std::vector<SKeptIds> m_keptIds;
};

// The folder beside the catalogue file named after it with the extension ".vqidx".
std::wstring GetIndexStoragePath(const std::wstring& catalogPath);
