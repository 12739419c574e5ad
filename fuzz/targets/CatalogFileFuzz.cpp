// Whole catalogue files, used the way the program uses one it opens: open, the optional
// modules, the component check, the quick repair and the full repair when the check found
// something, a walk of every item tree, a search over every index, close. Whatever the file
// holds, nothing crashes, hangs or allocates without bound, and a catalogue that opened
// closes cleanly.
//
// Half of the inputs (those of an even length) get checksum records for their search indexes
// made anew over whatever index files they hold, sealed by another installation: their index
// files, however the fuzzer changed them, pass the sums as a file made elsewhere does, and
// reach the index check (read through by the helper program) and then the searches.

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/notes/CVQCatModuleISNotesImpl.h"
#include "catalog/vfolders/UserItems.h"
#include "fuzz/support/CatalogUse.h"
#include "fuzz/support/FuzzSupport.h"
#include "model/categories/CVQCatModuleISCtgI.h"
#include "platform/win/StrConv.h"
#include "testsupport/catalog/StoredIndexSums.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

void Start() { qbfuzz::StartCoreObjects(); }

std::filesystem::path CatalogPath(const char* name)
{
    return qbfuzz::ScratchPath(name);
}

// The input as the only file at its path (no journal of an earlier input beside it, and no
// copy of a damaged one that a repair kept).
std::wstring WriteInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path path = CatalogPath("input.vqdb");
    qbfuzz::RemoveLeftoversOf(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    return qbwin::Utf8ToWide(path.string());
}

// The key of an installation other than this process's.
InstallationKey Elsewhere()
{
    InstallationKey key{};
    key.fill(0x5A);
    return key;
}

void Use(const CVQCatalogPtr& catalog)
{
    qbfuzz::UseCatalog(catalog);
    // A word the seed's index holds, a prefix, and words it does not hold.
    for (const wchar_t* words : {L"harbour", L"harb* sunset", L"nowhere OR zzz"})
        qbfuzz::CountHits(words, L"SDAAls;SDADesc;IS_NOTE_BODY");
}

CVQISPtr Root(const CVQCatalogPtr& catalog)
{
    CVQISPtr root;
    QB_FUZZ_CHECK(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root) == S_OK);
    return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Start();
    const std::wstring path = WriteInput(data, size);
    if (size % 2 == 0)
        qbtest::SealStoredIndexSums(path, Elsewhere());
    CVQCatalogPtr catalog;
    if (FAILED(CVQCatalog::Open(path, catalog)))
        return 0;
    QB_FUZZ_CHECK(catalog);
    Use(catalog);
    // Closing abandons what the repair changed: the input stays as it came.
    QB_FUZZ_CHECK(catalog->Close() == S_OK);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    Start();
    const std::filesystem::path path = CatalogPath("seed.vqdb");
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    {
        CVQCatalogPtr catalog;
        QB_FUZZ_CHECK(CVQCatalog::CreateNew(qbwin::Utf8ToWide(path.string()), catalog) == S_OK);
        QB_FUZZ_CHECK(catalog->LoadModule(GUID_CM_ISNotes) == S_OK);
        const auto categories = catalog->GetCategoriesModule();
        categories->AddCategory(L"Travel", categories->GetRoot());
        CVQISPtr disc, folder;
        QB_FUZZ_CHECK(AddVirtualFolderIS(L"Disc", Root(catalog), &disc) == S_OK);
        QB_FUZZ_CHECK(AddVirtualFolderIS(L"harbour", disc, &folder) == S_OK);
        QB_FUZZ_CHECK(AddVirtualFolderIS(L"Inner", folder) == S_OK);
        CVQCatModulePtr notesModule;
        QB_FUZZ_CHECK(catalog->GetModule(GUID_CM_ISNotes, &notesModule));
        auto notes = std::dynamic_pointer_cast<CVQCatModuleISNotesImpl>(notesModule);
        QB_FUZZ_CHECK(notes);
        CVQISNotePtr note;
        QB_FUZZ_CHECK(notes->AddISNote(folder->GetID(), note));
        note->SetText(L"sunset over the harbour");
        QB_FUZZ_CHECK(notes->UpdateISNote(note));
        QB_FUZZ_CHECK(catalog->Save() == S_OK);
        catalog->Close();
    }
    std::ifstream in(path, std::ios::binary);
    sink.Add("small-catalogue.vqdb", std::string(std::istreambuf_iterator<char>(in), {}));
}
