// The options sheet over a settings record and a styles folder of its own: the general
// page's period (kept while the check is off, a stored value out of range shown and kept as
// the first entry), the skins page's lists and what OK, Cancel and Preview do with them.

#include "dialogs/options/CAppOptionsSheet.h"
#include "dialogs/options/CDlgAppOptions.h"
#include "dialogs/options/CDlgAppSkins.h"

#include "core/resources/VQResources.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/settings/CVQAppSettings.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/ui/WidgetShots.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using QBUI::CAppOptionsSheet;
using QBUI::CDlgAppOptions;
using QBUI::CDlgAppSkins;

// Every test gets a fresh fixture, and with it its own styles folder, settings record and list of
// previews, so a test may change any of them without undoing it.
class AppOptionsSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
        // Each section named "File." plus a name is one scheme, stored in the settings as that
        // name with ".ini" added. Its ColorSchemes and Sizes values make up the line shown:
        // [File.Classic] is listed as "Classic [NormalSize]" and stored as "Classic.ini".
        styles.Write("classic.qbskin", "Name=Classic\n[File.Classic]\nColorSchemes=Classic\nSizes=NormalSize\n");
        styles.Write("office.qbskin", "Name=Office 2007\n[File.NormalBlue]\nColorSchemes=NormalColor\nSizes=NormalSize\n"
                                      "[File.NormalAqua]\nColorSchemes=Aqua\nSizes=Large\n");
        // A descriptor whose theme list names no scheme is no skin.
        styles.Write("bare.qbskin", "Name=Bare\n[documentation]\nDescription=no schemes\n");
        // The starting choice is the second scheme of the Office skin, so a test can tell a
        // restored selection from one that merely falls on the first row.
        settings->m_strSkinResourcePath = Skin("office.qbskin");
        settings->m_strSkinIniFileName = L"NormalAqua.ini";
    }

    // Builds the full path of a descriptor, the form in which the settings name a skin.
    std::wstring Skin(const std::string& name) const { return styles.WPath(name); }

    // The sheet shown on its first page, or on the skins page.
    std::unique_ptr<CAppOptionsSheet> Open(bool skinsPage = false)
    {
        // The sheet shares the settings record with the fixture, which lets the tests read the
        // outcome there after OK. The preview callback holds the fixture's address, so a sheet
        // must be destroyed before the fixture; the tests do this by keeping it in a local
        // variable.
        auto sheet = std::make_unique<CAppOptionsSheet>(settings, styles.WPath(),
                                                        [this](const QBUI::SAppSkin& skin) { previews.push_back(skin); });
        sheet->Create();
        sheet->show();
        if (skinsPage)
            sheet->SetActivePage(1);
        // Lets the events of showing the sheet and changing the page run before a test looks at
        // the controls.
        QApplication::processEvents();
        return sheet;
    }

    template <typename T>
    static T* Control(QWidget& sheet, UINT id)
    {
        return qobject_cast<T*>(QBUI::FindWidgetById(&sheet, static_cast<int>(id)));
    }

    static QStringList Texts(const QListWidget& list)
    {
        QStringList texts;
        for (int i = 0; i < list.count(); ++i)
            texts << list.item(i)->text();
        return texts;
    }
    // Asks for the selected items rather than the current row, because a list can have a current
    // row with nothing selected. Gives -1 when no row is selected.
    static int SelectedRow(const QListWidget& list)
    {
        const QList<QListWidgetItem*> selected = list.selectedItems();
        return selected.isEmpty() ? -1 : list.row(selected.front());
    }

    ScopedTempDir styles;
    std::shared_ptr<CVQAppSettings> settings = std::make_shared<CVQAppSettings>();
    // Filled in order by the preview callback, one entry for each preview.
    std::vector<QBUI::SAppSkin> previews;
};

