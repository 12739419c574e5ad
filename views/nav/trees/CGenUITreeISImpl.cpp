/*
 * Turns catalogue items into tree nodes and back: an id is packed into a key, and a key is
 * unpacked to the id by which the items module reads the item. SetISFilter makes the root and
 * stores the filter, which nodes found later by key receive as well, so they judge their children
 * as the root does. Lookups by key answer false on failure, whereas ReadIS and ItemOfNode throw.
 */
#include "views/nav/trees/CGenUITreeISImpl.h"

#include "core/errors/VQError.h"
#include "core/text/VQStrHelpers.h"
#include "model/collections/ISDriverLookups.h"
#include "model/helpers/ISNameHelpers.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "views/nav/trees/CGenUITreeItemISImpl.h"

#include <algorithm>
#include <utility>

namespace QBUI {

namespace {

// The item lists' groups: virtual folders, containers at the storage level, the rest.
int SortGroup(const CVQISPtr& item)
{
    // Tested first, so an item with this driver stays in group 0 even if it is also a container at
    // the storage level.
    if (ItemHasDriver(item, L"DrvVD"))
        return 0;
    return IsContainerAtLevel(item, kISPDLevelStorage) ? 1 : 2;
}

} // namespace

std::shared_ptr<CGenUITreeISImpl> CGenUITreeISImpl::Create(CVQCatModuleISPtr source, MenuHandler menu,
                                                           CISTreeIconSourceI* icons)
{
    return std::shared_ptr<CGenUITreeISImpl>(new CGenUITreeISImpl(std::move(source), std::move(menu), icons));
}

CGenUITreeISImpl::CGenUITreeISImpl(CVQCatModuleISPtr source, MenuHandler menu, CISTreeIconSourceI* icons)
    : m_source(std::move(source)), m_menu(std::move(menu)), m_icons(icons)
{
}

CGenUITreeISImpl::~CGenUITreeISImpl() = default;

SGenTreeKey CGenUITreeISImpl::MakeTreeItemKey(ULONGLONG id)
{
    SGenTreeKey key;
    // The id 0x0000000500000007 gives word 2 = 7 and word 3 = 5. Words 0 and 1 stay as SGenTreeKey
    // sets them, and GetIDFromKey takes the key back only if they are zero.
    key.words[2] = static_cast<std::uint32_t>(id);
    key.words[3] = static_cast<std::uint32_t>(id >> 32);
    return key;
}

bool CGenUITreeISImpl::GetIDFromKey(const SGenTreeKey& key, ULONGLONG& id)
{
    if (key.words[0] != 0 || key.words[1] != 0)
        return false;
    // Order has to join words 2 and 3 the way MakeTreeItemKey split them, or the id would not
    // survive the round trip.
    id = key.Order();
    return true;
}

void CGenUITreeISImpl::SetISFilter(const CVQISPtr& root, CVQISFilterPtr filter)
{
    VQVerifyNotNull(root);
    // Stored before the root is made, since the node takes its own copy of the pointer. Nodes
    // handed out earlier keep the filter they were made with.
    m_filter = std::move(filter);
    m_root = std::make_shared<CGenUITreeItemISImpl>(weak_from_this(), root->GetID(), m_filter);
}

bool CGenUITreeISImpl::GetISFromKey(const SGenTreeKey& key, CVQISPtr& item)
{
    ULONGLONG id = 0;
    if (!GetIDFromKey(key, id) || !m_source)
        return false;
    // A local takes what the module writes, so the caller's item changes on success alone.
    CVQISPtr read;
    if (FAILED(m_source->GetIS(id, read)) || !read)
        return false;
    item = std::move(read);
    return true;
}

CVQISPtr CGenUITreeISImpl::ReadIS(ULONGLONG id)
{
    VQVerifyNotNull(m_source);
    CVQISPtr item;
    const HRESULT hr = m_source->GetIS(id, item);
    ThrowIfFailed(hr);
    // A success code without an item counts as a failure too.
    VQVerifyNotNull(item);
    return item;
}

std::vector<int> CGenUITreeISImpl::JudgeByKind(const std::vector<ULONGLONG>& ids, const CVQISFilterPtr& filter)
{
    // Starting from -1 means that a failed read, or an id not found, leaves the decision to the
    // item instead of hiding it.
    std::vector<int> judged(ids.size(), -1);
    if (!filter || !m_source || ids.empty())
        return judged;
    std::vector<std::vector<CVQISPDPtr>> drivers;
    std::vector<bool> found;
    if (FAILED(m_source->GetISDrivers(ids, drivers, found)))
        return judged;
    for (std::size_t i = 0; i < ids.size() && i < found.size(); ++i)
        if (found[i])
            judged[i] = filter->AcceptDrivers(drivers[i]);
    return judged;
}

std::vector<bool> CGenUITreeISImpl::HaveShownChildren(const std::vector<CVQISPtr>& items, const CVQISFilterPtr& filter)
{
    std::vector<bool> answers(items.size(), false);
    // owner[k] is the index in items of the parent of judged[k]: two parents with 2 and 3 children
    // give owner 0, 0, 1, 1, 1.
    std::vector<ULONGLONG> judged;
    std::vector<std::size_t> owner;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ISIDArray& ids = items[i]->GetChildIDs();
        if (ids.empty())
            continue;
        // With 32 children they are still judged; with 33 the answer is yes without a look at any
        // of them.
        if (!filter || ids.size() > kButtonLookAhead) {
            answers[i] = true;
            continue;
        }
        judged.insert(judged.end(), ids.begin(), ids.end());
        owner.insert(owner.end(), ids.size(), i);
    }
    // One read serves the children of all the queued items. If it fails, the kinds are all -1 and
    // each queued item is answered yes.
    const std::vector<int> kinds = JudgeByKind(judged, filter);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        // A child whose kind does not decide counts as shown: a wrong button goes at the
        // expansion, a missing one would hide the child.
        if (kinds[k] != 0)
            answers[owner[k]] = true;
    }
    return answers;
}

