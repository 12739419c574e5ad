#include "services/exchange/xml/CVQCatModImpXMLContentHandlerISImpl.h"

#include "services/exchange/xml/CatalogXMLFormat.h"
#include "services/exchange/xml/CatalogXMLValues.h"

#include "core/archive/VQArchive.h"
#include "core/log/CRKLog.h"
#include "model/attributes/ISAttrFactory.h"
#include "model/categories/CVQCtgIDBufSerializer.h"
#include "model/coreobjects/CoreObjectPools.h"

#include <string_view>

using namespace VQCatXML;

namespace {

// Views, so that a name of another length is told apart at once (every element of the file
// is compared with them).
constexpr std::wstring_view kIS = L"is";
constexpr std::wstring_view kISPD = L"ispd";
constexpr std::wstring_view kAttr = L"isattr";
constexpr std::wstring_view kISData = L"is_data";

// Attribute names, made once: every item and value looks them up.
const std::wstring kIdAttr = L"id";
const std::wstring kParentAttr = L"id_parent";
const std::wstring kAccCodeAttr = L"acc_code";
const std::wstring kDriverCodeAttr = L"ispd_code";
const std::wstring kNameAttr = L"name";
const std::wstring kNullAttr = L"null";

} // namespace

CVQCatModImpXMLContentHandlerISImpl::CVQCatModImpXMLContentHandlerISImpl(
    const CVQCatalogPtr& catalog, DORAVOD::CSAXXMLReaderI& reader, std::shared_ptr<SCatalogXMLImportState> state,
    UINT rootKind)
    : m_reader(reader), m_module(catalog->GetISModule()), m_scanEvents(*catalog), m_state(std::move(state)),
      m_ids(m_state->itemIds)
{
    if (!m_module)
        throw CVQError(E_FAIL, L"The catalogue has no items module.");
    CVQISPtr root;
    ThrowIfFailed(m_module->GetRootIS(rootKind, root));
    VQVerifyNotNull(root);
    m_targetId = root->GetID();
}

