/*
 * Shows the switchable core objects as check boxes and writes their states back. Fill pairs each
 * object's internal name with its grid item in m_rows, and OnApply walks the same rows, so only
 * objects that Fill has collected are written. Both sides look entries up by the internal name;
 * the display name serves as caption only.
 */
#include "dialogs/scan/pages/CVQPropPageScanProfileServices.h"

#include "core/archive/VQPropSetHelpers.h"
#include "core/errors/VQError.h"
#include "model/coreobjects/CCoreObjectsCol.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/propgrid/CPropertyGridWnd.h"
#include "uifw/widgets/propgrid/VQPropGridPages.h"

#include <QVBoxLayout>

namespace QBUI {

namespace {

constexpr UINT kIdsDriversCategory = 10401;
constexpr UINT kIdsScanServicesCategory = 10402;

} // namespace

CVQPropPageScanProfileServices::CVQPropPageScanProfileServices(std::shared_ptr<VQScan::CProfile> profile,
                                                               CVQPropPageScanProfileContextPtr context)
    : CVQPropPageScanProfileBase(kTemplateId, std::move(profile), std::move(context))
{
    auto* placeholder = new QWidget(this);
    QBUI::SetWidgetId(placeholder, QBUI::kPropGridPlaceholderId);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(placeholder);
}

void CVQPropPageScanProfileServices::OnInitPage()
{
    // If the grid cannot be made, Fill is not reached and m_rows stays empty, so a later OnApply
    // writes nothing and still lets the sheet close.
    try {
        m_grid = CreatePropertyGridOverPlaceholder();
        Fill();
    } catch (const CVQError&) {
        // The page shows what it has.
    }
}

void CVQPropPageScanProfileServices::Fill()
{
    // Another page can ask for a reload before this one was ever shown. There is no grid then, and
    // OnInitPage reads the current profile when its turn comes.
    if (!m_grid)
        return;
    VQScan::CProfile& profile = *GetProfile();
    m_rows.clear();
    const CCoreObjectsCol objects(CCoreObjectsCol::kSwitchable);
    for (std::size_t i = 0; i < objects.GetCount(); ++i) {
        CVQCoreObjectPtr object;
        SServiceRow row;
        objects.GetAt(i, object, row.kind);
        row.name = object->GetName();
        bool enabled = true;
        // A failed lookup costs only the stored state: the box is ticked, as for an object without
        // an entry, and the row is still added.
        try {
            profile.SelectSpace({});
            VQScan::SServiceEntry entry;
            if (profile.FindServiceEntry(row.name, entry))
                enabled = entry.enabled;
        } catch (const CVQError&) {
            enabled = true;
        }
        row.item = CPropGridItem::MakeCheck(enabled);
        row.item->SetID(m_nextId++);
        std::wstring text;
        if (GetPropString(object->GetProps(), kCOPropDisplayName, text))
            row.item->SetCaption(text);
        else
            row.item->SetCaption(row.name);
        // Cleared because it may still hold the display name, which would otherwise stand in as
        // the description of an object that has none.
        text.clear();
        GetPropString(object->GetProps(), kCOPropDescription, text);
        row.item->SetDescription(text);
        m_rows.push_back(std::move(row));
    }

    CPropGridModel& model = m_grid->Model();
    CPropertyGridUpdateGuard update(model);
    for (const SServiceRow& row : m_rows)
        model.AddItem(row.kind == CCoreObjectsCol::kDriver ? kIdsDriversCategory : kIdsScanServicesCategory, row.item);
    // Without rows there may be no category, and front() on an empty container is undefined.
    if (!model.GetCategories().empty())
        model.SetSelected(model.GetCategories().front().items.front());
}

bool CVQPropPageScanProfileServices::OnApply()
{
    VQScan::CProfile& profile = *GetProfile();
    for (const SServiceRow& row : m_rows) {
        // Caught row by row, so an object that fails does not keep the ones after it from being
        // written.
        try {
            profile.SelectSpace({});
            VQScan::SServiceEntry entry;
            // An entry that exists keeps its version and options, and only its enabled state
            // changes. A new one is built from the core object, and a row whose object can no
            // longer be found is skipped.
            if (!profile.FindServiceEntry(row.name, entry)) {
                CVQCoreObjectPtr object;
                if (!FindCoreObjectByName(row.name, &object) || !object)
                    continue;
                entry.name = object->GetName();
                entry.version = object->GetVersion();
                entry.options = object->GetDefaultProps(); // copied by AddServiceEntry
            }
            entry.enabled = row.item->GetCheck();
            profile.AddServiceEntry({}, entry);
        } catch (const CVQError&) {
            // The next row.
        }
    }
    return true;
}

} // namespace QBUI
