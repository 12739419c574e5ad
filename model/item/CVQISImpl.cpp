/*
 * Answers reads and writes of an item's attributes by asking its groups in order until one
 * accepts, and remembers the last attribute read so that repeated reads skip the groups. The write
 * paths and the calls that clear or fold groups drop that memory, otherwise a read could return a
 * replaced object. Stores mark the item dirty in its module; SetAttribute adds events around the
 * store and puts the earlier value back when an error interrupts it. Groups must be attached
 * before storing, since an item without groups takes no attribute.
 */
#include "model/item/CVQISImpl.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "model/attributes/CVQISAttrString.h"
#include "model/item/CVQISImplEx.h"
#include "model/events/ItemModelEvents.h"
#include "model/item/VQISAttrNames.h"

#include <algorithm>
#include <cwchar>

namespace {

// IsVirtualFolder compares this with a driver's GetName, and case counts.
constexpr const wchar_t* kVirtualFolderDriver = L"DrvVD";

} // namespace

CVQCatModuleISPtr CVQISImpl::LockModule() const
{
    // The catalogue that owned the item was closed: a clear error, never a use of a
    // module that is gone.
    CVQCatModuleISPtr module = m_module.lock();
    VQVerifyNotNull(module);
    return module;
}

CVQCatModuleISI& CVQISImpl::LiveModule() const
{
    // A weak pointer that was never set also counts as expired, so the null m_moduleSeen of a new
    // item is not dereferenced.
    if (m_module.expired())
        LockModule(); // throws: the module is gone
    return *m_moduleSeen;
}

// The first group that knows the name wins, so attachment order decides between groups that share
// one. A CVQError from a group is logged and ends the search: later groups are not asked, and the
// caller gets false with attr empty.
bool CVQISImpl::GetAttribute(const std::wstring& name, CVQISAttributePtr& attr)
{
    if (m_lastAttr && m_lastAttr->GetName() == name) {
        attr = m_lastAttr;
        return true;
    }
    try {
        for (const CVQAttrGroupPtr& group : m_groups) {
            CVQISAttributePtr found;
            if (group->GetAttribute(name, found)) {
                // Copied before the move below, which empties found.
                m_lastAttr = found;
                attr = std::move(found);
                return true;
            }
        }
    } catch (const CVQError& e) {
        CRKLog::Instance().LogVQError(L"CVQISImpl::GetAttribute", e);
    }
    attr.reset();
    return false;
}

// Events fire only for items with kFlagStored; others are just stored and marked dirty. A null
// attribute or a closed module throws out of this method, because both checks stand before the
// try. A CVQError raised after that becomes false, with the error kept in CVQErrorGlobal.
bool CVQISImpl::SetAttribute(const CVQISAttributePtr& attr)
{
    VQVerifyNotNull(attr);
    // A shared pointer rather than LiveModule: event handlers run in the middle of this call, and
    // the events carry the module to them.
    const CVQCatModuleISPtr module = LockModule();
    // The value held now: a change that is refused leaves it in place.
    CVQISAttributePtr previous;
    GetAttribute(attr->GetName(), previous);
    try {
        const bool stored = (m_flags & kFlagStored) != 0;
        if (stored) {
            CISBeforeAttrChangeEvt before;
            before.item = shared_from_this();
            before.module = module;
            before.attrName = attr->GetName();
            // A handler that throws CVQError here stops the change before any group has seen the
            // new value.
            CVQEvent<CISBeforeAttrChangeEvt>::Fire(before);
        }

        // No group took the attribute: the after and changed events are skipped, and this path
        // puts no error into CVQErrorGlobal.
        if (!StoreAttribute(*module, attr))
            return false;

        // Done before the events below, so that their handlers read a path part already brought in
        // line with the alias.
        SyncPathPartWithAlias(*module, *attr);

        if (stored) {
            CISAfterAttrChangeEvt after;
            after.item = shared_from_this();
            after.module = module;
            after.attrName = attr->GetName();
            CVQEvent<CISAfterAttrChangeEvt>::Fire(after);

            CISChangedEvt changed({{m_id, CVQCatModuleISI::kDirtyAttrs}}, module);
            CVQEvent<CISChangedEvt>::Fire(changed);
        }
        return true;
    } catch (const CVQError& e) {
        PutBack(previous);
        // The refusal's words (a read-only catalogue, a vetoing handler) stay for the caller.
        CVQErrorGlobal::Store(e);
        return false;
    }
}

