// The new-profile wizard on its sheet over registered core objects: the pages Next and Back
// show at each level, what each page leaves in the wizard's profile, and Finish from the
// editor's first page handing the lists to the edited profile.

#include "dialogs/scan/pages/CScanProfileSheet.h"
#include "dialogs/scan/pages/CVQPropPageScanProfileCommon.h"
#include "dialogs/scan/pages/CVQPropPageScanProfileServices.h"
#include "dialogs/scan/profiles/CVQDlgManageScanProfiles.h"
#include "dialogs/scan/wizard/CVQPropPageScanProfWizPages.h"

#include "core/archive/CVQPropSetImpl.h"
#include "core/archive/VQPropSetHelpers.h"
#include "core/storage/CVQStorageFSImpl.h"
#include "fulltext/readers/CDocReaderFactoryIFilterImpl.h"
#include "model/coreobjects/CCoreObjectsCol.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "testsupport/ScopedTempDir.h"
#include "dialogs/scan/tests/WizardTestObjects.h"
#include "testsupport/scan/ProfileTestObjects.h"
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/dialogs/CRKPropertySheet.h"
#include "uifw/widgets/markup/CMarkupPane.h"
#include "uifw/widgets/propgrid/CPropertyGridWnd.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QWizard>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace QBUI;

// Walks the new-profile wizard in a real QWizard. Start builds the sheet over the fixture's
// profile, tests answer a page through its controls, and Next and Back move between pages. The
// pages share that one profile, so a later page starts from what an earlier one wrote, and Enabled
// and Option read the outcome. Controls are addressed by page index, 0 for the item kinds up to 4
// for the review, while Shown gives the template id of the active page. The last test runs the
// wizard modally from the editor sheet.
class ScanProfileWizard : public proftest::ProfileTest {
protected:
    static void SetUpTestSuite()
    {
        // The static function here hides the one of the base class, and the framework calls only
        // this one, so the base set-up has to be called by hand.
        proftest::ProfileTest::SetUpTestSuite();
        wiztest::RegisterWizardDrivers();
        static const bool registered = [] {
            GetDocReaderFactPool().Register(std::make_shared<VQISFTIndex::CDocReaderFactoryIFilterImpl>());
            return true;
        }();
        (void)registered;
    }

    QWizard& Start()
    {
        sheet = std::make_unique<CRKPropertySheet>();
        AddScanProfileWizardPages(*sheet, profile, [](std::vector<SIFilterInfo>& filters) {
            // A fixed list stands in for the filters installed on the machine, so the result is
            // the same everywhere. The extension .doc occurs twice on purpose: three filters must
            // give two rows on the full-text page.
            filters = {{L".doc", L"Word document", L"Word", {}}, {L".rtf", L"", L"Word", {}}, {L".doc", L"", L"Other", {}}};
        });
        sheet->EnableHelp(false);
        sheet->SetWizard97Mode();
        // The pages and the wizard mode are set before Create, and the QWizard is asked for after
        // it.
        sheet->Create();
        QWizard* wizard = sheet->GetWizard();
        wizard->resize(640, 480);
        wizard->show();
        qbtest::PumpEvents();
        return *wizard;
    }

    // Answers 0 when there is no active page, so a failed move shows up as a wrong id and not as a
    // crash.
    UINT Shown() const
    {
        auto* page = sheet->GetPage(sheet->GetActiveIndex());
        return page ? page->GetTemplateId() : 0;
    }

    // The page is given by its index in the sheet, not by the template id that Shown reports. A
    // control of another class than T gives null; with QWidget as T the class does not matter.
    template <typename T>
    T* Control(int page, int id) const
    {
        return qobject_cast<T*>(QBUI::FindWidgetById(sheet->GetPage(page), id));
    }

    void Next()
    {
        sheet->GetWizard()->next();
        qbtest::PumpEvents();
    }
    void Back()
    {
        sheet->GetWizard()->back();
        qbtest::PumpEvents();
    }
    // The level buttons have consecutive ids, so level 2 is kIdFirstLevel + 2. A click, unlike
    // setting the state, also sends the signal a user's choice would send.
    void ChooseLevel(int level) { Control<QAbstractButton>(0, CVQPropPageScanProfWizISPDLevel::kIdFirstLevel + level)->click(); }

