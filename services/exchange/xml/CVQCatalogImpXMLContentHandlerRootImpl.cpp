/*
 * Dispatches the sections of an import by module id and holds what they have in common. One import
 * state goes to each handler created here, so item ids mapped in one section can be looked up in a
 * later one. The items handlers are also kept in a list, because Discard must still reach them
 * after their sections have ended and the reader has let go of them.
 */
#include "services/exchange/xml/CVQCatalogImpXMLContentHandlerRootImpl.h"

#include "services/exchange/xml/CVQCatModImpXMLContentHandlerISBkmImpl.h"
#include "services/exchange/xml/CVQCatModImpXMLContentHandlerISCtgImpl.h"
#include "services/exchange/xml/CVQCatModImpXMLContentHandlerISNotesImpl.h"
#include "services/exchange/xml/CatalogXMLFormat.h"
#include "services/exchange/xml/CatalogXMLValues.h"

CVQCatalogImpXMLContentHandlerRootImpl::CVQCatalogImpXMLContentHandlerRootImpl(CVQCatalogPtr catalog,
                                                                               DORAVOD::CSAXXMLReaderI& reader)
    : m_catalog(std::move(catalog)), m_reader(reader), m_state(std::make_shared<SCatalogXMLImportState>())
{
}

HRESULT CVQCatalogImpXMLContentHandlerRootImpl::StartElement(const std::wstring&, const std::wstring& localName,
                                                             const std::wstring&,
                                                             const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes)
{
    if (localName != L"catmodule")
        return S_OK;
    std::wstring text;
    // A section whose module_id is absent or is not a GUID is no error: nothing is pushed, so its
    // inner elements come to this method too and fail the name test above.
    if (!VQCatXML::FindAttr(attributes, L"module_id", text))
        return S_OK;
    const auto module = qbwin::GuidFromString(text);
    if (!module)
        return S_OK;
    try {
        if (*module == VQCatXML::kItemsModule) {
            auto handler = std::make_shared<CVQCatModImpXMLContentHandlerISImpl>(m_catalog, m_reader, m_state);
            // Listed before the push, so Discard knows the handler from its first event on.
            m_itemHandlers.push_back(handler);
            return m_reader.PushContentHandler(handler);
        }
        if (*module == VQCatXML::kCategoriesModule)
            return m_reader.PushContentHandler(
                std::make_shared<CVQCatModImpXMLContentHandlerISCtgImpl>(m_catalog, m_reader, m_state));
        // The bookmarks section has items of its own; the callback enters their handler in the
        // same list. It captures this object, which must therefore outlive the bookmarks handler's
        // use of it.
        if (*module == VQCatXML::kBookmarksModule)
            return m_reader.PushContentHandler(std::make_shared<CVQCatModImpXMLContentHandlerISBkmImpl>(
                m_catalog, m_reader, m_state,
                [this](const std::shared_ptr<CVQCatModImpXMLContentHandlerISImpl>& items) {
                    m_itemHandlers.push_back(items);
                }));
        if (*module == VQCatXML::kNotesModule)
            return m_reader.PushContentHandler(
                std::make_shared<CVQCatModImpXMLContentHandlerISNotesImpl>(m_catalog, m_reader, m_state));
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

void CVQCatalogImpXMLContentHandlerRootImpl::Discard()
{
    // Handlers of finished sections are still listed and are called as well; with no items section
    // read, the list is empty and nothing happens.
    for (const auto& handler : m_itemHandlers)
        handler->Discard();
}