// The stored period counts from 1 and the combo from 0, so a stored 3 shows entry 2 and goes back
// as 3. A value outside 1 to 3, such as 7, shows entry 0 and is therefore stored as 1 on OK, even
// though the user changed nothing.
TEST_F(AppOptionsSheetTest, ThePeriodShowsTheStoredEntryAndIsStoredEvenWhileTheCheckIsOff)
{
    struct Case {
        bool autoUpdate;
        int stored;
        int shownIndex;
        int storedAfterOk;
    };
    const Case cases[] = {
        {false, 3, 2, 3}, // switched off: disabled, yet kept and stored
        {true, 2, 1, 2},
        {true, 7, 0, 1}, // not a period of the list: the first entry
        {true, -1, 0, 1},
        {false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // The rows share one settings record, and OK writes to it, so both fields are set again
        // for each row before the sheet opens.
        settings->m_bDoAutoSoftUpdate = c.autoUpdate;
        settings->m_nAutoSoftUpdatePeriod = c.stored;
        auto sheet = Open();
        auto* period = Control<QComboBox>(*sheet, CDlgAppOptions::kUpdatePeriodCombo);
        ASSERT_NE(period, nullptr);
        EXPECT_EQ(period->count(), 3);
        EXPECT_EQ(period->currentIndex(), c.shownIndex) << c.stored;
        // The check box only decides whether the combo can be used; the entry shown does not
        // depend on it.
        EXPECT_EQ(period->isEnabled(), c.autoUpdate) << c.stored;
        sheet->accept();
        EXPECT_EQ(settings->m_nAutoSoftUpdatePeriod, c.storedAfterOk) << c.stored;
        EXPECT_EQ(settings->m_bDoAutoSoftUpdate, c.autoUpdate) << c.stored;
    }
}

TEST_F(AppOptionsSheetTest, TheChecksGoIntoTheSettingsOnOkAndTheAutomaticCheckEnablesThePeriod)
{
    // Each of the three flags starts opposite to its expected final value, so a click that is not
    // stored would be noticed.
    settings->m_bLoadLastCatalog = true;
    settings->m_bDoAutoSoftUpdate = false;
    settings->m_bExpandTreeOnClick = false;
    auto sheet = Open();
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Options"));
    auto* period = Control<QComboBox>(*sheet, CDlgAppOptions::kUpdatePeriodCombo);
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->itemText(0), QStringLiteral("Every day"));
    EXPECT_EQ(period->itemText(2), QStringLiteral("Every month"));
    Control<QCheckBox>(*sheet, CDlgAppOptions::kAutoUpdateCheck)->click();
    // The combo must follow the check box at once, without a turn of the event loop; the next step
    // uses it.
    EXPECT_TRUE(period->isEnabled());
    period->setCurrentIndex(1);
    Control<QCheckBox>(*sheet, CDlgAppOptions::kLoadLastCatalogCheck)->click();
    Control<QCheckBox>(*sheet, CDlgAppOptions::kExpandTreeCheck)->click();
    qbtest::SaveScreenshot(sheet.get(), "app-options-general");
    sheet->accept();
    EXPECT_FALSE(settings->m_bLoadLastCatalog);
    EXPECT_TRUE(settings->m_bDoAutoSoftUpdate);
    // Entry 1, the second of the list, is stored as 2.
    EXPECT_EQ(settings->m_nAutoSoftUpdatePeriod, 2);
    EXPECT_TRUE(settings->m_bExpandTreeOnClick);
    // The skins page was never shown: its settings stay.
    EXPECT_EQ(settings->m_strSkinResourcePath, Skin("office.qbskin"));
    EXPECT_EQ(settings->m_strSkinIniFileName, L"NormalAqua.ini");
}

TEST_F(AppOptionsSheetTest, TheSkinListsShowTheInstalledSkinsWithTheConfiguredOneSelected)
{
    auto sheet = Open(true);
    auto* skins = Control<QListWidget>(*sheet, CDlgAppSkins::kSkinList);
    auto* schemes = Control<QListWidget>(*sheet, CDlgAppSkins::kSchemeList);
    ASSERT_NE(skins, nullptr);
    ASSERT_NE(schemes, nullptr);
    // The "(none)" row comes first and the installed skins follow, so Office 2007 is row 2. The
    // bare descriptor written in SetUp does not appear.
    EXPECT_EQ(Texts(*skins), (QStringList{QStringLiteral("(none)"), QStringLiteral("Classic"), QStringLiteral("Office 2007")}))
        << "a skin without schemes is not listed";
    EXPECT_EQ(SelectedRow(*skins), 2);
    EXPECT_EQ(Texts(*schemes), (QStringList{QStringLiteral("NormalColor [NormalSize]"), QStringLiteral("Aqua [Large]")}));
    // NormalAqua.ini is the second section of the Office descriptor, hence row 1.
    EXPECT_EQ(SelectedRow(*schemes), 1);
    qbtest::SaveScreenshot(sheet.get(), "app-options-skins");

    // Another skin: its first scheme.
    skins->setCurrentRow(1);
    EXPECT_EQ(Texts(*schemes), QStringList{QStringLiteral("Classic [NormalSize]")});
    EXPECT_EQ(SelectedRow(*schemes), 0);
    // "none": no schemes, and empty skin settings after OK.
    skins->setCurrentRow(0);
    EXPECT_EQ(schemes->count(), 0);
    qbtest::SaveScreenshot(sheet.get(), "app-options-skins-none");
    sheet->accept();
    EXPECT_EQ(settings->m_strSkinResourcePath, L"");
    EXPECT_EQ(settings->m_strSkinIniFileName, L"");
}

