#include "fulltext/items/CDocReaderISImpl.h"

#include "fulltext/search/CCLSearchResFieldsConvISImpl.h"
#include "model/attributes/CVQISAttribute.h"
#include "model/attrinfo/SAttrInfo.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"

#include <algorithm>
#include <cwchar>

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

// The field kind of an attribute with these flags; 0: not indexed.
std::int32_t KindOf(const SAttrInfo& info)
{
    if (!info.pszKey || (info.dwFlags & ATTR_INDEX_NEVER))
        return 0;
    if (info.dwFlags & ATTR_INDEX_TEXT)
        return FIELD_TEXT;
    if (info.dwFlags & ATTR_INDEX_TERM)
        return FIELD_TERM_LOWER;
    return 0;
}

// Whether the list holds exactly the fields the descriptions make, compared by value (a
// list may outlive the provider whose texts it was made from).
bool ListFits(const SItemFieldList& list, const std::vector<SAttrInfo>& infos)
{
    std::size_t next = 0;
    for (const SAttrInfo& info : infos) {
        const std::int32_t kind = KindOf(info);
        if (kind == 0)
            continue;
        if (next == list.attrCount)
            return false;
        const SDocFieldInfo& field = list.fields[next++];
        if (field.kind != kind || field.typeHint != HintOf(info.dwType) || std::wcscmp(field.name.c_str(), info.pszKey) != 0)
            return false;
    }
    return next == list.attrCount;
}

SItemFieldListPtr MakeFieldList(const std::vector<SAttrInfo>& infos)
{
    auto list = std::make_shared<SItemFieldList>();
    for (const SAttrInfo& info : infos) {
        if (const std::int32_t kind = KindOf(info); kind != 0)
            list->fields.push_back(SDocFieldInfo{info.pszKey, HintOf(info.dwType), kind});
    }
    list->attrCount = list->fields.size();
    list->fields.push_back(SDocFieldInfo{kFieldItemID, VT_UI4, FIELD_TERM_STORED});
    list->fields.push_back(SDocFieldInfo{kFieldCategories, VT_BSTR, FIELD_TEXT});
    return list;
}

// Lists kept per thread: a scan meets a handful of layouts (folders, plain files, each kind
// of file a driver describes), most often the one of the item before.
constexpr std::size_t kKeptLists = 16;

} // namespace

SItemFieldListPtr GetItemFieldList(const std::vector<SAttrInfo>& infos)
{
    thread_local std::vector<SItemFieldListPtr> kept;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (ListFits(*kept[i], infos)) {
            // The latest first.
            std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(i),
                        kept.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return kept.front();
        }
    }
    SItemFieldListPtr list = MakeFieldList(infos);
    if (kept.size() == kKeptLists)
        kept.pop_back();
    kept.insert(kept.begin(), list);
    return list;
}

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
    // The descriptions' buffer is the thread's own, so that an item costs no allocation here.
    thread_local std::vector<SAttrInfo> infos;
    m_item->EnumAttrInfo(infos);
    m_fields = GetItemFieldList(infos);
}

std::size_t CDocReaderISImpl::GetFieldCount()
{
    const std::size_t count = m_fields->attrCount + (m_categories.empty() ? 0 : 1);
    return count > 0 ? count + 1 : 0;
}

const SDocFieldInfo* CDocReaderISImpl::GetFieldInfo(std::size_t index)
{
    return index < m_fields->fields.size() ? &m_fields->fields[index] : nullptr;
}

HRESULT CDocReaderISImpl::GetFieldValue(std::size_t index, VARIANT& value)
{
    VariantClear(&value);
    if (index >= GetFieldCount())
        return E_INVALIDARG;
    const std::size_t attrCount = m_fields->attrCount;
    if (index < attrCount) {
        const std::wstring& name = m_fields->fields[index].name;
        if (name == kAliasAttr) {
            value = qbwin::MakeVariantBstr(GetISDisplayName(m_item));
            return S_OK;
        }
        return GetISAttrVariant(m_item, name, &value);
    }
    if (index == attrCount) {
        value = qbwin::MakeVariantUI8(m_item->GetID());
        return S_OK;
    }
    value = qbwin::MakeVariantBstr(MakeCategoriesText(m_categories));
    return S_OK;
}

} // namespace RKIdx
