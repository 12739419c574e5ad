// The pages of the scan-profile editor sheet over registered core objects: titles, the
// reload that follows a replaced list, name checks, the services' check boxes and the
// option-row pages, each writing into the profile only on apply.

#include "dialogs/scan/pages/CScanProfileSheet.h"
#include "dialogs/scan/pages/CVQPropPageCOConfigUIDefaultImpl.h"
#include "dialogs/scan/pages/CVQPropPageScanProfileCommon.h"
#include "dialogs/scan/pages/CVQPropPageScanProfileServices.h"
#include "dialogs/scan/profiles/CVQDlgManageScanProfiles.h"

#include "app/shell/themes/CAppThemeInfoOffice2007.h"
#include "core/archive/VQPropSetHelpers.h"
#include "core/resources/VQResources.h"
#include "model/coreobjects/CCoreObjectsCol.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "scan/previews/CISPreviewCreatorGenImageImpl.h"
#include "scan/previews/CISPreviewCreatorGenPlainTextImpl.h"
#include "scan/services/CVQScanSvcCRCImpl.h"
#include "scan/services/CVQScanSvcDescRetrieverImpl.h"
#include "scan/services/CVQScanSvcPreviewRetrieverImpl.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/propgrid/CPropertyGridWnd.h"

#include <QLineEdit>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace QBUI;

// Drives the scan-profile property sheet through its real pages and grids and reads the results
// back from the profile. The suite fills the global object pools once, and each test starts from a
// fresh profile named Discs. Sheet builds the editor over that profile and has to run before Show,
// which activates a page of it and returns the page by type. Tests then edit a field or commit a
// grid value, apply or confirm, and compare the profile. Message boxes are answered by a hook that
// keeps their texts in boxes.
class ScanProfilePages : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        // A function-local static runs its initialiser once per process, so repeating the suite
        // does not register the same objects again in pools that nothing here empties.
        static const bool registered = [] {
            // The order of registration is part of the tests: they read this object as pool entry
            // 0 and the checksum service as entry 1, and page 2 of the sheet must carry the
            // display name of entry 0.
            GetScanSvcPool().Register(std::make_shared<VQScan::CVQScanSvcDescRetrieverImpl>());
            GetScanSvcPool().Register(std::make_shared<VQScan::CVQScanSvcCRCImpl>());
            GetScanSvcPool().Register(std::make_shared<VQScan::CVQScanSvcPreviewRetrieverImpl>());
            // The image creator first: the preview page follows the pool, not the row tables.
            GetISPreviewCrtPool().Register(std::make_shared<VQISPreview::CISPreviewCreatorGenImageImpl>());
            GetISPreviewCrtPool().Register(std::make_shared<VQISPreview::CISPreviewCreatorGenPlainTextImpl>());
            return true;
        }();
        (void)registered;
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    void SetUp() override
    {
        profile->SetName(L"Discs");
        // SetName counts as a change, so the flag is cleared after it; from here on IsModified
        // answers for what the pages wrote.
        profile->ClearModified();
        // The text is stored before the button is clicked, so a test can compare which warnings
        // came up and in what order.
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            boxes.push_back(box.text().toStdWString());
            QBUI::ClickTaskDialogButton(box, QBUI::kIdOk);
        });
    }
    // The hook captures this; left in place, a box opened by a later test would call into a
    // destroyed fixture.
    void TearDown() override { QBUI::CTaskDialog::SetAutoAnswerHook({}); }

    // The sheet shown on its first page, its grids styled by the theme given.
    CScanProfileSheet& Sheet(ScanProfileThemeFn theme = {})
    {
        // A second call destroys the earlier sheet, so pointers into that sheet must not be used
        // after it.
        sheet = std::make_unique<CScanProfileSheet>();
        CVQDlgManageScanProfiles::AddEditorPages(*sheet, profile, {}, std::move(theme));
        sheet->Create();
        sheet->resize(720, 420);
        sheet->show();
        // Lets the events posted by create, resize and show run, so a test finds the first page
        // laid out and not half built.
        qbtest::PumpEvents();
        return *sheet;
    }

    // A refused activation is reported but does not end the test. A page of another type comes
    // back as null from the cast, which is why callers that use the result assert it first.
    template <typename Page>
    Page* Show(int index)
    {
        EXPECT_TRUE(sheet->SetActivePage(index));
        qbtest::PumpEvents();
        return dynamic_cast<Page*>(sheet->GetPage(index));
    }

    static std::vector<std::wstring> Categories(CPropGridModel& model)
    {
        std::vector<std::wstring> captions;
        for (const CPropGridModel::SCategory& category : model.GetCategories())
            captions.push_back(category.caption);
        return captions;
    }

    std::shared_ptr<VQScan::CProfile> profile = std::make_shared<VQScan::CProfile>();
    std::unique_ptr<CScanProfileSheet> sheet;
    std::vector<std::wstring> boxes;
};