void CVQISImpl::PutBack(const CVQISAttributePtr& previous)
{
    if (!previous)
        return;
    for (const CVQAttrGroupPtr& group : m_groups) {
        if (group->StoreAttribute(previous))
            break;
    }
    // A handler may have read the refused value into the cache; the next read must fetch the
    // restored one from the groups.
    m_lastAttr.reset();
}

bool CVQISImpl::PutAttribute(const CVQISAttributePtr& attr)
{
    VQVerifyNotNull(attr);
    return StoreAttribute(LiveModule(), attr);
}

bool CVQISImpl::PutNullAttribute(const std::wstring& name)
{
    CVQCatModuleISI& module = LiveModule();
    for (const CVQAttrGroupPtr& group : m_groups) {
        bool changed = false;
        // The result tells whether the group knows the name, and changed whether a value was
        // there. A known name without a value therefore ends the search with true and no dirty
        // mark.
        if (!group->StoreNull(name, changed))
            continue;
        // A value that was not there leaves nothing to write.
        if (changed) {
            if (m_lastAttr && m_lastAttr->GetName() == name)
                m_lastAttr.reset();
            module.SetISDirty(m_id, CVQCatModuleISI::kDirtyAttrs);
        }
        return true;
    }
    return false;
}

bool CVQISImpl::PutAttributeBytes(const std::wstring& name, const std::uint8_t* data, std::uint32_t size)
{
    return PutBytes(name, nullptr, data, size);
}

bool CVQISImpl::PutAttributeBytes(const std::wstring& name, std::uint32_t type, const std::uint8_t* data,
                                  std::uint32_t size)
{
    return PutBytes(name, &type, data, size);
}

bool CVQISImpl::PutBytes(const std::wstring& name, const std::uint32_t* type, const std::uint8_t* data,
                         std::uint32_t size)
{
    CVQCatModuleISI& module = LiveModule();
    for (const CVQAttrGroupPtr& group : m_groups) {
        // A null type means the caller gave none, so the group's untyped StoreBytes is used.
        if (!(type ? group->StoreTypedBytes(name, *type, data, size) : group->StoreBytes(name, data, size)))
            continue;
        // No attribute object passes through here, so a cached one of this name would still show
        // the old value.
        if (m_lastAttr && m_lastAttr->GetName() == name)
            m_lastAttr.reset();
        module.SetISDirty(m_id, CVQCatModuleISI::kDirtyAttrs);
        return true;
    }
    return false;
}

bool CVQISImpl::StoreAttribute(CVQCatModuleISI& module, const CVQISAttributePtr& attr)
{
    for (const CVQAttrGroupPtr& group : m_groups) {
        if (!group->StoreAttribute(attr))
            continue;
        // The cached attribute may be a different object of the same name: reading it
        // again must give what was just stored.
        if (m_lastAttr && m_lastAttr->GetName() == attr->GetName())
            m_lastAttr.reset();
        // Marked only after a group took the value, so a refused attribute leaves the item
        // unmarked by this call.
        module.SetISDirty(m_id, CVQCatModuleISI::kDirtyAttrs);
        return true;
    }
    return false;
}

void CVQISImpl::SyncPathPartWithAlias(CVQCatModuleISI& module, const CVQISAttribute& attr)
{
    if (attr.GetName() != kISAttrAlias || !IsVirtualFolder())
        return;
    try {
        // An alias held in another class gives null here. The check then raises an error that is
        // only logged: the alias stays stored and the path part keeps its old value.
        const auto* alias = dynamic_cast<const CVQISAttrString*>(&attr);
        VQVerifyNotNull(alias);
        auto pathPart = std::make_shared<CVQISAttrString>(kISAttrPathPart);
        pathPart->SetValue(alias->GetValue());
        // Stored directly rather than through SetAttribute, so the path part raises no events of
        // its own.
        StoreAttribute(module, pathPart);
    } catch (const CVQError& e) {
        CRKLog::Instance().LogVQError(L"CVQISImpl::SyncPathPartWithAlias", e);
    }
}

bool CVQISImpl::IsVirtualFolder() const
{
    // One matching driver is enough; null drivers and null names are passed over.
    return std::any_of(m_drivers.begin(), m_drivers.end(), [](const CVQISPDPtr& driver) {
        const wchar_t* name = driver ? driver->GetName() : nullptr;
        return name && std::wcscmp(name, kVirtualFolderDriver) == 0;
    });
}

