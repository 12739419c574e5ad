/*
 * Runs a configuration page made of option rows in a property grid. A derived class supplies the
 * rows through BuildRows; OnInitPage builds them, creates the grid and has FillGrid ask each row
 * for its item, and OnApply later hands control back to the same row objects. The rows in m_rows
 * therefore link display and storage, and must be built before the grid is filled.
 */
#include "dialogs/scan/pages/CVQPropPageCOConfigUIDefaultImpl.h"

#include "core/errors/VQError.h"
#include "dialogs/scan/optionrows/COptionRows.h"
#include "model/coreobjects/CVQCoreObjectsPoolISPreviewCrtImpl.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/dialogs/CRKPropertySheet.h"
#include "uifw/widgets/propgrid/CPropertyGridWnd.h"
#include "uifw/widgets/propgrid/VQPropGridPages.h"

#include <QVBoxLayout>

namespace QBUI {

CVQPropPageCOConfigUIDefaultImpl::CVQPropPageCOConfigUIDefaultImpl(const std::wstring& displayName,
                                                                   std::shared_ptr<VQScan::CProfile> profile,
                                                                   CVQPropPageScanProfileContextPtr context)
    : CVQCOConfigUIBaseImpl(kTemplateId, displayName, std::move(profile), std::move(context))
{
    auto* placeholder = new QWidget(this);
    QBUI::SetWidgetId(placeholder, QBUI::kPropGridPlaceholderId);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(placeholder);
}

void CVQPropPageCOConfigUIDefaultImpl::OnInitPage()
{
    BuildRows({}, m_rows);
    try {
        m_grid = CreatePropertyGridOverPlaceholder();
    } catch (const CVQError&) {
        if (CRKPropertySheet* sheet = GetSheet())
            sheet->reject(); // the sheet ends as cancelled
        // m_grid stays null on this path, which also turns later RebuildRows calls into no-ops.
        return;
    }
    FillGrid();
}

void CVQPropPageCOConfigUIDefaultImpl::RebuildRows()
{
    // Before the first showing there is nothing to refresh; OnInitPage will build the rows itself.
    if (!m_grid)
        return;
    BuildRows({}, m_rows);
    FillGrid();
}

void CVQPropPageCOConfigUIDefaultImpl::FillGrid()
{
    CPropGridModel& model = m_grid->Model();
    // The guard lives until the function returns, so setting the selection falls under it as well
    // as adding the items.
    CPropertyGridUpdateGuard update(model);
    for (const CPropItemPtr& row : m_rows) {
        // The try block sits inside the loop so that one row that throws does not keep the
        // following rows out of the grid.
        try {
            model.AddItem(row->GetCategoryID(), row->CreateGridItem());
        } catch (const std::exception&) {
            // The row is left out of the grid (and applies nothing).
        }
    }
    // Relies on a category having at least one item; with no categories at all, nothing is
    // selected.
    if (!model.GetCategories().empty())
        model.SetSelected(model.GetCategories().front().items.front());
}

bool CVQPropPageCOConfigUIDefaultImpl::OnApply()
{
    for (const CPropItemPtr& row : m_rows)
        row->Apply();
    // This page never refuses, so it never holds the sheet open.
    return true;
}

CVQPropPageCOConfigUIDefaultCOImpl::CVQPropPageCOConfigUIDefaultCOImpl(const std::wstring& displayName,
                                                                       std::wstring objectName,
                                                                       std::shared_ptr<VQScan::CProfile> profile,
                                                                       CVQPropPageScanProfileContextPtr context)
    : CVQPropPageCOConfigUIDefaultImpl(displayName, std::move(profile), std::move(context)),
      m_objectName(std::move(objectName))
{
}

void CVQPropPageCOConfigUIDefaultCOImpl::BuildRows(const std::wstring& spaceName, CPropItemArray& rows)
{
    COProps::CreatePagePropItems({spaceName, m_objectName, GetProfile()}, rows); // false: keeps what was made
}

void CVQPropPageCOConfigUIISPreviewImpl::BuildRows(const std::wstring& spaceName, CPropItemArray& rows)
{
    rows.clear();
    const VQISPreview::CVQCoreObjectsPoolISPreviewCrtImpl& creators = GetISPreviewCrtPool();
    for (std::size_t i = 0; i < creators.GetCount(); ++i) {
        // Each creator fills an array of its own, which is appended only on success, so a failing
        // creator leaves no partial group. With creators A, B and C and a failure at B, the page
        // shows the rows of A, and C is not tried.
        CPropItemArray creatorRows;
        if (!COProps::CreatePagePropItems({spaceName, creators.GetAt(i)->GetName(), GetProfile()}, creatorRows))
            return; // the creators before it stay
        rows.insert(rows.end(), creatorRows.begin(), creatorRows.end());
    }
}

} // namespace QBUI