void CGenUITreeISImpl::Beep() const
{
    if (m_beep)
        m_beep();
}

void CGenUITreeISImpl::GetRootItem(CGenUITreeItemPtr& item) { item = m_root; }

bool CGenUITreeISImpl::GetItem(const SGenTreeKey& key, CGenUITreeItemPtr& item)
{
    CVQISPtr found;
    if (!GetISFromKey(key, found) || (found->GetFlags() & CVQISI::kFlagStored) == 0)
        return false;
    // The node gets the id and not the item just read, so its later operations read the item
    // afresh.
    item = MakeFoundItem(found->GetID());
    return true;
}

CGenUITreeItemPtr CGenUITreeISImpl::MakeFoundItem(ULONGLONG id)
{
    return std::make_shared<CGenUITreeItemISImpl>(weak_from_this(), id, m_filter);
}

bool CGenUITreeISImpl::CanRename(const CGenUITreeItemPtr&) { return true; }

CVQISPtr CGenUITreeISImpl::ItemOfNode(const CGenUITreeItemPtr& node)
{
    VQVerifyNotNull(node);
    // A node of this class may already hold its item. Any other node is identified by its key, and
    // a key that names no catalogue item throws.
    if (auto* own = dynamic_cast<CGenUITreeItemISImpl*>(node.get()))
        return own->ReadItem();
    SGenTreeKey key;
    node->GetKey(key);
    ULONGLONG id = 0;
    VQVerify(GetIDFromKey(key, id));
    return ReadIS(id);
}

void CGenUITreeISImpl::ShowContextMenu(const CGenUITreeItemPtr& item, void* owner, SPoint screenPoint)
{
    if (!m_menu)
        return;
    RunUserActionGuarded(L"CGenUITreeISImpl::ShowContextMenu", [&] {
        m_menu(ItemOfNode(item), owner, screenPoint);
    });
}

int CGenUITreeISImpl::Compare(const CGenUITreeItemPtr& a, const CGenUITreeItemPtr& b)
{
    try {
        const CVQISPtr first = ItemOfNode(a);
        const CVQISPtr second = ItemOfNode(b);
        const int groups = SortGroup(first) - SortGroup(second);
        // The group outweighs the name: a virtual folder (0) against a container (1) gives -1
        // whatever they are called.
        if (groups != 0)
            return groups < 0 ? -1 : 1;
        const int names = CompareNoCase(GetISDisplayName(first), GetISDisplayName(second));
        return names < 0 ? -1 : (names > 0 ? 1 : 0);
    } catch (const CVQError&) {
        // An unreadable item becomes a tie, so that no CVQError passes through the caller's sort.
        return 0;
    }
}

} // namespace QBUI
