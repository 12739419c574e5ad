/*
 * Keeps a search query in memory: conditions stay in a vector in the order they were added, and
 * parameters sit in a hash map under their id. Nothing here removes a condition, so an index
 * answered by AddTerm stays valid for GetTerm as long as the object lives.
 */
#include "fulltext/query/CQueryGenImpl.h"

#include "core/errors/VQError.h"

#include <new>

namespace RKGenSearch {

std::size_t CQueryGenImpl::AddTerm(const STermCondition& term)
{
    try {
        m_terms.push_back(term);
    } catch (const std::bad_alloc&) {
        throw CVQError(E_OUTOFMEMORY, L"Out of memory while adding a search condition.");
    }
    return m_terms.size() - 1;
}

void CQueryGenImpl::GetTerm(std::size_t index, STermCondition& term) const
{
    if (index >= m_terms.size())
        throw CVQError(E_INVALIDARG, L"No search condition has this index.");
    term = m_terms[index];
}

bool CQueryGenImpl::GetParam(std::int32_t id, CTaggedValue& value) const
{
    const auto found = m_params.find(id);
    // An id that was never set leaves value untouched, so a caller can fill in a default
    // beforehand.
    if (found == m_params.end())
        return false;
    value = found->second;
    return true;
}

void CQueryGenImpl::SetParam(std::int32_t id, const CTaggedValue& value)
{
    m_params[id] = value;
}

bool LookupCodeByName(const std::wstring& name, const SCodeName* table, std::int32_t& code)
{
    // A null table counts as empty, and the closing entry's null name stops the walk before it
    // could be compared.
    for (const SCodeName* entry = table; entry && entry->name; ++entry) {
        if (name == entry->name) {
            code = entry->code;
            return true;
        }
    }
    return false;
}

} // namespace RKGenSearch