bool CVQISImpl::AddChild(const CVQISPtr& child)
{
    CVQISImplExPtr impl;
    VQVerify(AsISImplEx(child, impl));
    // Fetched before the first change, so that a closed module throws while both items are still
    // untouched.
    CVQCatModuleISI& module = LiveModule();

    m_childIds.push_back(impl->GetID());
    impl->SetParentID(m_id);
    // The link is held on both sides, the parent's id list and the child's parent id, so both
    // items are marked.
    module.SetISDirty(m_id, CVQCatModuleISI::kDirtyChildren);
    module.SetISDirty(impl->GetID(), CVQCatModuleISI::kDirtyMoved);
    return true;
}

// Works by id alone: the child's object is not loaded, and its own parent id is not changed here.
// An id that is not in the list gives false and marks nothing.
bool CVQISImpl::RemoveChild(ULONGLONG childId)
{
    const CVQCatModuleISPtr module = LockModule();
    auto it = std::find(m_childIds.begin(), m_childIds.end(), childId);
    if (it == m_childIds.end())
        return false;
    m_childIds.erase(it);
    module->SetISDirty(m_id, CVQCatModuleISI::kDirtyChildren);
    module->SetISDirty(childId, CVQCatModuleISI::kDirtyMoved);
    return true;
}

// An empty code reads as null, whether it was never set or set to null. The pointer leads into
// m_accCode, so it must not be kept across a SetAccCode.
const wchar_t* CVQISImpl::GetAccCode() const
{
    return m_accCode.empty() ? nullptr : m_accCode.c_str();
}

// The result follows group order. After an error, which is logged, infos keeps what the earlier
// groups gave.
void CVQISImpl::EnumAttrInfo(std::vector<SAttrInfo>& infos)
{
    infos.clear();
    try {
        std::vector<SAttrInfo> groupInfos;
        for (const CVQAttrGroupPtr& group : m_groups) {
            group->EnumAttrInfo(groupInfos);
            infos.reserve(infos.size() + groupInfos.size());
            infos.insert(infos.end(), groupInfos.begin(), groupInfos.end());
        }
    } catch (const CVQError& e) {
        CRKLog::Instance().LogVQError(L"CVQISImpl::EnumAttrInfo", e);
    }
}

bool CVQISImpl::GetAttrInfo(const std::wstring& name, SAttrInfo& info)
{
    try {
        for (const CVQAttrGroupPtr& group : m_groups) {
            if (group->GetAttrInfo(name, info))
                return true;
        }
    } catch (const CVQError& e) {
        CRKLog::Instance().LogVQError(L"CVQISImpl::GetAttrInfo", e);
    }
    return false;
}

void CVQISImpl::SetAccCode(const wchar_t* code)
{
    m_accCode = code ? code : L"";
}

void CVQISImpl::AddISPD(const CVQISPDPtr& driver)
{
    VQVerifyNotNull(driver);
    m_drivers.push_back(driver);
}

void CVQISImpl::AddAttrGroup(const CVQAttrGroupPtr& group)
{
    // The loops over m_groups call each entry without a null check, so null must be stopped here.
    VQVerifyNotNull(group);
    m_groups.push_back(group);
}

CVQAttrGroupPtr CVQISImpl::GetAttrGroupAt(std::size_t index) const
{
    VQVerify(index < m_groups.size());
    return m_groups[index];
}

void CVQISImpl::ClearAttrGroups()
{
    m_groups.clear();
    // Without this, GetAttribute would still answer the last name from a group that is gone.
    m_lastAttr.reset();
}

void CVQISImpl::FoldAttrGroups()
{
    // The remembered attribute would be one of the objects the groups let go.
    m_lastAttr.reset();
    for (const CVQAttrGroupPtr& group : m_groups)
        group->FoldPending();
}

HRESULT AttachISPD(CVQISImpl& item, const CVQISPDPtr& driver)
{
    VQVerifyNotNull(driver);
    CVQAttrGroupPtr group;
    const HRESULT hr = driver->CreateAttrGroup(group);
    // S_FALSE is a success code and passes this test, so a driver without a group of its own is
    // still attached below.
    if (FAILED(hr))
        return hr;
    // A driver that claims a group but gives none would leave the item without a place
    // for that driver's attributes: attach nothing.
    if (hr == S_OK && !group)
        return E_POINTER;
    // Both refusals come before this first change, so a refused driver leaves no trace in the
    // item.
    item.AddISPD(driver);
    if (hr == S_OK)
        item.AddAttrGroup(group);
    return hr;
}