    bool Enabled(const wchar_t* object, const wchar_t* space = L"") { return ProfWiz::IsObjectEnabled(*profile, object, space); }

    // Reads option 1 as text from the object's entry in the given space; "(none)" means that there
    // is no such entry.
    std::wstring Option(const wchar_t* object, const wchar_t* space = L"")
    {
        profile->SelectSpace(space);
        VQScan::SServiceEntry entry;
        std::wstring value = L"(none)";
        if (profile->FindServiceEntry(object, entry))
            GetPropString(entry.options, 1, value);
        // Selecting a space changes the profile the pages share, so the default one is selected
        // again; otherwise the next lookup would go to the wrong list.
        profile->SelectSpace({});
        return value;
    }

    // Start hands this pointer to the pages, so a test that wants another profile has to replace
    // it before calling Start.
    std::shared_ptr<VQScan::CProfile> profile = std::make_shared<VQScan::CProfile>();
    std::unique_ptr<CRKPropertySheet> sheet;
};

TEST_F(ScanProfileWizard, FilesAndFoldersOnlyGoesToTheReviewAndBack)
{
    QWizard& wizard = Start();
    EXPECT_EQ(Shown(), ProfWiz::kPageItemKinds);
    EXPECT_FALSE(wizard.button(QWizard::BackButton)->isEnabled());
    qbtest::SaveScreenshot(&wizard, "scan_profile_wizard_kinds");
    ChooseLevel(0);
    Next();
    // Level 0 skips the formats, services and full-text pages, and Back must skip them again on
    // the way to the first page.
    EXPECT_EQ(Shown(), ProfWiz::kPageReview);
    EXPECT_TRUE(wizard.button(QWizard::FinishButton)->isEnabled());
    auto* review = dynamic_cast<CVQPropPageScanProfWizFinalReview*>(sheet->GetPage(4));
    // The review shows a different text for each kind of path: 1929 here, 1930 after the level
    // that asks every page.
    EXPECT_EQ(review->GetPane()->GetPageId(), 1929u);
    qbtest::SaveScreenshot(&wizard, "scan_profile_wizard_review");
    Back();
    EXPECT_EQ(Shown(), ProfWiz::kPageItemKinds);

    const CCoreObjectsCol switchable(CCoreObjectsCol::kSwitchable);
    for (std::size_t i = 0; i < switchable.GetCount(); ++i) {
        CVQCoreObjectPtr object;
        LONG kind = 0;
        switchable.GetAt(i, object, kind);
        const std::wstring name = object->GetName();
        // Checks both directions at once: the two file-system objects must be on and every other
        // switchable object must be off.
        EXPECT_EQ(Enabled(name.c_str()), name == L"DrvFSGenericFile" || name == L"DrvFSDirectory") << name;
    }
}

// Level 1 asks the formats page only: what it leaves wins over what the first page set.
TEST_F(ScanProfileWizard, AllKindsAsksTheFormatsPageWhichDecidesTheArchives)
{
    QWizard& wizard = Start();
    ChooseLevel(1);
    Next();
    EXPECT_EQ(Shown(), ProfWiz::kPageFormats);
    auto* archives = Control<QCheckBox>(1, CVQPropPageScanProfWizISPDSettings::kIdArchives);
    auto* types = Control<QListWidget>(1, CVQPropPageScanProfWizISPDSettings::kIdArchiveTypes);
    EXPECT_FALSE(archives->isChecked()); // the first page turned the archive driver off
    EXPECT_FALSE(types->isEnabled());
    archives->click();
    EXPECT_TRUE(types->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(1, CVQPropPageScanProfWizISPDSettings::kIdClearAll)->isEnabled());
    // Clears whatever was ticked beforehand, so the stored value depends on the two rows ticked
    // next and nothing else.
    Control<QPushButton>(1, CVQPropPageScanProfWizISPDSettings::kIdClearAll)->click();
    types->item(0)->setCheckState(Qt::Checked);  // 7-Zip
    types->item(13)->setCheckState(Qt::Checked); // Zip
    qbtest::SaveScreenshot(&wizard, "scan_profile_wizard_formats");
    Next();
    EXPECT_EQ(Shown(), ProfWiz::kPageReview);
    EXPECT_TRUE(Enabled(L"7Z"));
    EXPECT_TRUE(Enabled(L"DrvCHM"));
    // The ticked rows are stored as extensions, joined by commas in the order of the list: rows 0
    // and 13 give .7z,.zip.
    EXPECT_EQ(Option(L"7Z"), L".7z,.zip");
    // The services page is not on this path, so the description service stays off.
    EXPECT_FALSE(Enabled(L"SS_DescRtrv"));
    Back();
    EXPECT_EQ(Shown(), ProfWiz::kPageFormats);
}

