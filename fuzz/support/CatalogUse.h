#pragma once
// The program's way with a catalogue it opened, as far as the engine goes, for the targets that
// read catalogue files: the optional modules, the component check, the quick repair and the
// full repair when the check found something, a walk of every item tree and searches over
// every index. Header only: it needs the catalogue's libraries, which the support library
// does not link.

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/catalog/CatalogItemRoots.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/repair/CCmdRepairCatalogImpl.h"
#include "catalog/repair/CatalogRepair.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "fulltext/query/CQueryGenImpl.h"
#include "fulltext/service/CVQSearchEngine.h"
#include "fuzz/support/FuzzSupport.h"
#include "model/walkers/CVQHorISTreeWalkerImpl.h"
#include "scan/startup/CoreObjectsStartup.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace qbfuzz {

// Removes what an earlier input left beside the catalogue file at path: its journal and the
// copies of a damaged file that a repair kept.
inline void RemoveLeftoversOf(const std::filesystem::path& path)
{
    std::error_code ignored;
    std::filesystem::remove(path.string() + "-journal", ignored);
    const std::string kept = path.filename().string() + ".damaged-";
    for (std::filesystem::directory_iterator it(path.parent_path(), ignored), end; !ignored && it != end;
         it.increment(ignored))
        if (it->path().filename().string().rfind(kept, 0) == 0)
            std::filesystem::remove(it->path(), ignored);
}

inline void StartCoreObjects()
{
    static const bool started = InitCoreObjects(std::make_shared<CRKGetPasswordNoUIImpl>());
    QB_FUZZ_CHECK(started);
}

inline RKGenSearch::CQueryPtr WordQuery(const std::wstring& words, const std::wstring& fields)
{
    auto query = std::make_shared<RKGenSearch::CQueryGenImpl>();
    query->SetParam(RKGenSearch::QPARAM_KIND, std::int32_t{1});
    query->SetParam(RKGenSearch::QPARAM_TEXT, words);
    query->SetParam(RKGenSearch::QPARAM_DEFAULT_OP, std::int32_t{1});
    query->SetParam(RKGenSearch::QPARAM_FIELD_LIST, fields);
    return query;
}

// The items found for the words in the fields, or -1 when the search failed.
inline int CountHits(const std::wstring& words, const std::wstring& fields)
{
    std::set<std::uint64_t> ids;
    const HRESULT hr = CVQSearchEngine::Instance().SearchAll(WordQuery(words, fields), nullptr, ids);
    return SUCCEEDED(hr) ? static_cast<int>(ids.size()) : -1;
}

struct SCatalogUse {
    bool problems = false; // the check found something (or failed)
    std::size_t items = 0; // the items the walk reached
};

// Modules, check, repair as the check asks, the walk; then the searches the caller makes.
inline SCatalogUse UseCatalog(const CVQCatalogPtr& catalog)
{
    SCatalogUse use;
    for (const GUID* module : {&GUID_CM_AppStg, &GUID_CM_ISNotes, &GUID_CM_ISMediaReader, &GUID_CM_ISPreview,
                               &GUID_CM_ISFTIndex, &GUID_CM_ISBkmFolders})
        catalog->LoadModule(*module);
    std::vector<SRepairProblem> problems;
    const HRESULT checked = CheckCatalogForRepair(*catalog, problems);
    use.problems = FAILED(checked) || !problems.empty();
    if (use.problems && FAILED(RepairCatalogProblems(*catalog, 0)))
        std::make_shared<CCmdRepairCatalogImpl>(catalog)->Execute(nullptr);
    try {
        for (const CVQISPtr& root : GetCatalogRootItems(*catalog->GetISModule())) {
            CVQHorISTreeWalkerImpl walker;
            walker.Start(root, false);
            for (std::size_t steps = 0; walker.GetNext() && steps < 100000; ++steps)
                ++use.items;
        }
    } catch (const CVQError&) {
        // A damaged tree refuses the walk.
    }
    return use;
}

} // namespace qbfuzz
