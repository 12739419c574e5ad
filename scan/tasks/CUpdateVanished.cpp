/*
 * Splits the items an update finds gone into those deleted at once and those held back for their
 * notes or categories. Remove fills two lists while entries are being updated: m_held with
 * whatever is held back, and m_ask with the part whose data the options do not keep. Settle comes
 * after the last Remove, puts at most one question for m_ask, then deletes or keeps what was held
 * and empties both lists. Both methods turn a thrown CVQError into a stored error and its code.
 */
#include "scan/tasks/CUpdateVanished.h"

#include "scan/errors/SScanError.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/notes/CVQCatModuleISNotesI.h"

#include "model/access/ISPhysicalPath.h"
#include "model/attributes/CVQISAttribute.h"
#include "model/categories/CVQCatModuleISCtgI.h"
#include "model/categories/CVQISCategoriesColROEx.h"
#include "model/categories/CVQCtgIDBufSerializer.h"
#include "model/helpers/ISNameHelpers.h"

#include "core/archive/VQArchive.h"
#include "core/log/CRKLog.h"

#include <algorithm>

namespace VQScan {

bool CVanishedUserDataInfo::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    if (iid != IID_CVanishedUserDataInfo)
        return false;
    // The void pointer holds a CVanishedUserDataInfo, so a caller must cast back to exactly that
    // type. shared_from_this needs an object owned by a shared_ptr, which is why Settle creates it
    // with make_shared.
    out = shared_from_this();
    return true;
}

CUpdateVanished::CUpdateVanished(const SScanParams& params) : m_params(params)
{
    // The params are kept by reference and must outlive this object. Catalogue and module are
    // checked here because the other methods use them unchecked.
    VQVerifyNotNull(m_params.catalog);
    m_module = m_params.catalog->GetISModule();
    VQVerifyNotNull(m_module);
}

bool CUpdateVanished::HasCategories(ULONGLONG id)
{
    CVQISPtr item;
    if (FAILED(m_module->GetIS(id, item)) || !item)
        return false;
    CVQISAttributePtr attr;
    if (!item->GetAttribute(L"SDACtg", attr) || !attr || attr->IsNull() || attr->GetDataSize() == 0)
        return false;
    // An attribute with data may still hold an empty id list, so the buffer is parsed and only a
    // list with at least one id counts.
    CVQCtgIDBufSerializer ids;
    return LoadBufSerializable(ids, attr->GetData(), attr->GetDataSize()) && !ids.GetIDs().empty();
}

CUpdateVanished::SCarried CUpdateVanished::Carried(ULONGLONG id)
{
    if (!m_noted) {
        // The noted items are few: one pass over the notes gives them all.
        m_noted.emplace();
        CVQCatModulePtr module;
        const auto notes = m_params.catalog->GetModule(GUID_CM_ISNotes, &module)
                               ? VQQueryInterface<CVQCatModuleISNotesI>(module, IID_CVQCatModuleISNotesI)
                               : nullptr;
        std::vector<std::uint64_t> ids;
        if (notes) {
            if (!notes->GetNotedISIDs(ids))
                throw CVQError(E_FAIL, L"The notes of the catalogue cannot be listed.");
            m_noted->insert(ids.begin(), ids.end());
        }
    }
    if (!m_categoriesExist) {
        // Without a category no item can carry one, and no item needs to be read.
        const CVQCatModuleISCtgPtr categories = m_params.catalog->GetCategoriesModule();
        const CVQISCategoryPtr root = categories ? categories->GetRoot() : nullptr;
        const auto children = root ? root->GetChildren() : nullptr;
        m_categoriesExist = children && children->GetCount() > 0;
    }
    // Notes and categories are reported apart because the update may keep one kind and not the
    // other. The subtree is collected only if the catalogue has a note or a category at all.
    SCarried carried;
    if (m_noted->empty() && !*m_categoriesExist)
        return carried;
    std::vector<ULONGLONG> subtree;
    ThrowIfFailed(m_module->CollectISSubtree(id, true, false, subtree));
    // An item below counts like the item itself. The walk goes on after the first find, since the
    // other kind may still turn up, and stops once both are known.
    for (ULONGLONG member : subtree) {
        carried.notes = carried.notes || m_noted->count(member) != 0;
        carried.categories = carried.categories || (*m_categoriesExist && HasCategories(member));
        if (carried.notes && carried.categories)
            break;
    }
    return carried;
}