TEST_F(ScanProfileWizard, TheArchiveListTicksTheTypesItNames)
{
    struct Case {
        const wchar_t* stored;
        std::vector<int> ticked;
    } cases[] = {{L".zip,.rar", {11, 13}}, {L".zip;.rar", {11}}};
    // The order in the stored text does not matter: .zip,.rar ticks rows 11 and 13. The comma is
    // the separator the page expects; with a semicolon between the same two extensions only row 11
    // is ticked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case gets a new profile, filled before Start passes it on, so no ticks of the case
        // before can remain.
        profile = std::make_shared<VQScan::CProfile>();
        ProfWiz::SetObjectOption(*profile, L"7Z", {}, 1, c.stored);
        Start();
        ChooseLevel(2);
        Next();
        auto* types = Control<QListWidget>(1, CVQPropPageScanProfWizISPDSettings::kIdArchiveTypes);
        std::vector<int> ticked;
        for (int i = 0; i < types->count(); ++i)
            if (types->item(i)->checkState() == Qt::Checked)
                ticked.push_back(i);
        EXPECT_EQ(ticked, c.ticked);
    }
}

// Everything: the services and full-text pages follow; without indexing the list and its
// buttons are off, and the masks of the list are still written for both lists.
TEST_F(ScanProfileWizard, EverythingAsksTheServicesAndFullTextPages)
{
    QWizard& wizard = Start();
    ChooseLevel(2);
    Next();
    Next();
    EXPECT_EQ(Shown(), ProfWiz::kPageServices);
    // The check boxes have consecutive ids: offset 1 is the one for descriptions inside archives,
    // offset 2 the one for picture previews.
    auto* descriptionsInArchives = Control<QCheckBox>(2, CVQPropPageScanProfWizScanServices::kIdFirstCheck + 1);
    EXPECT_TRUE(descriptionsInArchives->isChecked());
    // No preview creator is registered here: their boxes are off and cannot be ticked.
    auto* picturePreviews = Control<QCheckBox>(2, CVQPropPageScanProfWizScanServices::kIdFirstCheck + 2);
    EXPECT_FALSE(picturePreviews->isChecked());
    EXPECT_FALSE(picturePreviews->isEnabled());
    descriptionsInArchives->click();
    qbtest::SaveScreenshot(&wizard, "scan_profile_wizard_services");
    Next();
    EXPECT_EQ(Shown(), ProfWiz::kPageFullText);
    // The cleared box concerns archives alone, so the service goes off in the list of the archive
    // space and stays on in the default list.
    EXPECT_FALSE(Enabled(L"SS_DescRtrv", L"ISPDSpace7Z"));
    EXPECT_TRUE(Enabled(L"SS_DescRtrv"));

    auto* documents = Control<QCheckBox>(3, CVQPropPageScanProfWizFTIdx::kIdDocuments);
    auto* types = Control<QListWidget>(3, CVQPropPageScanProfWizFTIdx::kIdTypes);
    ASSERT_EQ(types->count(), 2); // one row per extension
    EXPECT_TRUE(documents->isChecked());
    // The type is cleared before indexing is switched off, because the click that follows disables
    // the list.
    types->item(1)->setCheckState(Qt::Unchecked);
    qbtest::SaveScreenshot(&wizard, "scan_profile_wizard_fulltext");
    documents->click();
    for (int id : {CVQPropPageScanProfWizFTIdx::kIdTypes, CVQPropPageScanProfWizFTIdx::kIdInArchives,
                   CVQPropPageScanProfWizFTIdx::kIdCheckAll, CVQPropPageScanProfWizFTIdx::kIdClearAll})
        EXPECT_FALSE(Control<QWidget>(3, id)->isEnabled()) << id;
    Next();
    EXPECT_EQ(Shown(), ProfWiz::kPageReview);
    EXPECT_FALSE(Enabled(L"SS_ISFTIndex"));
    // Of the two rows .rtf was cleared, which leaves the single mask *.doc. It is stored although
    // indexing is off, so the choice is not lost.
    EXPECT_EQ(Option(L"FTDocRdrFactIFlt"), L"*.doc");
    EXPECT_EQ(Option(L"FTDocRdrFactIFlt", L"ISPDSpace7Z"), L"*.doc");
    auto* review = dynamic_cast<CVQPropPageScanProfWizFinalReview*>(sheet->GetPage(4));
    EXPECT_EQ(review->GetPane()->GetPageId(), 1930u);
    Back();
    EXPECT_EQ(Shown(), ProfWiz::kPageFullText);
}