TEST_F(ScanProfilePages, TheSheetHasTheCommonPagesThenOneConfigurationPagePerObject)
{
    // Three services are registered but only two configuration pages follow the common ones: page
    // 2 is titled after pool entry 0 and page 3 is the preview page. The count is asserted because
    // the lines below index the pages directly.
    CScanProfileSheet& shown = Sheet();
    ASSERT_EQ(shown.GetPageCount(), 4);
    EXPECT_NE(dynamic_cast<CVQPropPageScanProfileCommon*>(shown.GetPage(0)), nullptr);
    EXPECT_NE(dynamic_cast<CVQPropPageScanProfileServices*>(shown.GetPage(1)), nullptr);
    EXPECT_NE(dynamic_cast<CVQPropPageCOConfigUIDefaultCOImpl*>(shown.GetPage(2)), nullptr);
    EXPECT_NE(dynamic_cast<CVQPropPageCOConfigUIISPreviewImpl*>(shown.GetPage(3)), nullptr);
    EXPECT_EQ(shown.windowTitle(), "Scan Profile");
    std::wstring descriptions;
    ASSERT_TRUE(GetPropString(GetScanSvcPool().GetAt(0)->GetProps(), kCOPropDisplayName, descriptions));
    EXPECT_EQ(shown.GetPage(2)->GetTitle().toStdWString(), L"Options::" + descriptions);
    QTreeWidget* tree = shown.GetNavigator();
    // The double colon in a title makes a tree level: "Options::" and the display name become a
    // node "Options" with the name as its child. The two configuration pages share that node, so
    // four pages give three top nodes.
    ASSERT_EQ(tree->topLevelItemCount(), 3); // General, Scan Services, Options
    EXPECT_EQ(tree->topLevelItem(2)->text(0), "Options");
    EXPECT_EQ(tree->topLevelItem(2)->child(0)->text(0).toStdWString(), descriptions);
    qbtest::SaveScreenshot(&shown, "scan_profile_page_common");
    Show<CVQPropPageScanProfileServices>(1);
    qbtest::SaveScreenshot(&shown, "scan_profile_page_services");
    Show<CVQPropPageCOConfigUIDefaultCOImpl>(2);
    qbtest::SaveScreenshot(&shown, "scan_profile_page_default");
    Show<CVQPropPageCOConfigUIISPreviewImpl>(3);
    qbtest::SaveScreenshot(&shown, "scan_profile_page_preview");
}

TEST_F(ScanProfilePages, AConfigurationPageWithoutADisplayNameIsTitledWithThePrefixAlone)
{
    auto context = std::make_shared<CVQPropPageScanProfileContext>();
    struct Case {
        const wchar_t* displayName;
        const char* title;
    } cases[] = {{L"", "Options::"}, {L"Checksums", "Options::Checksums"}};
    // The pages are built on their own, without a sheet, because the title depends on the first
    // constructor argument. An empty name still leaves the separator at the end.
    for (const Case& c : cases) {
        CVQPropPageCOConfigUIDefaultCOImpl page(c.displayName, L"SS_CRC", profile, context);
        EXPECT_EQ(page.GetTitle(), c.title);
    }
}

