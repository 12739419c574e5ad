#pragma once
// Closing the search engine's index writers, readers and searchers before the catalogue
// file is committed, compacted or closed.

#include "fulltext/engine/SIndexOpenInfo.h"
#include "model/item/CVQCatModuleISI.h"

#include <functional>
#include <memory>
#include <string>

class CVQCatalog;

// Called by an indexing module before it opens its first index: from then on every flush
// reaches the engine. Before that there is nothing to close, and the engine (which needs
// the language resources) is not made for nothing.
void NoteSearchIndexesInUse();
// Throws CVQError when an index could not be written.
void FlushSearchIndexes();
// After a rollback of the catalogue's file (flushed before it): the indexes' checksums are
// read again, as their files went back with them.
void ReloadSearchIndexChecksums();
// After the catalogue closed its indexes for good (not to open them again after a save):
// what the engine kept of them to open them again goes.
void ForgetClosedSearchIndexes();

// The name of the record of the checksums of the index of the kind's files, in the root of
// the storages (outside the index's own storage).
std::wstring SearchIndexSumsName(std::int32_t kind);

// Opens an indexing module's index for the items module of the catalogue (the index's
// identity in the engine), which is handed out on success. makeInfo is asked only once the
// catalogue is known; a CVQError on the way is answered as its code.
HRESULT OpenModuleIndex(const std::weak_ptr<CVQCatalog>& catalog,
                        const std::function<RKIdx::SIndexOpenInfo()>& makeInfo, CVQCatModuleISPtr& items);