void CUpdateVanished::NoteDeleted(ULONGLONG parentId, const std::vector<ULONGLONG>& ids,
                                  std::vector<std::uint64_t>* deleted)
{
    if (deleted)
        deleted->insert(deleted->end(), ids.begin(), ids.end());
    // One copy of the parent for each id: three ids below parent 7 append 7, 7, 7.
    if (m_params.removedFrom)
        m_params.removedFrom->insert(m_params.removedFrom->end(), ids.size(), parentId);
}

HRESULT CUpdateVanished::Remove(ULONGLONG parentId, const std::vector<ULONGLONG>& ids,
                                std::vector<std::uint64_t>* deleted)
{
    try {
        std::vector<ULONGLONG> now;
        for (ULONGLONG id : ids) {
            const SCarried carried = Carried(id);
            if (!carried.notes && !carried.categories) {
                now.push_back(id);
                continue;
            }
            m_held.push_back({id, parentId});
            // One kept kind is not enough: an item with both notes and categories is still asked
            // about when only keepNotes is set. Items in m_ask are in m_held as well.
            if ((carried.notes && !m_params.keepNotes) || (carried.categories && !m_params.keepCategories))
                m_ask.push_back({id, parentId});
        }
        if (now.empty())
            return S_OK;
        // The items without user data go in a single delete, and the lists are extended only if it
        // succeeded.
        const HRESULT hr = m_module->DeleteIS(now);
        if (SUCCEEDED(hr))
            NoteDeleted(parentId, now, deleted);
        return hr;
    } catch (const CVQError& error) {
        return CVQErrorGlobal::Store(error);
    }
}

std::wstring CUpdateVanished::PathOf(ULONGLONG id) const
{
    CVQISPtr item;
    if (FAILED(m_module->GetIS(id, item)) || !item)
        return std::wstring();
    // The path serves only to show the item in the question; an item without one is shown by its
    // display name.
    std::wstring path;
    if (SUCCEEDED(GetISPhysicalPath(item, nullptr, path)) && !path.empty())
        return path;
    return GetISDisplayName(item);
}

HRESULT CUpdateVanished::Settle(std::vector<std::uint64_t>* deleted)
{
    try {
        bool remove = false;
        if (!m_ask.empty()) {
            std::vector<std::wstring> paths;
            // Paths are looked up only for the first kMaxPaths items, while the count covers them
            // all: 25 items give 10 paths and a count of 25.
            for (std::size_t i = 0; i < m_ask.size() && i < CVanishedUserDataInfo::kMaxPaths; ++i)
                paths.push_back(PathOf(m_ask[i].id));
            // Without anybody to ask, what the user wrote stays.
            LONG answer = CVanishedUserDataInfo::kAnswerKeep;
            if (m_params.callback) {
                SCmdCallbackInfo info(1, std::make_shared<CVanishedUserDataInfo>(m_ask.size(), std::move(paths)));
                info.code = CVanishedUserDataInfo::kNotify;
                info.hr = S_OK;
                // An abort leaves before the loop below, so no held item has been deleted by then.
                answer = m_params.callback->Notify(info);
            }
            // Remove only when told so; an answer that knows nothing of the question keeps.
            if (answer == CVanishedUserDataInfo::kAnswerRemove)
                remove = true;
            else if (answer == kScanAnswerAbort)
                return E_ABORT;
        }
        // Those asked about go when the user said so; the others were kept by the options.
        std::vector<ULONGLONG> kept;
        for (const SHeld& held : m_held) {
            const bool asked = std::any_of(m_ask.begin(), m_ask.end(), [&](const SHeld& a) { return a.id == held.id; });
            if (remove && asked) {
                // Held items can have different parents, so each is deleted and noted by itself.
                // If the third delete fails, the first two are already in the lists.
                const HRESULT hr = m_module->DeleteIS({held.id});
                if (FAILED(hr))
                    return hr;
                NoteDeleted(held.parentId, {held.id}, deleted);
            } else {
                kept.push_back(held.id);
            }
        }
        if (m_params.keptVanished)
            m_params.keptVanished->insert(m_params.keptVanished->end(), kept.begin(), kept.end());
        if (!kept.empty() && m_params.LogIfOn())
            m_params.LogIfOn()->LogEntry(RKLOG_LEVEL_INFO, std::to_wstring(kept.size()) +
                                                               L" items gone from the medium were kept for their notes "
                                                               L"or categories");
        // Emptied so that a further call would not ask about or count the same items again.
        m_held.clear();
        m_ask.clear();
        return S_OK;
    } catch (const CVQError& error) {
        return CVQErrorGlobal::Store(error);
    }
}

} // namespace VQScan