HRESULT CVQCatModImpXMLContentHandlerISImpl::StartElement(const std::wstring&, const std::wstring& localName,
                                                          const std::wstring&,
                                                          const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes)
{
    m_collecting = false;
    try {
        if (localName == kIS)
            OnISStart(attributes);
        else if (localName == kISPD)
            OnISPDStart(attributes);
        else if (localName == kAttr)
            OnAttrStart(attributes);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CVQCatModImpXMLContentHandlerISImpl::Characters(const std::wstring& text)
{
    if (!m_collecting)
        return S_OK;
    if (!CollectBase64Digits(text, m_digits, kMaxAttrDigits))
        return CVQErrorGlobal::Store(CVQError(E_FAIL, L"The value of the attribute \"" + m_attrName + L"\" is too long."));
    return S_OK;
}

HRESULT CVQCatModImpXMLContentHandlerISImpl::EndElement(const std::wstring&, const std::wstring& localName,
                                                        const std::wstring&)
{
    try {
        if (localName == kIS) {
            _OnISEnd();
        } else if (localName == kISData) {
            AttachDeferredISs();
            m_reader.PopContentHandler();
        } else if (localName == kAttr) {
            OnAttrEnd();
        }
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

void CVQCatModImpXMLContentHandlerISImpl::OnISStart(const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes)
{
    if (m_current)
        throw CVQError(E_FAIL, L"An item element is nested in another.");
    RequireAttr(attributes, kIS.data(), kIdAttr, m_text);
    const auto oldId = static_cast<ULONGLONG>(ParseID(m_text, L"item id"));
    RequireAttr(attributes, kIS.data(), kParentAttr, m_text);
    const auto oldParentId = static_cast<ULONGLONG>(ParseID(m_text, L"parent id"));
    std::wstring& accCode = m_text;
    if (!FindAttr(attributes, kAccCodeAttr, accCode))
        accCode.clear();
    if (m_ids.Contains(oldId))
        throw CVQError(E_FAIL, L"The item id " + std::to_wstring(oldId) + L" appears twice.");
    if (oldParentId == 0) {
        // The file's root item is the catalogue's: its own drivers and attributes are not read.
        m_ids.Add(oldId, m_targetId);
        return;
    }
    if (!m_ids.Contains(oldParentId))
        throw CVQError(E_FAIL, L"The item " + std::to_wstring(oldId) + L" names the parent " +
                                   std::to_wstring(oldParentId) + L", which does not come before it.");
    CVQISPtr made;
    ThrowIfFailed(m_module->CreateIS(made));
    CVQISImplExPtr item;
    VQVerify(AsISImplEx(made, item));
    item->SetAccCode(accCode.empty() ? nullptr : accCode.c_str());
    m_current = std::move(item);
    m_currentOldId = oldId;
    m_currentOldParentId = oldParentId;
}

void CVQCatModImpXMLContentHandlerISImpl::OnISPDStart(const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes)
{
    if (!m_current)
        return;
    const std::wstring& code = m_text;
    RequireAttr(attributes, kISPD.data(), kDriverCodeAttr, m_text);
    const CVQISPDPtr driver = GetISPDPool().GetByName(code);
    if (!driver)
        throw CVQError(E_FAIL, L"The item kind \"" + code + L"\" is not known to this program.");
    ThrowIfFailed(AttachISPD(*m_current, driver));
}

void CVQCatModImpXMLContentHandlerISImpl::OnAttrStart(const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes)
{
    if (!m_current)
        return;
    RequireAttr(attributes, kAttr.data(), kNameAttr, m_attrName);
    if (FindAttr(attributes, kNullAttr, m_text) && m_text == L"true") {
        SAttrInfo info;
        if (!m_current->GetAttrInfo(m_attrName, info))
            throw CVQError(E_FAIL, L"The attribute \"" + m_attrName + L"\" does not belong to the item's kinds.");
        const CVQISAttributePtr attr = CreateISAttribute(m_attrName, info.dwType);
        if (!attr || !m_current->PutAttribute(attr))
            throw CVQError(E_FAIL, L"The attribute \"" + m_attrName + L"\" cannot be stored.");
        return;
    }
    m_collecting = true;
    m_digits.clear();
}

void CVQCatModImpXMLContentHandlerISImpl::OnAttrEnd()
{
    if (!m_current || !m_collecting)
        return;
    m_collecting = false;
    SAttrInfo info;
    if (!m_current->GetAttrInfo(m_attrName, info))
        throw CVQError(E_FAIL, L"The attribute \"" + m_attrName + L"\" does not belong to the item's kinds.");
    DecodeBase64Digits(m_digits, m_bytes);
    m_digits.clear();
    if (m_attrName == kCategoriesAttr && !MapCategories(m_bytes))
        return;
    // An empty value keeps a data pointer: the attribute is then empty, not null.
    static const std::uint8_t kNothing = 0;
    const CVQISAttributePtr attr =
        CreateISAttribute(m_attrName, info.dwType, m_bytes.empty() ? &kNothing : m_bytes.data(),
                          static_cast<std::uint32_t>(m_bytes.size()));
    if (!attr || !m_current->PutAttribute(attr))
        throw CVQError(E_FAIL, L"The attribute \"" + m_attrName + L"\" cannot be stored.");
}

bool CVQCatModImpXMLContentHandlerISImpl::MapCategories(std::vector<std::uint8_t>& bytes)
{
    if (!m_state->categoryIdsKnown) {
        if (!m_state->unmappedCategoriesLogged) {
            m_state->unmappedCategoriesLogged = true;
            CRKLog::Instance().LogEntry(RKLOG_LEVEL_WARNING,
                                        L"Catalogue XML import: the file gives its categories no ids; the items' "
                                        L"categories are not imported.");
        }
        return false;
    }
    CVQCtgIDBufSerializer read;
    CVQCtgIDBufSerializer mapped;
    if (LoadBufSerializable(read, bytes.data(), bytes.size())) {
        for (const LONGLONG id : read.GetIDs()) {
            const auto found = m_state->categoryIds.find(id);
            if (found != m_state->categoryIds.end())
                mapped.Add(found->second);
        }
    }
    std::size_t size = 0;
    SaveBufSerializable(mapped, bytes, size);
    bytes.resize(size);
    return true;
}

void CVQCatModImpXMLContentHandlerISImpl::_OnISEnd()
{
    if (!m_current)
        return;
    CVQISImplExPtr item = std::move(m_current);
    m_current.reset();
    m_collecting = false;
    try {
        ULONGLONG parentId = 0;
        VQVerify(m_ids.Find(m_currentOldParentId, parentId));
        CVQISPtr parent;
        ThrowIfFailed(m_module->GetIS(parentId, parent));
        // Only the catalogue's root was there before the import; every other parent was made
        // by it. (Its stored flag cannot tell: an item the module wrote out of its cache and
        // loaded again reads as stored.)
        if (parentId == m_targetId) {
            m_deferred.emplace_back(item, parent);
        } else {
            VQVerify(parent->AddChild(item));
            ThrowIfFailed(m_scanEvents.FireOnISScanned(item));
        }
        m_ids.Add(m_currentOldId, item->GetID());
    } catch (const CVQError& e) {
        // The item is left out; an item naming it as its parent stops the import.
        DropIS(item, e.GetDescription());
    }
}

void CVQCatModImpXMLContentHandlerISImpl::AttachDeferredISs()
{
    auto deferred = std::move(m_deferred);
    m_deferred.clear();
    for (std::size_t i = 0; i < deferred.size(); ++i) {
        const auto& [item, parent] = deferred[i];
        const HRESULT hr = m_module->AttachIS(parent, item);
        if (FAILED(hr) || hr == S_FALSE) {
            // What is not attached yet is deleted with the rest by Discard.
            m_deferred.assign(deferred.begin() + static_cast<std::ptrdiff_t>(i), deferred.end());
            ThrowIfFailed(FAILED(hr) ? hr : E_FAIL);
        }
        ThrowIfFailed(m_scanEvents.FireOnISScanned(item));
    }
}

void CVQCatModImpXMLContentHandlerISImpl::DropIS(const CVQISImplExPtr& item, const std::wstring& reason)
{
    CRKLog::Instance().LogEntry(RKLOG_LEVEL_WARNING, L"Catalogue XML import: the item " +
                                                         std::to_wstring(m_currentOldId) + L" is left out: " + reason);
    m_module->DeleteIS({item->GetID()});
}

void CVQCatModImpXMLContentHandlerISImpl::Discard()
{
    std::vector<ULONGLONG> ids;
    for (const auto& pending : m_deferred)
        ids.push_back(pending.first->GetID());
    if (m_current)
        ids.push_back(m_current->GetID());
    m_deferred.clear();
    m_current.reset();
    if (!ids.empty())
        m_module->DeleteIS(ids);
}
