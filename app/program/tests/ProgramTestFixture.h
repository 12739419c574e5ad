#pragma once
// The whole program in the test's process, as main() puts it together: the window libraries
// installed through their start-up functions, over the test's own folders and settings (not
// the first start, no tip at start-up, no update check: nothing modal comes).

#include "app/program/ProgramWindows.h"
#include "app/program/tests/ProgramHome.h"

#include "app/shell/application/CVQApp.h"
#include "app/shell/frame/CMainFrame.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/uicontext/CVQUICntxBaseImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "platform/win/StrConv.h"
#include "scan/profiles/CProfilesManager.h"
#include "services/commands/scan/CVQCommandScanImpl.h"
#include "testsupport/services/CVQUIQuestionerScanHeadlessImpl.h"
#include "testsupport/services/HeadlessScanSeams.h"
#include "testsupport/app/StopApp.h"
#include "testsupport/catalog/AppStorageFiles.h"

#include <QApplication>
#include <QDialog>
#include <QSize>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class ProgramTestFixture : public testing::Test, protected SProgramHome {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RegisterCoreObjectsOnce(std::make_shared<CRKGetPasswordNoUIImpl>())); }

    void SetUp() override { ASSERT_EQ(WriteStartSettings(), S_OK); }

    void TearDown() override { StopApp(app); }

    // The program's environment over the test's folders, with the window libraries
    // installed as main() installs them.
    SAppEnvironment ProgramEnv()
    {
        SAppEnvironment env;
        env.executablePath = dir.WPath("bin/quillbrook");
        env.executableFolder = dir.WPath("bin");
        env.dataFolder = qbwin::Utf8ToWide(std::filesystem::absolute(QB_DATA_DIR).string());
        env.pluginFolder = dir.WPath("plugins");
        env.settingsPlaces = Places();
        env.userLocale = L"en_GB.UTF-8";
        env.clock = [] { return std::int64_t{1'800'000'000}; };
        env.launcher = [](const std::vector<std::string>&) { return true; };
        env.linkLauncher = env.launcher;
        env.runModal = [](QDialog&) { return 0; };
        InstallProgramWindows(env);
        return env;
    }

    bool Start(SAppEnvironment env, std::vector<std::wstring> args = {L"/nosplash"})
    {
        app = std::make_unique<CVQApp>(std::move(env));
        return app->InitInstance(args);
    }

    // The program started on a copy of the demo catalogue that the build makes beside it,
    // its main frame shown at `size` when one is given. Null, with the failure recorded, when
    // the program does not start.
    QBUI::CMainFrame* StartOnDemoCopy(SAppEnvironment env, QSize size = {})
    {
        const std::filesystem::path catalogPath = dir.Path() / "demo.vqdb";
        if (!std::filesystem::exists(QB_DEMO_CATALOG)) {
            ADD_FAILURE() << "the build makes the demo catalogue beside the program";
            return nullptr;
        }
        std::filesystem::copy_file(QB_DEMO_CATALOG, catalogPath);
        if (!Start(std::move(env), {L"/nosplash", catalogPath.wstring()})) {
            ADD_FAILURE() << "the program did not start on the demo catalogue";
            return nullptr;
        }
        QBUI::CMainFrame* frame = app->GetMainFrame();
        if (frame == nullptr) {
            ADD_FAILURE() << "the started program has no main frame";
            return nullptr;
        }
        if (size.isValid()) {
            frame->resize(size);
            frame->show();
            QApplication::processEvents();
        }
        return frame;
    }

    // Scans path into the disc collection of the catalogue through the engine's scan command,
    // with the catalogue's default profile and no windows. The new entry's id; 0, with the
    // failure recorded, when the scan did not make one.
    static std::uint64_t ScanThroughEngine(const std::shared_ptr<CVQCatalog>& catalog, const std::wstring& path)
    {
        VQScan::CProfilesManager profiles;
        std::shared_ptr<CVQStorageI> stored;
        CVQISPtr root;
        if (cattest::AppStorage(*catalog)->OpenStorage(L"scanprofiles", stored) != S_OK || profiles.Load(stored) != S_OK ||
            catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root) != S_OK) {
            ADD_FAILURE() << "the catalogue's profiles or disc collection";
            return 0;
        }
        SScanCommandParams scan;
        scan.profile = profiles.GetDefaultProfile();
        scan.paths = {path};
        scan.parentId = root->GetID();
        const auto command = std::make_shared<CVQCommandScanImpl>(catalog, scan, MakeHeadlessScanSeams(false));
        if (!command->Execute(std::make_shared<CVQUICntxScanHeadlessImpl>(std::make_shared<CVQUICntxBaseImpl>()))) {
            ADD_FAILURE() << "the scan of " << qbwin::WideToUtf8(path);
            return 0;
        }
        return command->GetResultISID();
    }

    std::unique_ptr<CVQApp> app;
};
