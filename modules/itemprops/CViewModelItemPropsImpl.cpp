/*
 * Keeps the property rows in step with the item selected in the application's item-view model. A
 * new selection, or the deletion of the shown item, leads through FollowSelection and SetCurrentIS
 * to Rebuild, which loads the item, adds the general rows, then the driver rows, and signals the
 * rebuild. A change of the shown item only raises the changed signal and keeps the rows. The
 * item-view model is held weakly, and an expired one counts as no selection.
 */
#include "modules/itemprops/CViewModelItemPropsImpl.h"

#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQISLoadHelpers.h"
#include "core/errors/VQError.h"
#include "modules/itemprops/CPropItemISAliasImpl.h"
#include "modules/itemprops/CPropItemISCtgImpl.h"
#include "modules/itemprops/CPropItemISDescriptionImpl.h"
#include "uifw/routing/VQHandlerGuard.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace QBUI::ItemPropsView {

namespace {

// The order here is the order of the rows.
const wchar_t* const kGeneralAttrs[] = {L"SDAAls", L"SDADesc", L"SDAScanDate", L"SDACtg", L"SDARPart"};
constexpr const wchar_t* kChecksumAttr = L"SDACRC";

const std::pair<const wchar_t*, UINT> kDriverCategories[] = {
    {L"DrvFSGenericFile", 5552}, {L"DrvFSDirectory", 5552}, {L"DrvMp3", 5553}, {L"DrvWLnk", 5554},
    {L"DrvCDATrack", 5553},      {L"7ZE", 5552},            {L"7ZF", 5552},    {L"DrvImg", 5555},
    {L"DrvDSVid", 5556},         {L"CHME", 5552},           {L"CHMF", 5552},
};

// A descriptor with this flag is not shown.
constexpr std::uint32_t kAttrHidden = 0x1;

} // namespace

// An empty loader is replaced by LoadISByRef, so that Rebuild can call m_loader unchecked.
CViewModelItemPropsImpl::CViewModelItemPropsImpl(const std::shared_ptr<CVQAppModelISViewImpl>& isViewModel,
                                                 CISLoader loader)
    : m_isViewModel(isViewModel), m_loader(loader ? std::move(loader) : CISLoader(&LoadISByRef))
{
    ConnectISViewModel();
    // Has to precede OnSelectionChanged, which may build rows at once; without the factories the
    // alias would get a generic read-only row.
    RegisterRowFactories();
    // A view made after the lists published their selection shows it at once.
    OnSelectionChanged();
}

// A boost connection does not disconnect when it is destroyed, and the slots capture this, so each
// one is cut explicitly.
CViewModelItemPropsImpl::~CViewModelItemPropsImpl()
{
    // The last made goes first; no handler runs on a model being destroyed.
    for (auto it = m_connections.rbegin(); it != m_connections.rend(); ++it)
        it->disconnect();
}

void CViewModelItemPropsImpl::SetCurrentIS(const SISKey& key)
{
    if (key == m_current)
        return;
    // Stored before Rebuild, which reads the key from m_current; it stays stored when the load
    // fails.
    m_current = key;
    Rebuild();
}

UINT CViewModelItemPropsImpl::GetDriverCategory(const std::wstring& driverName)
{
    // The comparison is case-sensitive: "DrvMp3" gives 5553, "drvmp3" falls through to 5557.
    for (const auto& [name, category] : kDriverCategories) {
        if (driverName == name)
            return category;
    }
    return kCategoryOther;
}

void CViewModelItemPropsImpl::ConnectISViewModel()
{
    const std::shared_ptr<CVQAppModelISViewImpl> model = m_isViewModel.lock();
    VQVerifyNotNull(model.get());
    m_connections[0] = model->ConnectSelectionChanged([this] { OnSelectionChanged(); });
    m_connections[1] = model->ConnectISChanged([this](const CVQMVCMsgISChangedImpl& message) {
        if (m_current.IsNull())
            return;
        const SISChangeRecords& records = message.GetISRefs();
        // However many records name the shown item, the signal is raised once per message.
        if (std::any_of(records.begin(), records.end(), [this](const SISChangeRecord& r) { return r.key == m_current; }))
            m_changed();
    });
    m_connections[2] = model->ConnectCurrentISColChanged([this] {
        RunHandlerGuarded(L"CViewModelItemPropsImpl::ConnectISViewModel", [&] {
            m_currentColChanged();
        });
    });
    m_connections[3] = model->ConnectISDeleted([this](const CVQMVCMsgISDeletedImpl& message) {
        if (m_current.IsNull())
            return;
        const SISKeyArray& keys = message.GetISRefs();
        if (std::find(keys.begin(), keys.end(), m_current) != keys.end())
            OnSelectionChanged();
    });
}