// Finish from the editor's first page: the edited profile takes the wizard's lists and the
// services page shows them at once; name and description typed stay. Cancel changes nothing.
TEST_F(ScanProfileWizard, FinishingFromTheFirstPageHandsTheListsToTheEditedProfile)
{
    ScopedTempDir dir;
    std::filesystem::create_directories(dir.Path() / "profiles");
    auto profiles = std::make_shared<VQScan::CProfilesManager>();
    ASSERT_EQ(profiles->Load(std::make_shared<CVQStorageFSImpl>(dir.WPath("profiles"))), S_OK);
    profile->SetName(L"Edited");
    profile->ClearModified();

    CScanProfileSheet editor;
    CVQDlgManageScanProfiles::AddEditorPages(editor, profile, profiles);
    editor.Create();
    editor.show();
    // The services page is shown once so that it has a grid; a page never shown has none, and the
    // check at the end would have nothing to read. The wizard is then started from the first page.
    editor.SetActivePage(1);
    editor.SetActivePage(0);
    qbtest::PumpEvents();
    auto* common = dynamic_cast<CVQPropPageScanProfileCommon*>(editor.GetPage(0));
    auto* services = dynamic_cast<CVQPropPageScanProfileServices*>(editor.GetPage(1));
    ASSERT_TRUE(common && services);
    EXPECT_TRUE(QBUI::FindWidgetById(common, CVQPropPageScanProfileCommon::kIdWizard)->isEnabled());

    auto runWizard = [&](bool finish) {
        // OnNewProfileWizard returns only after the modal wizard has closed, so the driver that
        // answers it has to be in place before the call.
        qbtest::ModalDriver driver([finish](QWidget* modal) {
            auto* wizard = qobject_cast<QWizard*>(modal);
            ASSERT_NE(wizard, nullptr);
            if (!finish) {
                wizard->reject();
                return;
            }
            if (auto* filesOnly = qobject_cast<QAbstractButton*>(
                    QBUI::FindWidgetById(wizard, CVQPropPageScanProfWizISPDLevel::kIdFirstLevel)))
                filesOnly->click();
            // The first level leads straight to the review, so a single step reaches the page
            // where Finish can be clicked.
            wizard->next();
            wizard->button(QWizard::FinishButton)->click();
        });
        common->OnNewProfileWizard();
        // Without this check a call that opened no wizard at all would pass the cancel run
        // unnoticed.
        EXPECT_TRUE(driver.Acted());
    };
    // Cancel runs first, while the lists are still empty and the flag is clear, so any trace left
    // by the wizard would show.
    runWizard(false);
    EXPECT_FALSE(profile->IsModified());
    EXPECT_EQ(profile->GetDefaultBlock().entries.size(), 0u);

    runWizard(true);
    EXPECT_EQ(profile->GetName(), L"Edited");
    EXPECT_TRUE(profile->IsModified());
    EXPECT_FALSE(ProfWiz::IsObjectEnabled(*profile, L"DrvImg", {}));
    bool imagesShownOff = false;
    for (const auto& category : services->GetGrid()->Model().GetCategories())
        for (const CPropGridItemPtr& item : category.items)
            if (item->GetCaption() == L"DrvImg" || item->GetCaption() == L"7Z")
                imagesShownOff = imagesShownOff || !item->GetCheck();
    EXPECT_TRUE(imagesShownOff);
}

} // namespace
