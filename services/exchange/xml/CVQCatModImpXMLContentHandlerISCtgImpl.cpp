/*
 * Rebuilds the category tree with a stack whose top is the parent of the next category: a start
 * tag finds or adds a category and pushes it, an end tag pops it. The ids met on the way go into
 * the shared import state, where the items handler looks them up, so this section has to be read
 * before the items that use them. An unexpected element fails the section.
 */
#include "services/exchange/xml/CVQCatModImpXMLContentHandlerISCtgImpl.h"

#include "services/exchange/xml/CatalogXMLFormat.h"
#include "services/exchange/xml/CatalogXMLValues.h"

#include "model/categories/CVQISCategoriesColROEx.h"

using namespace VQCatXML;

namespace {

// The child of that exact name; empty when there is none.
CVQISCategoryPtr FindChild(const CVQISCategoryPtr& parent, const std::wstring& name)
{
    const auto children = parent->GetChildren();
    if (!children)
        return nullptr;
    // If several children carry the name, the first one wins.
    for (const CVQISCategoryPtr& child : children->GetEntries())
        if (child && child->GetText() == name)
            return child;
    return nullptr;
}

} // namespace

CVQCatModImpXMLContentHandlerISCtgImpl::CVQCatModImpXMLContentHandlerISCtgImpl(
    const CVQCatalogPtr& catalog, DORAVOD::CSAXXMLReaderI& reader, std::shared_ptr<SCatalogXMLImportState> state)
    : m_reader(reader), m_module(catalog->GetCategoriesModule()), m_state(std::move(state))
{
    if (!m_module)
        throw CVQError(E_FAIL, L"The catalogue has no categories module.");
    // The root stays at the bottom, as EndElement pops only while more than one entry is left;
    // OnCategory can thus rely on back().
    m_stack.push_back(m_module->GetRoot());
    VQVerifyNotNull(m_stack.back());
}

HRESULT CVQCatModImpXMLContentHandlerISCtgImpl::StartElement(const std::wstring&, const std::wstring& localName,
                                                             const std::wstring&,
                                                             const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes)
{
    try {
        if (localName == Read::kElemCategories) {
            if (m_inside)
                throw CVQError(E_FAIL, L"The element \"categories\" is nested in itself.");
            m_inside = true;
            return S_OK;
        }
        if (localName == Read::kElemCategory && m_inside) {
            OnCategory(attributes);
            return S_OK;
        }
        throw CVQError(E_FAIL, L"The categories section holds an unexpected element \"" + localName + L"\".");
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

void CVQCatModImpXMLContentHandlerISCtgImpl::OnCategory(const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes)
{
    const std::wstring name = RequireAttr(attributes, Read::kElemCategory.data(), Read::kAttrText);
    // This reference points into m_stack and may dangle once push_back reallocates, so the push
    // stays the last step.
    const CVQISCategoryPtr& parent = m_stack.back();
    CVQISCategoryPtr category = FindChild(parent, name);
    if (!category)
        category = m_module->AddCategory(name, parent);
    if (!category)
        throw CVQError(E_FAIL, L"The category \"" + name + L"\" cannot be added.");
    std::wstring idText;
    if (FindAttr(attributes, Read::kAttrID, idText)) {
        const LONGLONG fileId = ParseID(idText, L"category id");
        // Only a repeated file id is an error. Two file ids may share a category: if ids 3 and 8
        // both name "Films" under one parent and it is found as 21, both map to 21.
        if (!m_state->categoryIds.emplace(fileId, category->GetID()).second)
            throw CVQError(E_FAIL, L"The category id " + idText + L" appears twice.");
    } else {
        // One category without an id is enough to make categoryIdsKnown false for the whole file;
        // the items handler then skips every category list, even where other ids were mapped.
        m_allHaveIds = false;
    }
    m_stack.push_back(std::move(category));
}

HRESULT CVQCatModImpXMLContentHandlerISCtgImpl::EndElement(const std::wstring&, const std::wstring& localName,
                                                           const std::wstring&)
{
    if (localName == Read::kElemCategories) {
        m_reader.PopContentHandler();
        if (m_inside) {
            m_inside = false;
            // A section without categories still counts as having ids: the items' lists are then
            // stored empty, not skipped.
            m_state->categoryIdsKnown = m_allHaveIds;
            return S_OK;
        }
    } else if (localName == Read::kElemCategory && m_inside && m_stack.size() > 1) {
        m_stack.pop_back();
        return S_OK;
    }
    return CVQErrorGlobal::Store(
        CVQError(E_FAIL, L"The categories section ends an element \"" + localName + L"\" it did not start."));
}
