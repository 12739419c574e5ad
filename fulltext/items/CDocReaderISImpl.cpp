#include "fulltext/items/CDocReaderISImpl.h"

#include "fulltext/search/CCLSearchResFieldsConvISImpl.h"
#include "model/attributes/CVQISAttribute.h"
#include "model/attrinfo/SAttrInfo.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"

#include <algorithm>

namespace RKIdx {

namespace {

constexpr const wchar_t* kAliasAttr = L"SDAAls";

VARTYPE HintOf(std::uint32_t type)
{
    if (type == ISATTR_STRING)
        return VT_BSTR;
    if (type == ISATTR_WORD)
        return VT_UI2;
    return VT_ERROR;
}

} // namespace

std::wstring MakeCategoriesText(std::vector<std::uint64_t> ids)
{
    std::sort(ids.begin(), ids.end());
    std::wstring text;
    for (std::uint64_t id : ids) {
        if (!text.empty())
            text.push_back(L' ');
        text += std::to_wstring(id);
    }
    return text;
}

CDocReaderISImpl::CDocReaderISImpl(CVQISPtr item, std::vector<std::uint64_t> categoryIds)
    : m_item(std::move(item)), m_categories(std::move(categoryIds))
{
    std::sort(m_categories.begin(), m_categories.end());
    std::vector<SAttrInfo> infos;
    m_item->EnumAttrInfo(infos);
    for (const SAttrInfo& info : infos) {
        if (!info.pszKey || (info.dwFlags & ATTR_INDEX_NEVER))
            continue;
        std::int32_t kind = 0;
        if (info.dwFlags & ATTR_INDEX_TEXT)
            kind = FIELD_TEXT;
        else if (info.dwFlags & ATTR_INDEX_TERM)
            kind = FIELD_TERM_LOWER;
        else
            continue;
        m_fields.push_back(SDocFieldInfo{info.pszKey, HintOf(info.dwType), kind});
    }
    m_attrCount = m_fields.size();
    m_fields.push_back(SDocFieldInfo{kFieldItemID, VT_UI4, FIELD_TERM_STORED});
    m_fields.push_back(SDocFieldInfo{kFieldCategories, VT_BSTR, FIELD_TEXT});
}

std::size_t CDocReaderISImpl::GetFieldCount()
{
    const std::size_t count = m_attrCount + (m_categories.empty() ? 0 : 1);
    return count > 0 ? count + 1 : 0;
}

const SDocFieldInfo* CDocReaderISImpl::GetFieldInfo(std::size_t index)
{
    return index < m_fields.size() ? &m_fields[index] : nullptr;
}

HRESULT CDocReaderISImpl::GetFieldValue(std::size_t index, VARIANT& value)
{
    VariantClear(&value);
    if (index >= GetFieldCount())
        return E_INVALIDARG;
    if (index < m_attrCount) {
        const std::wstring& name = m_fields[index].name;
        if (name == kAliasAttr) {
            value = qbwin::MakeVariantBstr(GetISDisplayName(m_item));
            return S_OK;
        }
        return GetISAttrVariant(m_item, name, &value);
    }
    if (index == m_attrCount) {
        value = qbwin::MakeVariantUI8(m_item->GetID());
        return S_OK;
    }
    value = qbwin::MakeVariantBstr(MakeCategoriesText(m_categories));
    return S_OK;
}

} // namespace RKIdx
