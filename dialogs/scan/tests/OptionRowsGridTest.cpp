// The option rows of the description service shown in the property grid window, and a
// check box toggled there applied to the profile.

#include "dialogs/scan/optionrows/COptionRows.h"

#include "core/archive/VQPropSetHelpers.h"
#include "core/resources/VQResources.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "scan/services/CVQScanSvcDescRetrieverImpl.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/propgrid/PropGridFill.h"
#include "uifw/widgets/propgrid/CPropertyGridWnd.h"

#include <QTreeView>

#include <gtest/gtest.h>

using namespace QBUI;

// Builds the option rows for SS_DescRtrv over an empty profile, fills a property grid's model from
// them and changes one value through that model, as an edit in the cell would. The change reaches
// the profile when Apply runs on the rows, and the stored entry is then read back. Cells are
// located by the item a row's CreateGridItem returns, so this relies on repeated calls giving the
// same item.
TEST(OptionRowsGrid, TheDescriptionServicesRowsAreEditedInTheGrid)
{
    SetRCDllFolder(QB_DATA_DIR L"/rcdll");
    GetScanSvcPool().Register(std::make_shared<VQScan::CVQScanSvcDescRetrieverImpl>());
    auto profile = std::make_shared<VQScan::CProfile>();
    CPropItemArray rows;
    ASSERT_TRUE(COProps::CreatePagePropItems({L"", L"SS_DescRtrv", profile}, rows));

    QBUI::CPropertyGridWnd grid;
    grid.resize(420, 260);
    FillPropGrid(grid.Model(), rows);
    grid.show();
    // One top-level line, the category, holds all the option rows beneath it.
    ASSERT_EQ(grid.Tree()->model()->rowCount(), 1);
    EXPECT_EQ(grid.Tree()->model()->index(0, 0).data().toString(), "Descriptions");
    grid.Tree()->setCurrentIndex(grid.ValueIndexOf(rows[2]->CreateGridItem().get()).siblingAtColumn(0));
    qbtest::SaveScreenshot(&grid, "optionrows_descriptions");

    // Take notes: off, in its cell.
    grid.Tree()->model()->setData(grid.ValueIndexOf(rows[1]->CreateGridItem().get()), Qt::Unchecked, Qt::CheckStateRole);
    for (const CPropItemPtr& row : rows)
        row->Apply();
    VQScan::SServiceEntry entry;
    ASSERT_TRUE(profile->FindServiceEntry(L"SS_DescRtrv", entry));
    // Starts as the opposite of the expected value, so a read that left it untouched would fail.
    bool takeNotes = true;
    EXPECT_TRUE(GetPropBool(entry.options, 4, takeNotes));
    EXPECT_FALSE(takeNotes);
    SetRCDllFolder(L"");
}
