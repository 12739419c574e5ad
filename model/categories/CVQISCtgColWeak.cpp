/*
 * Keeps an item's categories as weak references with a read position, and converts them to and
 * from ids through CVQCtgIDBufSerializer. GetBufInfo and SaveToBuf each collect the live ids
 * afresh, so length and data agree only while no category is destroyed between the two calls.
 * SetCategoriesModule has to come before LoadFromBuf.
 */
#include "model/categories/CVQISCtgColWeak.h"

#include "model/categories/CVQCtgIDBufSerializer.h"

#include <algorithm>

namespace {

bool Refers(const std::weak_ptr<CVQISCategoryI>& entry, const CVQISCategoryPtr& category)
{
    // The null test matters because an expired entry locks to null and would otherwise match a
    // null category.
    return category && entry.lock() == category;
}

} // namespace

bool CVQISCtgColWeak::Add(const CVQISCategoryPtr& category)
{
    if (!category || Contains(category))
        return false;
    m_entries.push_back(category);
    return true;
}

bool CVQISCtgColWeak::Remove(const CVQISCategoryPtr& category)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return Refers(e, category); });
    if (it == m_entries.end())
        return false;
    const auto index = static_cast<std::size_t>(it - m_entries.begin());
    m_entries.erase(it);
    // Keeps the next unread entry the same when one already passed is removed.
    if (m_position > index)
        --m_position;
    return true;
}

bool CVQISCtgColWeak::Next(CVQISCategoryPtr& category)
{
    if (m_position >= m_entries.size()) {
        category.reset();
        return false;
    }
    category = m_entries[m_position++].lock();
    return true;
}

void CVQISCtgColWeak::Clear()
{
    m_entries.clear();
    m_position = 0;
}

bool CVQISCtgColWeak::Contains(const CVQISCategoryPtr& category) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& e) { return Refers(e, category); });
}

std::vector<LONGLONG> CVQISCtgColWeak::LiveIDs() const
{
    std::vector<LONGLONG> ids;
    ids.reserve(m_entries.size());
    // With three entries, one of them destroyed, this gives two ids and a length of 16, while
    // GetCount still answers 3.
    for (const auto& entry : m_entries)
        if (CVQISCategoryPtr category = entry.lock())
            ids.push_back(category->GetID());
    return ids;
}

void CVQISCtgColWeak::GetBufInfo(SBufInfo& info) const
{
    info.code = CVQCtgIDBufSerializer::kFormatCode;
    info.length = static_cast<DWORD>(LiveIDs().size() * 8);
}

void CVQISCtgColWeak::SaveToBuf(BYTE* data) const
{
    CVQCtgIDBufSerializer ids;
    for (LONGLONG id : LiveIDs())
        ids.Add(id);
    ids.SaveToBuf(data);
}

bool CVQISCtgColWeak::LoadFromBuf(const SBufInfo* info, const BYTE* data)
{
    Clear();
    CVQCtgIDBufSerializer ids;
    // The result can be ignored, as a refused format code leaves the id list empty.
    ids.LoadFromBuf(info, data);
    CVQCatModuleISCtgPtr module = m_module.lock();
    if (!module)
        return true;
    for (LONGLONG id : ids.GetIDs()) {
        CVQISCategoryPtr category;
        if (module->FindCategoryByID(id, category) && category)
            m_entries.push_back(category);
    }
    return true;
}
