// The options (181) in the running program: the sheet opens from the command, a changed
// option is in the settings record and the settings file once it is confirmed, the chosen
// skin is the main window's look at once, and "none" gives the default look back.

#include "app/program/tests/ProgramTestFixture.h"

#include "app/shell/common/CCmdCtrlCmn.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/themes/VQSkinFiles.h"
#include "dialogs/options/CAppOptionsSheet.h"
#include "dialogs/options/CDlgAppOptions.h"
#include "dialogs/options/CDlgAppSkins.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/routing/VQCommandState.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>

#include <functional>

namespace {

// Sends the options command to the main window of a program running in this process and compares
// what the sheet leaves behind in three places: the settings in memory, the settings on disk and
// the theme in use. A test calls StartProgram first, since RunOptions works on the frame it sets.
// RunOptions then blocks while the sheet is open, and the test's lambda works the sheet's controls
// and ends it with accept or reject. After that the test reads the memory through the app, the
// disk through Stored and the look through the UI engine.
class OptionsCommandTest : public ProgramTestFixture {
protected:
    void StartProgram()
    {
        SAppEnvironment env = ProgramEnv();
        // The sheet runs modally, answered by the test's driver.
        env.runModal = [](QDialog& dialog) { return dialog.exec(); };
        ASSERT_TRUE(Start(std::move(env)));
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
    }

    // Runs the options command; the driver gets the sheet shown on its first page.
    bool RunOptions(const std::function<void(QBUI::CAppOptionsSheet&)>& answer)
    {
        // The driver must exist before the command is sent: OnCmdMsg comes back only after the
        // sheet's exec has ended, so nothing after it could answer the sheet.
        qbtest::ModalDriver driver([&answer](QWidget* modal) {
            auto* sheet = qobject_cast<QBUI::CAppOptionsSheet*>(modal);
            EXPECT_NE(sheet, nullptr);
            // Another modal window is closed at once, so the test fails instead of waiting in its
            // exec.
            if (!sheet) {
                modal->close();
                return;
            }
            answer(*sheet);
        });
        frame->OnCmdMsg(QBUI::CCmdCtrlCmn::kCmdOptions, CN_COMMAND, nullptr, nullptr);
        return driver.Acted();
    }

    static void SelectSkin(QBUI::CAppOptionsSheet& sheet, const QString& name)
    {
        sheet.SetActivePage(1);
        QApplication::processEvents();
        auto* skins = qobject_cast<QListWidget*>(
            QBUI::FindWidgetById(&sheet, static_cast<int>(QBUI::CDlgAppSkins::kSkinList)));
        ASSERT_NE(skins, nullptr);
        // Exactly one row must bear the full name. Making it current only chooses the skin; accept
        // or PreviewSkin puts it to use.
        const QList<QListWidgetItem*> found = skins->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        skins->setCurrentItem(found.front());
    }

    // Loads into a new record on each call, so a comparison sees what was saved and not what the
    // program holds in memory.
    CVQAppSettings Stored() const
    {
        CVQAppSettings stored;
        LoadAppSettings(stored, Places());
        return stored;
    }

    QBUI::CMainFrame* frame = nullptr;
};

TEST_F(OptionsCommandTest, AConfirmedOptionIsSavedAndTheChosenSkinApplied)
{
    StartProgram();
    ASSERT_TRUE(QueryCommandState(*frame, QBUI::CCmdCtrlCmn::kCmdOptions).enabled);
    const bool expandBefore = app->GetAppSettings()->m_bExpandTreeOnClick;

    // Cancelled: nothing changes, in memory or in the file.
    const CVQAppSettings before = Stored();
    // The box is toggled before the reject, so there is a pending change for the cancel to drop.
    ASSERT_TRUE(RunOptions([](QBUI::CAppOptionsSheet& sheet) {
        qobject_cast<QCheckBox*>(QBUI::FindWidgetById(&sheet, static_cast<int>(QBUI::CDlgAppOptions::kExpandTreeCheck)))
            ->click();
        sheet.reject();
    }));
    EXPECT_EQ(app->GetAppSettings()->m_bExpandTreeOnClick, expandBefore);
    EXPECT_TRUE(Stored() == before);

    ASSERT_TRUE(RunOptions([](QBUI::CAppOptionsSheet& sheet) {
        auto* expand =
            qobject_cast<QCheckBox*>(QBUI::FindWidgetById(&sheet, static_cast<int>(QBUI::CDlgAppOptions::kExpandTreeCheck)));
        ASSERT_NE(expand, nullptr);
        // A click inverts the box, and the cancelled run left the option at expandBefore, so the
        // expected value is its opposite: false becomes true, true becomes false.
        expand->click();
        qbtest::SaveScreenshot(&sheet, "program-options-general");
        SelectSkin(sheet, QStringLiteral("Office 2007"));
        qbtest::SaveScreenshot(&sheet, "program-options-skins");
        sheet.accept();
    }));
    std::wstring office = QBUI::GetStylesFolder() + L"/Office2007.qbskin";
    EXPECT_EQ(app->GetAppSettings()->m_bExpandTreeOnClick, !expandBefore);
    const CVQAppSettings saved = Stored();
    EXPECT_EQ(saved.m_bExpandTreeOnClick, !expandBefore);
    EXPECT_EQ(saved.m_strSkinResourcePath, office);
    EXPECT_EQ(saved.m_strSkinIniFileName, L"NormalBlue.ini");
    const QBUI::CAppThemeInfoBase* theme = app->GetUIEngine()->GetTheme();
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->GetThemeKind(), 4);
    EXPECT_EQ(theme->GetSkin().resourcePath, office);

    // "none": empty skin settings, and the default look rather than a skin of no file.
    ASSERT_TRUE(RunOptions([](QBUI::CAppOptionsSheet& sheet) {
        SelectSkin(sheet, QStringLiteral("(none)"));
        sheet.accept();
    }));
    EXPECT_EQ(Stored().m_strSkinResourcePath, L"");
    EXPECT_EQ(Stored().m_strSkinIniFileName, L"");
    // The theme is fetched again, as the pointer taken before this sheet belongs to the earlier
    // look.
    theme = app->GetUIEngine()->GetTheme();
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->GetThemeKind(), 0);
    EXPECT_EQ(theme->GetSkin().resourcePath, L"");
}

TEST_F(OptionsCommandTest, PreviewChangesTheLookEvenWhenTheSheetIsCancelled)
{
    StartProgram();
    ASSERT_TRUE(RunOptions([](QBUI::CAppOptionsSheet& sheet) {
        SelectSkin(sheet, QStringLiteral("Office 2007"));
        // The preview changes the running look without confirming the sheet. After the reject the
        // theme stays at kind 4, while the skin path is empty in memory and on disk.
        sheet.GetSkinsPage()->PreviewSkin();
        sheet.reject();
    }));
    const QBUI::CAppThemeInfoBase* theme = app->GetUIEngine()->GetTheme();
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->GetThemeKind(), 4);
    EXPECT_EQ(app->GetAppSettings()->m_strSkinResourcePath, L"");
    EXPECT_EQ(Stored().m_strSkinResourcePath, L"");
}

} // namespace
