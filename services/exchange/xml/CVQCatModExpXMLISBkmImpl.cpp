/*
 * Exports the bookmark folders in two passes over the same tree: the items exporter first writes
 * the folders themselves as items, then each folder is asked for its bookmarked items, written as
 * pairs of ids. Errors are thrown inside and turned into a stored error and its code at the end of
 * Export. The module is looked up anew by each public method that needs it.
 */
#include "services/exchange/xml/CVQCatModExpXMLISBkmImpl.h"

#include "services/exchange/xml/CVQCatModExpXMLISImpl.h"
#include "services/exchange/xml/CatalogXMLFormat.h"

#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/module/CatalogGuids.h"

#include <charconv>

using namespace VQCatXML;

namespace {

// Null stands for a missing catalogue as well as a missing module, so callers need a single check.
std::shared_ptr<VQBkmFolders::CCatModuleI> BookmarksOf(const CVQCatalogPtr& catalog)
{
    CVQCatModulePtr module;
    if (!catalog || !catalog->GetModule(kBookmarksModule, &module))
        return nullptr;
    return VQQueryInterface<VQBkmFolders::CCatModuleI>(module, IID_VQBkmFoldersCatModuleI);
}

void WriteBookmarkID(DORAVOD::CXMLStreamWriter& writer, const char* name, ULONGLONG id)
{
    // The largest 64-bit id has 20 digits, so 24 characters hold any id; to_chars adds no
    // terminator, hence the length taken from its end pointer.
    char text[24];
    const auto end = std::to_chars(text, text + sizeof(text), id).ptr;
    writer.WriteAttribute(name, std::string_view(text, static_cast<std::size_t>(end - text)));
}

} // namespace

bool CVQCatModExpXMLISBkmImpl::HasFolders(const CVQCatalogPtr& catalog)
{
    const auto bookmarks = BookmarksOf(catalog);
    CVQISPtr root;
    // A root without children counts as no folders, even though the module is there.
    return bookmarks && SUCCEEDED(bookmarks->GetRootFolder(root)) && root && !root->GetChildIDs().empty();
}

HRESULT CVQCatModExpXMLISBkmImpl::Export(DORAVOD::CXMLStreamWriter& writer, const CVQCatalogPtr& catalog)
{
    try {
        const auto bookmarks = BookmarksOf(catalog);
        // Checked before the first element is written, so a catalogue without the module gets no
        // half-begun section. It also covers a null catalogue, which is used directly below.
        if (!bookmarks)
            throw CVQError(E_FAIL, L"The catalogue has no bookmark folders.");
        CVQCatModExpXMLISImpl(VQBkmFolders::kRootKindBookmarks).WriteISData(writer, catalog);

        // The folders are the items of that tree: each one's bookmarked items, folder by folder.
        const CVQCatModuleISPtr module = catalog->GetISModule();
        VQVerifyNotNull(module);
        CVQISPtr root;
        ThrowIfFailed(bookmarks->GetRootFolder(root));
        VQVerifyNotNull(root);
        std::vector<ULONGLONG> folders;
        ThrowIfFailed(module->CollectISSubtree(root->GetID(), true, false, folders));
        writer.StartElement(kElemBookmarks);
        std::vector<ULONGLONG> items;
        for (const ULONGLONG folder : folders) {
            items.clear();
            ThrowIfFailed(bookmarks->GetFolderItems(folder, items));
            for (const ULONGLONG item : items) {
                // Folder 5 holding items 7 and 9 gives the pairs (5,7) and (5,9); an item kept in
                // two folders gets one element under each.
                writer.StartElement(kElemBookmark);
                WriteBookmarkID(writer, kAttrIDFolder, folder);
                WriteBookmarkID(writer, kAttrIDIS, item);
                writer.EndElement();
            }
        }
        writer.EndElement();
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

bool CVQCatModExpXMLISBkmImpl::GetModuleInfo(const CVQCatalogPtr& catalog, GUID& module, WORD& version)
{
    if (!BookmarksOf(catalog))
        return false;
    module = kBookmarksModule;
    version = 0x0100;
    return true;
}

void CVQCatModExpXMLISBkmImpl::GetModuleGUID(GUID& module) { module = kBookmarksModule; }
