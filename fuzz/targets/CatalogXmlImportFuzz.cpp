// Catalogue exchange files read into a new catalogue: whatever the file holds, nothing the
// import made stays outside the item tree (the stored items are exactly those below the
// root), and a catalogue that took a file is written again as a file that imports cleanly
// into another new catalogue, giving as many items.

#include "catalog/vfolders/UserItems.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "fuzz/support/FuzzSupport.h"
#include "model/categories/CVQCatModuleISCtgI.h"
#include "model/walkers/CVQHorISTreeWalkerImpl.h"
#include "platform/win/StrConv.h"
#include "scan/startup/CoreObjectsStartup.h"
#include "services/exchange/xml/CatalogXMLExport.h"
#include "services/exchange/xml/CatalogXMLImport.h"

#include "core/files/CVQFileMemImpl.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void Start()
{
    static const bool started = InitCoreObjects(std::make_shared<CRKGetPasswordNoUIImpl>());
    QB_FUZZ_CHECK(started);
}

std::wstring CatalogPath(const char* name)
{
    return qbwin::Utf8ToWide(qbfuzz::ScratchPath(name).string());
}

CVQCatalogPtr NewCatalog(const char* name)
{
    CVQCatalogPtr catalog;
    QB_FUZZ_CHECK(CVQCatalog::CreateNew(CatalogPath(name), catalog) == S_OK);
    return catalog;
}

CVQISPtr Root(const CVQCatalogPtr& catalog)
{
    CVQISPtr root;
    QB_FUZZ_CHECK(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root) == S_OK);
    return root;
}

std::size_t CountBelowRoot(const CVQCatalogPtr& catalog)
{
    std::size_t count = 0;
    CVQHorISTreeWalkerImpl walk;
    walk.Start(Root(catalog), true);
    while (walk.GetNext())
        ++count;
    return count;
}

std::string Export(const CVQCatalogPtr& catalog)
{
    CVQFileMemImpl out;
    QB_FUZZ_CHECK(WriteCatalogXML(out, catalog) == S_OK);
    LONGLONG size = 0;
    out.GetSize(size);
    return std::string(reinterpret_cast<const char*>(out.GetData()), static_cast<std::size_t>(size));
}

HRESULT Import(const CVQCatalogPtr& catalog, const void* data, std::size_t size)
{
    qbfuzz::CMemoryFile file;
    file.Set(static_cast<const std::uint8_t*>(data), size);
    return ImportCatalogXML(file.Path(), catalog);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Start();
    const CVQCatalogPtr catalog = NewCatalog("input.vqdb");
    const HRESULT hr = Import(catalog, data, size);
    // Stored and counted: every item the import kept hangs below the root.
    QB_FUZZ_CHECK(catalog->Save() == S_OK);
    DWORD stored = 0;
    QB_FUZZ_CHECK(catalog->GetISModule()->GetISCount(stored) == S_OK);
    const std::size_t below = CountBelowRoot(catalog);
    QB_FUZZ_CHECK(stored == below + 1);
    const std::string written = SUCCEEDED(hr) ? Export(catalog) : std::string();
    // One catalogue open at a time, as in the program.
    catalog->Close();
    if (SUCCEEDED(hr)) {
        const CVQCatalogPtr again = NewCatalog("again.vqdb");
        QB_FUZZ_CHECK(Import(again, written.data(), written.size()) == S_OK);
        QB_FUZZ_CHECK(CountBelowRoot(again) == below);
        again->Close();
    }
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    Start();
    const CVQCatalogPtr catalog = NewCatalog("seed.vqdb");
    sink.Add("empty-catalogue.xml", Export(catalog));
    const auto ctg = catalog->GetCategoriesModule();
    const auto music = ctg->AddCategory(L"Music", ctg->GetRoot());
    ctg->AddCategory(L"Jazz & Blues", music);
    ctg->AddCategory(L"Live", ctg->GetRoot());
    CVQISPtr disc, folder;
    QB_FUZZ_CHECK(AddVirtualFolderIS(L"Disc", Root(catalog), &disc) == S_OK);
    QB_FUZZ_CHECK(AddVirtualFolderIS(L"Photos \u00e9t\u00e9", disc, &folder) == S_OK);
    QB_FUZZ_CHECK(AddVirtualFolderIS(L"Inner", folder) == S_OK);
    QB_FUZZ_CHECK(AddVirtualFolderIS(L"Second", Root(catalog)) == S_OK);
    sink.Add("folders-and-categories.xml", Export(catalog));
    catalog->Close();
    sink.Add("unknown-module.xml",
             std::string("<?xml version=\"1.0\"?><catalog><catmodule module_id=\"{00000000-0000-0000-0000-000000000001}\">"
                         "<is_data><is id=\"1\" id_parent=\"0\"/></is_data></catmodule></catalog>"));
}
