#include "services/exchange/xml/CVQCatModImpXMLContentHandlerISImpl.h"

#include "services/exchange/xml/CatalogXMLFormat.h"
#include "services/exchange/xml/CatalogXMLValues.h"
#include "services/exchange/xml/ImportHandlerOpening.h"

#include "core/archive/VQArchive.h"
#include "core/log/CRKLog.h"
#include "model/categories/CVQCtgIDBufSerializer.h"
#include "model/coreobjects/CoreObjectPools.h"

#include <algorithm>
#include <string_view>

using namespace VQCatXML;

CVQCatModImpXMLContentHandlerISImpl::CVQCatModImpXMLContentHandlerISImpl(
    const CVQCatalogPtr& catalog, DORAVOD::CSAXXMLReaderI& reader, std::shared_ptr<SCatalogXMLImportState> state,
    UINT rootKind)
    : m_reader(reader), m_module(catalog->GetISModule()), m_scanEvents(*catalog), m_state(std::move(state)),
      m_ids(m_state->itemIds)
{
    if (!m_module)
        throw CVQError(E_FAIL, L"The catalogue has no items module.");
    CVQISPtr root;
    m_targetId = ImportRootId(m_module->GetRootIS(rootKind, root), root);
}

HRESULT CVQCatModImpXMLContentHandlerISImpl::StartElement(const std::wstring&, const std::wstring& localName,
                                                          const std::wstring&,
                                                          const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes)
{
    m_collecting = false;
    try {
        if (localName == Read::kElemIS)
            OnISStart(attributes);
        else if (localName == Read::kElemISPD)
            OnISPDStart(attributes);
        else if (localName == Read::kElemAttr)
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
        if (localName == Read::kElemIS) {
            _OnISEnd();
        } else if (localName == Read::kElemISData) {
            AttachDeferredISs();
            m_reader.PopContentHandler();
        } else if (localName == Read::kElemAttr) {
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
    RequireAttr(attributes, Read::kElemIS.data(), Read::kAttrID, m_text);
    const auto oldId = static_cast<ULONGLONG>(ParseID(m_text, L"item id"));
    RequireAttr(attributes, Read::kElemIS.data(), Read::kAttrIDParent, m_text);
    const auto oldParentId = static_cast<ULONGLONG>(ParseID(m_text, L"parent id"));
    std::wstring& accCode = m_text;
    if (!FindAttr(attributes, Read::kAttrAccCode, accCode))
        accCode.clear();
    if (m_ids.Contains(oldId))
        throw CVQError(E_FAIL, L"The item id " + std::to_wstring(oldId) + L" appears twice.");
    if (oldParentId == 0) {
        // The file's root item is the catalogue's: its own drivers and attributes are not read.
        m_ids.Add(oldId, m_targetId);
        return;
    }
    ULONGLONG parentId = 0;
    if (!m_ids.Find(oldParentId, parentId))
        throw CVQError(E_FAIL, L"The item " + std::to_wstring(oldId) + L" names the parent " +
                                   std::to_wstring(oldParentId) + L", which does not come before it.");
    CVQISPtr made;
    ThrowIfFailed(m_module->CreateIS(made));
    CVQISImplExPtr item;
    VQVerify(AsISImplEx(made, item));
    item->SetAccCode(accCode.empty() ? nullptr : accCode.c_str());
    m_current = std::move(item);
    m_currentOldId = oldId;
    m_currentParentId = parentId;
    m_currentValuesStored = false;
}

void CVQCatModImpXMLContentHandlerISImpl::OnISPDStart(const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes)
{
    if (!m_current)
        return;
    const std::wstring& code = m_text;
    RequireAttr(attributes, Read::kElemISPD.data(), Read::kAttrISPDCode, m_text);
    // Items of one kind follow one another: the pool is asked again only for another code.
    if (!m_lastDriver || code != m_lastDriverCode) {
        m_lastDriver = GetISPDPool().GetByName(code);
        if (!m_lastDriver)
            throw CVQError(E_FAIL, L"The item kind \"" + code + L"\" is not known to this program.");
        m_lastDriverCode = code;
    }
    ThrowIfFailed(AttachISPD(*m_current, m_lastDriver));
}

void CVQCatModImpXMLContentHandlerISImpl::OnAttrStart(const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes)
{
    if (!m_current)
        return;
    RequireAttr(attributes, Read::kElemAttr.data(), Read::kAttrName, m_attrName);
    if (FindAttr(attributes, Read::kAttrNull, m_text) && m_text == L"true") {
        if (StoreNullValue())
            return;
        SAttrInfo info;
        if (!m_current->GetAttrInfo(m_attrName, info))
            throw CVQError(E_FAIL, L"The attribute \"" + m_attrName + L"\" does not belong to the item's kinds.");
        throw CVQError(E_FAIL, L"The attribute \"" + m_attrName + L"\" cannot be stored.");
    }
    m_collecting = true;
    m_digits.clear();
}

void CVQCatModImpXMLContentHandlerISImpl::OnAttrEnd()
{
    if (!m_current || !m_collecting)
        return;
    m_collecting = false;
    const auto notOfTheKinds = [&] {
        return CVQError(E_FAIL, L"The attribute \"" + m_attrName + L"\" does not belong to the item's kinds.");
    };
    SAttrInfo info;
    const bool categories = m_attrName == kCategoriesAttr;
    if (categories && !m_current->GetAttrInfo(m_attrName, info))
        throw notOfTheKinds();
    DecodeBase64Digits(m_digits, m_bytes);
    m_digits.clear();
    if (categories && !MapCategories(m_bytes))
        return;
    // An empty value keeps a data pointer: the attribute is then empty, not null.
    static const std::uint8_t kNothing = 0;
    if (StoreValueBytes(m_bytes.empty() ? &kNothing : m_bytes.data(), static_cast<std::uint32_t>(m_bytes.size())))
        return;
    if (!m_current->GetAttrInfo(m_attrName, info))
        throw notOfTheKinds();
    throw CVQError(E_FAIL, L"The attribute \"" + m_attrName + L"\" cannot be stored.");
}

bool CVQCatModImpXMLContentHandlerISImpl::StoreNullValue()
{
    for (std::size_t i = 0; i < m_current->GetAttrGroupCount(); ++i) {
        bool changed = false;
        if (!m_current->GetAttrGroupAt(i)->StoreNull(m_attrName, changed))
            continue;
        // A value that was not there leaves nothing to write.
        m_currentValuesStored = m_currentValuesStored || changed;
        return true;
    }
    return false;
}

bool CVQCatModImpXMLContentHandlerISImpl::StoreValueBytes(const std::uint8_t* data, std::uint32_t size)
{
    for (std::size_t i = 0; i < m_current->GetAttrGroupCount(); ++i) {
        if (!m_current->GetAttrGroupAt(i)->StoreBytes(m_attrName, data, size))
            continue;
        m_currentValuesStored = true;
        return true;
    }
    return false;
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
        const ULONGLONG parentId = m_currentParentId;
        // Its values went straight into its groups: one mark stands for them all.
        if (m_currentValuesStored)
            m_module->SetISDirty(item->GetID(), CVQCatModuleISI::kDirtyAttrs);
        // Only the catalogue's root was there before the import; every other parent was made
        // by it. (Its stored flag cannot tell: an item the module wrote out of its cache and
        // loaded again reads as stored.)
        if (parentId == m_targetId) {
            m_deferred.push_back(item->GetID());
        } else {
            CVQISPtr parent;
            ThrowIfFailed(m_module->GetIS(parentId, parent));
            VQVerify(parent->AddChild(item));
            if (m_scanEvents.GetCount())
                ThrowIfFailed(m_scanEvents.FireOnISScanned(item));
        }
        // The item waits in the module's cache until it is written, long after its values
        // were read: folded now, while they are at hand, it keeps no attribute objects.
        item->FoldAttrGroups();
        m_ids.Add(m_currentOldId, item->GetID());
    } catch (const CVQError& e) {
        // The item is left out; an item naming it as its parent stops the import.
        DropIS(item, e.GetDescription());
    }
}

void CVQCatModImpXMLContentHandlerISImpl::AttachDeferredISs()
{
    if (m_deferred.empty())
        return;
    // A batch at a time: the module then walks its cache once per batch, not once per item,
    // and the batch held meanwhile stays far below what the cache keeps.
    constexpr std::size_t kBatch = 256;
    CVQISPtr root;
    std::vector<CVQISPtr> batch;
    std::size_t done = 0; // the first ones, attached
    // Every top item stays listed for Discard, attached or not: an import that fails, here
    // or later in the file, attaches nothing.
    while (done < m_deferred.size()) {
        const std::size_t end = std::min(m_deferred.size(), done + kBatch);
        HRESULT hr = root ? S_OK : m_module->GetIS(m_targetId, root);
        batch.clear();
        for (std::size_t i = done; SUCCEEDED(hr) && i < end; ++i) {
            CVQISPtr item;
            hr = m_module->GetIS(m_deferred[i], item);
            if (SUCCEEDED(hr))
                batch.push_back(std::move(item));
        }
        // The items read before one that failed are attached all the same.
        std::size_t attached = 0;
        const HRESULT attach = batch.empty() ? S_OK : m_module->AttachISs(root, batch, attached);
        done += attached;
        if (SUCCEEDED(hr))
            hr = attach;
        for (std::size_t i = 0; i < attached; ++i)
            ThrowIfFailed(m_scanEvents.FireOnISScanned(batch[i]));
        if (FAILED(hr) || hr == S_FALSE)
            ThrowIfFailed(FAILED(hr) ? hr : E_FAIL);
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
    std::vector<ULONGLONG> ids = m_deferred;
    if (m_current)
        ids.push_back(m_current->GetID());
    m_deferred.clear();
    m_current.reset();
    if (!ids.empty())
        m_module->DeleteIS(ids);
}
