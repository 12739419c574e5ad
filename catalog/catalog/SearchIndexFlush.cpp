#include "catalog/catalog/SearchIndexFlush.h"

#include "core/errors/VQError.h"
#include "fulltext/service/CVQSearchEngine.h"

#include <atomic>

namespace {

std::atomic<bool> g_indexesInUse{false};

} // namespace

void NoteSearchIndexesInUse() { g_indexesInUse = true; }

void FlushSearchIndexes()
{
    if (g_indexesInUse)
        ThrowIfFailed(CVQSearchEngine::Instance().FlushIndexes());
}