// Another page replaced the lists: the services page that was shown shows them, one never
// shown stays without a grid, and the pages that show nothing of the lists keep their fields.
TEST_F(ScanProfilePages, AReloadRefreshesTheShownPagesOnly)
{
    CScanProfileSheet& shown = Sheet();
    auto* common = dynamic_cast<CVQPropPageScanProfileCommon*>(shown.GetPage(0));
    auto* services = Show<CVQPropPageScanProfileServices>(1);
    ASSERT_NE(services, nullptr);
    // Takes the context of the shown page, so the reload is announced to this page as well. It is
    // added but never activated, and that is the state under test.
    auto unshown = new CVQPropPageScanProfileServices(profile, services->GetContext());
    shown.AddPage(unshown);
    auto* name = qobject_cast<QLineEdit*>(QBUI::FindWidgetById(common, CVQPropPageScanProfileCommon::kIdName));
    // Typed but not applied, so the text is in the field alone; refilling the field from the
    // profile would lose it.
    name->setText("typed");

    // The old row is kept so that its id can be compared with that of the row found after the
    // reload.
    const CPropGridItemPtr before = services->GetGrid()->Model().GetCategories().back().items.front();
    EXPECT_TRUE(before->GetCheck());
    VQScan::CProfile replaced;
    // The empty space name addresses the default list, and the third member is the enabled flag.
    // The first row starts ticked because the profile has no entry for it, and this entry has to
    // turn it off.
    replaced.AddServiceEntry({}, {L"SS_DescRtrv", 0x0100, false, nullptr});
    profile->CopyFrom(replaced);
    // The page passed is the one left out of the reload, in the role of the page that replaced the
    // lists itself.
    services->GetContext()->ReloadPagesExcept(common);

    const CPropGridItemPtr after = services->GetGrid()->Model().GetCategories().back().items.front();
    // A new id shows that the rows were built again and not merely altered in place.
    EXPECT_NE(after->GetID(), before->GetID());
    EXPECT_FALSE(after->GetCheck());
    EXPECT_EQ(unshown->GetGrid(), nullptr);
    EXPECT_EQ(name->text(), "typed");
}