// A stored choice that cannot be found must survive an OK by a user who only looked at the page.
// The lists then show no selection, and accepting writes nothing over the stored pair.
TEST_F(AppOptionsSheetTest, ASkinOrSchemeThatIsNotInstalledLeavesTheSettingsAsTheyWere)
{
    struct Case {
        std::wstring path;
        std::wstring ini;
        // Expected rows in the two lists, where -1 stands for no selection. In the third case the
        // skin is found in row 2 but its scheme is not, and both settings still stay as they were.
        int skinRow;
        int schemeRow;
    };
    const Case cases[] = {
        {Skin("gone.qbskin"), L"NormalBlue.ini", -1, -1},
        // The path is compared exactly.
        {Skin("OFFICE.qbskin"), L"NormalBlue.ini", -1, -1},
        {Skin("office.qbskin"), L"Gone.ini", 2, -1},
        {L"", L"", 0, -1},
    };
    for (const Case& c : cases) {
        settings->m_strSkinResourcePath = c.path;
        settings->m_strSkinIniFileName = c.ini;
        // Opened on the skins page on purpose: the settings must stay even when the page has been
        // shown.
        auto sheet = Open(true);
        EXPECT_EQ(SelectedRow(*Control<QListWidget>(*sheet, CDlgAppSkins::kSkinList)), c.skinRow);
        EXPECT_EQ(SelectedRow(*Control<QListWidget>(*sheet, CDlgAppSkins::kSchemeList)), c.schemeRow);
        sheet->accept();
        EXPECT_EQ(settings->m_strSkinResourcePath, c.path);
        EXPECT_EQ(settings->m_strSkinIniFileName, c.ini);
    }
}

TEST_F(AppOptionsSheetTest, PreviewAppliesTheChoiceAtOnceAndCancelKeepsEverySetting)
{
    // Period 3 shows the last entry, so choosing entry 0 below is a real change that Cancel has to
    // drop.
    settings->m_nAutoSoftUpdatePeriod = 3;
    // A copy of the whole record, compared at the end, so that a change to any field covered by
    // its comparison is noticed and not just one to the fields touched here.
    const CVQAppSettings before = *settings;
    auto sheet = Open();
    Control<QCheckBox>(*sheet, CDlgAppOptions::kLoadLastCatalogCheck)->click();
    Control<QCheckBox>(*sheet, CDlgAppOptions::kAutoUpdateCheck)->click();
    Control<QComboBox>(*sheet, CDlgAppOptions::kUpdatePeriodCombo)->setCurrentIndex(0);
    sheet->SetActivePage(1);
    QApplication::processEvents();
    Control<QListWidget>(*sheet, CDlgAppSkins::kSkinList)->setCurrentRow(1);
    Control<QPushButton>(*sheet, CDlgAppSkins::kPreviewButton)->click();
    // The callback has run by the time the click returns. The scheme was never picked by hand:
    // choosing the skin selects its first scheme, which gives Classic.ini.
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].resourcePath, Skin("classic.qbskin"));
    EXPECT_EQ(previews[0].iniFileName, L"Classic.ini");
    // "none" previews the default look.
    Control<QListWidget>(*sheet, CDlgAppSkins::kSkinList)->setCurrentRow(0);
    Control<QPushButton>(*sheet, CDlgAppSkins::kPreviewButton)->click();
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[1].resourcePath, L"");
    EXPECT_EQ(previews[1].iniFileName, L"");
    // The previews already made are not taken back here; the test only asks that the settings stay
    // untouched.
    sheet->reject();
    EXPECT_TRUE(*settings == before);
}

} // namespace