void CViewModelItemPropsImpl::RegisterRowFactories()
{
    m_factories[L"SDAAls"] = [](UINT id, const CVQISPtr& item, UINT category) {
        return std::make_shared<CPropItemISAliasImpl>(id, item, category);
    };
    m_factories[L"SDADesc"] = [](UINT id, const CVQISPtr& item, UINT category) {
        return std::make_shared<CPropItemISDescriptionImpl>(id, item, category);
    };
    m_factories[L"SDACtg"] = [](UINT id, const CVQISPtr& item, UINT category) {
        return std::make_shared<CPropItemISCtgImpl>(id, item, category);
    };
}

void CViewModelItemPropsImpl::OnSelectionChanged()
{
    // The rows stay as a failure left them; the failure is logged.
    RunHandlerGuarded(L"CViewModelItemPropsImpl::OnSelectionChanged", [this] { FollowSelection(); });
}

void CViewModelItemPropsImpl::FollowSelection()
{
    SISKey focused;
    if (const std::shared_ptr<CVQAppModelISViewImpl> model = m_isViewModel.lock()) {
        // A separate key, so that nothing GetSelection may leave in it on a false result is taken
        // over.
        SISKey selected;
        if (model->GetSelection(&selected, nullptr))
            focused = selected;
    }
    SetCurrentIS(focused);
}

void CViewModelItemPropsImpl::Rebuild()
{
    // Cleared before the load, so that a failure cannot leave the former item's rows beside the
    // new key.
    m_rows.clear();
    if (!m_current.IsNull()) {
        CVQISPtr item;
        const HRESULT hr = m_loader(m_current, item);
        if (FAILED(hr) || !item)
            throw CVQError(FAILED(hr) ? hr : E_FAIL, CVQErrorGlobal::Snapshot().GetDescription());
        AddGeneralRows(item);
        AddDriverRows(item);
    }
    // Raised last, so that slots see the complete list, and also for a null key, so that the view
    // can empty itself.
    m_rowsRebuilt();
}

void CViewModelItemPropsImpl::AddGeneralRows(const CVQISPtr& item)
{
    for (const wchar_t* name : kGeneralAttrs)
        AddRow(item, name, kCategoryGeneral);
    // The checksum a scan profile computed is shown where there is one (files scanned with
    // the checksum service); items without keep the rows above alone.
    CVQISAttributePtr checksum;
    if (item->GetAttribute(kChecksumAttr, checksum) && checksum && !checksum->IsNull())
        AddRow(item, kChecksumAttr, kCategoryGeneral);
}

void CViewModelItemPropsImpl::AddDriverRows(const CVQISPtr& item)
{
    for (const CVQISPDPtr& driver : item->GetISPDs()) {
        if (!driver)
            continue;
        const UINT category = GetDriverCategory(driver->GetName());
        for (const SProvAttrInfo& info : driver->GetAttrInfoList()) {
            // Only bit 0 counts: flags 0x3 hide the attribute, 0x2 do not.
            if ((info.flags & kAttrHidden) == 0)
                AddRow(item, info.name, category);
        }
    }
}

void CViewModelItemPropsImpl::AddRow(const CVQISPtr& item, const std::wstring& attrName, UINT categoryId)
{
    // The counter is not reset by a rebuild, so an id from a former item matches no present row.
    // If the first item uses 1 to 7, the next item's alias row gets 8.
    const UINT id = m_nextGridId++;
    CPropItemPtr row;
    const auto factory = m_factories.find(attrName);
    // The lookup goes by name alone, so a driver attribute with one of these names gets the
    // special row too, without the registry check of CreateAttrRow.
    if (factory != m_factories.end())
        row = factory->second(id, item, categoryId);
    else
        row = CreateAttrRow(id, item, attrName, categoryId);
    // An attribute without a row leaves a gap in the ids.
    if (row)
        m_rows.push_back(std::move(row));
}

} // namespace QBUI::ItemPropsView