// The sheet is confirmed from the services page, so a refusal must also bring the first page back.
// Leaving the first page with a bad name is allowed, since the check waits for accept. An empty
// name has its own warning, 7147; blanks alone, device names in either case and a name with a bar
// get 7148.
TEST_F(ScanProfilePages, TheNameIsCheckedWhenTheSheetIsConfirmed)
{
    struct Case {
        const char* name;
        UINT warning; // 0: accepted
    } cases[] = {{"", 7147}, {"   ", 7148}, {"CON", 7148}, {"aux", 7148}, {"a|b", 7148}, {"Discs 2 ", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the recorded boxes, the name and the flag are put back
        // before each of them.
        boxes.clear();
        profile->SetName(L"Discs");
        profile->ClearModified();
        CScanProfileSheet& shown = Sheet();
        auto* name = qobject_cast<QLineEdit*>(QBUI::FindWidgetById(shown.GetPage(0), CVQPropPageScanProfileCommon::kIdName));
        name->setText(c.name);
        Show<CVQPropPageScanProfileServices>(1);
        shown.accept();
        if (c.warning) {
            EXPECT_EQ(boxes, std::vector<std::wstring>{LoadResStringOrThrow(c.warning)});
            EXPECT_TRUE(shown.isVisible());
            EXPECT_EQ(shown.GetActiveIndex(), 0);
            EXPECT_EQ(profile->GetName(), L"Discs");
            EXPECT_FALSE(profile->IsModified());
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(shown.result(), QDialog::Accepted);
            // The trailing blank survives: an accepted name is stored as it was typed.
            EXPECT_EQ(profile->GetName(), L"Discs 2 ");
        }
    }
}

// Every listed object gets an entry in the default list, ticked unless the user cleared it,
// with its default options; the per-space lists stay as they were.
TEST_F(ScanProfilePages, ServicesAreWrittenIntoTheDefaultListOnly)
{
    // A disabled entry in the list of a named space, there before the page opens; at the end it
    // must still be the single entry of that list and still be off.
    profile->AddServiceEntry(L"ISPDSpace7Z", {L"SS_CRC", 0x0100, false, nullptr});
    profile->ClearModified();
    CScanProfileSheet& shown = Sheet();
    auto* services = Show<CVQPropPageScanProfileServices>(1);
    ASSERT_NE(services, nullptr);
    CPropGridModel& model = services->GetGrid()->Model();
    EXPECT_EQ(Categories(model), std::vector<std::wstring>{L"Scan services"});
    std::map<std::wstring, CPropGridItemPtr> items;
    for (const CPropGridItemPtr& item : model.GetCategories()[0].items) {
        EXPECT_TRUE(item->GetCheck()) << item->GetCaption(); // no entry: on
        items[item->GetCaption()] = item;
    }
    const CCoreObjectsCol switchable(CCoreObjectsCol::kSwitchable);
    // The map is keyed by caption, so two objects with the same caption would also show up here,
    // as a size that is too small.
    ASSERT_EQ(items.size(), switchable.GetCount());
    std::wstring checksums;
    // Rows are found by caption, so the display name of pool entry 1 leads to the row of the
    // checksum service.
    ASSERT_TRUE(GetPropString(GetScanSvcPool().GetAt(1)->GetProps(), kCOPropDisplayName, checksums));
    ASSERT_TRUE(items.count(checksums));
    services->GetGrid()->CommitValue(*items[checksums], false);
    shown.accept();
    ASSERT_EQ(shown.result(), QDialog::Accepted);

    EXPECT_TRUE(profile->IsModified());
    // Counting and indexing entries work on the selected space, so the default list is selected by
    // its empty name first, and the named one further down.
    profile->SelectSpace({});
    ASSERT_EQ(profile->GetServiceCount(), switchable.GetCount());
    for (std::size_t i = 0; i < profile->GetServiceCount(); ++i) {
        const VQScan::SServiceEntry& entry = profile->GetServiceAt(i);
        // Holds in both directions: for SS_CRC both sides are false, for every other entry both
        // are true.
        EXPECT_EQ(entry.enabled, entry.name != L"SS_CRC") << entry.name;
        CVQCoreObjectPtr object;
        ASSERT_TRUE(FindCoreObjectByName(entry.name, &object));
        EXPECT_EQ(entry.version, object->GetVersion());
        ASSERT_TRUE(entry.options);
    }
    profile->SelectSpace(L"ISPDSpace7Z");
    ASSERT_EQ(profile->GetServiceCount(), 1u);
    EXPECT_FALSE(profile->GetServiceAt(0).enabled);
}

TEST_F(ScanProfilePages, AnOptionPageWritesOnlyWhatChanged)
{
    CScanProfileSheet& shown = Sheet();
    auto* page = Show<CVQPropPageCOConfigUIDefaultCOImpl>(2);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->GetRows().empty());
    // Called on the page directly, so that the sheet stays open for the second half. Applying an
    // untouched page must leave no entry and no modified flag.
    EXPECT_TRUE(page->OnApply());
    EXPECT_FALSE(profile->IsModified());
    VQScan::SServiceEntry entry;
    EXPECT_FALSE(profile->FindServiceEntry(L"SS_DescRtrv", entry));

    CPropGridItemPtr item = page->GetRows()[1]->CreateGridItem();
    ASSERT_EQ(item->GetKind(), EPropGridItemKind::Check);
    // The opposite of the present tick is a real change whatever the default of this option is;
    // committing the same value would prove nothing.
    const bool changed = !item->GetCheck();
    page->GetGrid()->CommitValue(*item, changed);
    shown.accept();
    EXPECT_TRUE(profile->IsModified());
    ASSERT_TRUE(profile->FindServiceEntry(L"SS_DescRtrv", entry));
    // The entry written belongs to the object of this page; the checksum service must not get one
    // along with it.
    EXPECT_FALSE(profile->FindServiceEntry(L"SS_CRC", entry));
}

