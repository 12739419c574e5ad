/*
 * Holds the item groups in one growing list: the defaults enter through the same Add that callers
 * have, and a group is then found by its id or reached by its index.
 */
#include "services/groups/CVQISGroupsManager.h"

#include "model/filters/CVQISFilterActualFilesImpl.h"
#include "model/filters/CVQISFilterDrvNameImpl.h"
#include "scan/groups/CVQISGroupSimpFilterImpl.h"

#include "core/errors/VQError.h"

#include <memory>
#include <new>

void CVQISGroupsManager::Add(const CVQISGroupPtr& group)
{
    try {
        m_groups.push_back(group);
    } catch (const std::bad_alloc&) {
        throw CVQError(E_OUTOFMEMORY, L"Out of memory.");
    }
}

// The list is not emptied first: a second call appends the same three ids again, and FindById goes
// on answering with the earlier groups.
void CVQISGroupsManager::FillDefault()
{
    auto audio = std::make_shared<CVQISFilterDrvNameImpl>();
    audio->AddName(L"DrvMp3");
    audio->AddName(L"DrvCDATrack");
    auto links = std::make_shared<CVQISFilterDrvNameImpl>();
    links->AddName(L"DrvWLnk");
    Add(std::make_shared<CVQISGroupSimpFilterImpl>(kISGroupAudio, audio));
    Add(std::make_shared<CVQISGroupSimpFilterImpl>(kISGroupWebLinks, links));
    Add(std::make_shared<CVQISGroupSimpFilterImpl>(kISGroupActualFiles, std::make_shared<CVQISFilterActualFilesImpl>()));
}

bool CVQISGroupsManager::FindById(std::uint32_t id, CVQISGroupPtr& group) const
{
    for (const CVQISGroupPtr& candidate : m_groups) {
        // Add takes an empty pointer as it is, so the entry is tested before its id is asked for.
        if (candidate && candidate->GetID() == id) {
            group = candidate;
            return true;
        }
    }
    return false;
}

void CVQISGroupsManager::GetAt(std::size_t index, CVQISGroupPtr& group) const
{
    if (index >= m_groups.size())
        throw CVQError(E_INVALIDARG, L"The item group index is out of range.");
    group = m_groups[index];
}
