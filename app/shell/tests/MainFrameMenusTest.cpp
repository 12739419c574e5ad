/*
 * Opens submenus of a real main frame without putting them on screen and compares the entries they
 * hold. The test first builds the services, resources, models and engine, gives the engine one
 * recent file and loads the languages, then finds each submenu by its text and fires its opening
 * signal. At the end the frame goes first, then the models, then the resource folder.
 */
#include "app/shell/menus/VQFrameMenus.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "core/resources/CLangManager.h"
#include "core/resources/VQResources.h"
#include "core/settings/CVQSettingsFileRegImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "services/settings/CVQAppSettings.h"
#include "services/startup/ServicesStartup.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/uifw/CGuiExecutorManualImpl.h"
#include "uifw/recent/CRecentFileListEx.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

using namespace QBUI;

// The frame installs the runs: its menus show the engine's recent list and the program's
// languages when they open.
TEST(MainFrameMenus, TheMainWindowsMenusShowTheRuns)
{
    ASSERT_TRUE(InitServiceObjects(std::make_shared<CRKGetPasswordNoUIImpl>()));
    SetRCDllFolder(QB_DATA_DIR L"/rcdll");
    LoadResourceModules();
    ScopedTempDir dir;
    // Set before the settings object is made, so that a lookup of the config folder through this
    // variable ends in the temporary folder.
    ScopedEnv config{"XDG_CONFIG_HOME", (dir.Path() / "config").string()};
    CVQSettingsFilePtr settingsFile =
        std::make_shared<CVQSettingsFileRegImpl>(HKEY_CURRENT_USER, L"software\\Quillbrook");
    auto executor = std::make_shared<CGuiExecutorManualImpl>();
    auto catalog = std::make_shared<CVQAppModelCatalogImpl>(std::make_shared<CVQAppSettings>());
    auto view = std::make_shared<CVQAppModelISViewImpl>(executor);
    SetAppModels({catalog, view});
    auto engine = std::make_shared<CVQUIEngine>(executor);
    engine->Init(settingsFile);
    engine->GetRecentFileList().Add(L"/home/ann/discs.vqdb");
    GetAppLangManager().LoadLanguages(QB_DATA_DIR L"/rcdll", 301);
    {
        // The inner block destroys the frame before the models it works with are shut down and
        // cleared.
        CMainFrame frame(engine, settingsFile);
        ASSERT_TRUE(frame.Create());
        // Compares the full text, mnemonic "&" included, and gives null when no entry with a menu
        // matches; each caller asserts on that before using the result.
        auto subMenu = [](const QList<QAction*>& actions, const QString& text) -> QMenu* {
            for (QAction* action : actions)
                if (action->text() == text && action->menu())
                    return action->menu();
            return nullptr;
        };
        // Emitting aboutToShow by hand runs the slots that fill the menu, with no popup opened.
        auto shown = [](QMenu* menu) {
            emit menu->aboutToShow();
            QStringList texts;
            for (QAction* action : menu->actions())
                if (action->isVisible())
                    texts << action->text();
            return texts;
        };
        QMenu* file = subMenu(frame.menuBar()->actions(), "&File");
        ASSERT_NE(file, nullptr);
        QMenu* recent = subMenu(file->actions(), "Recent &Catalogs");
        ASSERT_NE(recent, nullptr);
        EXPECT_EQ(shown(recent), QStringList{"&1 /home/ann/discs.vqdb"});
        QMenu* tools = subMenu(frame.menuBar()->actions(), "&Tools");
        ASSERT_NE(tools, nullptr);
        QMenu* language = subMenu(tools->actions(), "&Language");
        ASSERT_NE(language, nullptr);
        EXPECT_EQ(shown(language), QStringList{"English (GB/US)"});
    }
    catalog->OnAppExit();
    ClearAppModels();
    SetRCDllFolder(L"");
}

} // namespace
