/*
 * Turns the section's SAX events into folders and bookmarks. The folders' items go to a pushed
 * items handler, which records their new ids in the shared import state; later bookmark elements
 * are resolved through that same map and handed to the bookmarks module. Order therefore matters:
 * a bookmark read before its folder or item is mapped is left out.
 */
#include "services/exchange/xml/CVQCatModImpXMLContentHandlerISBkmImpl.h"

#include "services/exchange/xml/CatalogXMLFormat.h"
#include "services/exchange/xml/CatalogXMLValues.h"

#include "catalog/module/CatalogGuids.h"
#include "core/log/CRKLog.h"
#include "model/item/ISParentChain.h"

#include <string_view>

using namespace VQCatXML;

namespace {

constexpr std::wstring_view kBkmISData = L"is_data";
constexpr std::wstring_view kBkmBookmark = L"bookmark";
constexpr std::wstring_view kBkmCatModule = L"catmodule";
const std::wstring kBkmFolderAttr = L"id_folder";
const std::wstring kBkmItemAttr = L"id_is";

} // namespace

CVQCatModImpXMLContentHandlerISBkmImpl::CVQCatModImpXMLContentHandlerISBkmImpl(
    CVQCatalogPtr catalog, DORAVOD::CSAXXMLReaderI& reader, std::shared_ptr<SCatalogXMLImportState> state,
    ItemsHandlerSink sink)
    : m_catalog(std::move(catalog)), m_reader(reader), m_state(std::move(state)), m_sink(std::move(sink))
{
    CVQCatModulePtr module;
    // The module is loaded only when the catalogue does not hold it yet; LoadModule gives back
    // just a result code, so the module is then looked up again.
    if (!m_catalog->GetModule(kBookmarksModule, &module)) {
        ThrowIfFailed(m_catalog->LoadModule(kBookmarksModule));
        VQVerify(m_catalog->GetModule(kBookmarksModule, &module));
    }
    m_bookmarks = VQQueryInterface<VQBkmFolders::CCatModuleI>(module, IID_VQBkmFoldersCatModuleI);
    if (!m_bookmarks)
        throw CVQError(E_FAIL, L"The catalogue has no bookmark folders.");
    CVQISPtr root;
    ThrowIfFailed(m_bookmarks->GetRootFolder(root));
    VQVerifyNotNull(root);
    m_rootId = root->GetID();
}

HRESULT CVQCatModImpXMLContentHandlerISBkmImpl::StartElement(
    const std::wstring& uri, const std::wstring& localName, const std::wstring& qName,
    const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes)
{
    try {
        if (localName == kBkmISData) {
            // The folders are items: read as the items section, below the folders' root.
            auto items = std::make_shared<CVQCatModImpXMLContentHandlerISImpl>(m_catalog, m_reader, m_state,
                                                                               VQBkmFolders::kRootKindBookmarks);
            // The sink is told before the push, so its owner can already call Discard if the push
            // or the first element fails.
            if (m_sink)
                m_sink(items);
            // This start event has already come to the present handler, so it is passed on by hand
            // once the push has succeeded.
            HRESULT hr = m_reader.PushContentHandler(items);
            if (SUCCEEDED(hr))
                hr = items->StartElement(uri, localName, qName, attributes);
            return hr;
        }
        if (localName == kBkmBookmark)
            OnBookmark(attributes);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CVQCatModImpXMLContentHandlerISBkmImpl::EndElement(const std::wstring&, const std::wstring& localName,
                                                           const std::wstring&)
{
    if (localName == kBkmCatModule)
        return m_reader.PopContentHandler();
    return S_OK;
}

// Climbs by writing each parent over id until it meets m_rootId; reaching 0 or a failed lookup
// means no folder. With root 5, a folder 9 below 8 goes 9, 8, 5 and gives true. The root itself
// also gives true, which is why OnBookmark rules it out separately.
bool CVQCatModImpXMLContentHandlerISBkmImpl::IsFolder(ULONGLONG id) const
{
    const CVQCatModuleISPtr module = m_catalog->GetISModule();
    CISChainGuard guard;
    while (id != 0) {
        if (id == m_rootId)
            return true;
        guard.Visit(id);
        if (FAILED(module->GetISParentID(id, id)))
            return false;
    }
    return false;
}

void CVQCatModImpXMLContentHandlerISBkmImpl::OnBookmark(const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes)
{
    // m_text serves both attributes, so the folder id must be parsed before the item id is read
    // over it.
    RequireAttr(attributes, kBkmBookmark.data(), kBkmFolderAttr, m_text);
    const auto fileFolder = static_cast<ULONGLONG>(ParseID(m_text, L"bookmark folder id"));
    RequireAttr(attributes, kBkmBookmark.data(), kBkmItemAttr, m_text);
    const auto fileItem = static_cast<ULONGLONG>(ParseID(m_text, L"bookmarked item id"));
    // If the file's folder 12 became 105 and its item 40 became 233, bookmark 12/40 adds 233 to
    // folder 105.
    ULONGLONG folder = 0;
    ULONGLONG item = 0;
    // Only a folder of the bookmark folders holds bookmarks, and only an item the file gave.
    if (!m_state->itemIds.Find(fileFolder, folder) || !m_state->itemIds.Find(fileItem, item) || !IsFolder(folder) ||
        folder == m_rootId) {
        if (!m_unmappedLogged) {
            m_unmappedLogged = true;
            CRKLog::Instance().LogEntry(RKLOG_LEVEL_WARNING, L"Catalogue XML import: the bookmark of the item " +
                                                                 std::to_wstring(fileItem) + L" in the folder " +
                                                                 std::to_wstring(fileFolder) +
                                                                 L" is left out (and any more such).");
        }
        // Returning without a throw makes StartElement answer S_OK, so the import goes on without
        // this bookmark.
        return;
    }
    ThrowIfFailed(m_bookmarks->AddItems(folder, {item}));
}