// Each page's grid takes the look of the theme current when the page is first shown; without
// a theme the grid keeps the system look.
TEST_F(ScanProfilePages, TheGridsTakeTheCurrentTheme)
{
    CAppThemeInfoBase plain;
    CAppThemeInfoOffice2007 office(SAppSkin{L"/usr/share/quillbrook/styles/Office2007.qbskin", L"NormalBlue.ini"});
    CAppThemeInfoBase* current = &plain;
    // The function reads current by reference, so assigning another theme before page 2 is shown
    // reaches the sheet. A captured copy would go on answering the plain theme.
    Sheet([&current] { return current; });
    auto* services = Show<CVQPropPageScanProfileServices>(1);
    ASSERT_NE(services, nullptr);
    current = &office;
    auto* options = Show<CVQPropPageCOConfigUIDefaultCOImpl>(2);
    ASSERT_NE(options, nullptr);
    // What each theme makes of a bare widget.
    QWidget plainGrid, officeGrid;
    plain.ApplyToPropertyGrid(plainGrid);
    office.ApplyToPropertyGrid(officeGrid);
    // If both themes left the same look, the two comparisons below would pass without telling them
    // apart, so the test stops here in that case.
    ASSERT_NE(plainGrid.property(kThemeLookProperty), officeGrid.property(kThemeLookProperty));
    EXPECT_EQ(services->GetGrid()->property(kThemeLookProperty), plainGrid.property(kThemeLookProperty));
    EXPECT_EQ(options->GetGrid()->property(kThemeLookProperty), officeGrid.property(kThemeLookProperty));
    EXPECT_EQ(options->GetGrid()->styleSheet(), officeGrid.styleSheet());

    // Builds a new sheet without a theme function, which also drops the sheet whose function
    // refers to the local variable above.
    Sheet();
    auto* unthemed = Show<CVQPropPageScanProfileServices>(1);
    ASSERT_NE(unthemed, nullptr);
    // Qt answers an invalid variant for a property that was never set, so this shows that no theme
    // has touched the grid.
    EXPECT_FALSE(unthemed->GetGrid()->property(kThemeLookProperty).isValid());
}

// The creators' groups stand in the order the creators were registered; a changed thumbnail
// width writes both size options of the image creator and nothing of the other creators.
TEST_F(ScanProfilePages, ThePreviewPageShowsEveryCreatorInPoolOrder)
{
    CScanProfileSheet& shown = Sheet();
    auto* page = Show<CVQPropPageCOConfigUIISPreviewImpl>(3);
    ASSERT_NE(page, nullptr);
    CPropGridModel& model = page->GetGrid()->Model();
    ASSERT_EQ(model.GetCategories().size(), 2u);
    // The larger id comes first, so the groups are not sorted by id; they follow the pool, where
    // the image creator was registered before the plain-text one.
    EXPECT_EQ(model.GetCategories()[0].id, 10430u);
    EXPECT_EQ(model.GetCategories()[1].id, 10428u);

    EXPECT_TRUE(page->OnApply());
    EXPECT_FALSE(profile->IsModified());

    CPropGridItemPtr size = model.GetCategories()[0].items.front();
    ASSERT_EQ(size->GetKind(), EPropGridItemKind::Size);
    // The width alone is changed and the height is handed back as it was. Both are still stored:
    // option 1 becomes 200 and option 2 holds the unchanged 96.
    page->GetGrid()->CommitValue(*size, SPropGridSize{200, size->GetSize().cy});
    shown.accept();
    VQScan::SServiceEntry entry;
    ASSERT_TRUE(profile->FindServiceEntry(L"ISPreviewCrtImg", entry));
    LONG width = 0;
    LONG height = 0;
    EXPECT_TRUE(entry.options->GetValueInt(1, width));
    EXPECT_TRUE(entry.options->GetValueInt(2, height));
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 96);
    EXPECT_FALSE(profile->FindServiceEntry(L"ISPreviewCrtPT", entry));
}

} // namespace
