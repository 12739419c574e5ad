// The built program as a user starts it: under an X server of its own (Xvfb, started by the
// driver script) with a fresh home, a catalogue on its command line, left through its File
// menu. Skipped only when Xvfb is not installed.

#include "app/models/CVQAppModelCatalogImpl.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/settings/CVQSettingsFileRegImpl.h"
#include "model/categories/CVQCatModuleISCtgI.h"
#include "model/categories/CVQISCategoriesColROEx.h"
#include "model/categories/CVQISCategoryI.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "platform/win/StrConv.h"
#include "services/settings/VQAppSettingsFile.h"
#include "services/startup/ServicesStartup.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

fs::path ScreenshotFolder()
{
    const char* folder = std::getenv("QB_SCREENSHOT_DIR");
    fs::path path = folder && *folder ? fs::path(folder) : fs::current_path() / "screenshots";
    fs::create_directories(path);
    return path;
}

// The engine's objects, once per process.
bool StartServices()
{
    static const bool started = InitServiceObjects(std::make_shared<CRKGetPasswordNoUIImpl>());
    return started;
}

// Runs the program under a 1280x800 X server through the driver; its exit status.
int RunUnderX(const std::string& catalog, const fs::path& shot, const std::string& title)
{
    const std::string command = "bash " + Quoted(std::getenv("QB_PROGRAM_DRIVER")) +
                                " " + Quoted(fs::absolute(std::getenv("QB_PROGRAM")).string()) + " " + Quoted(catalog) +
                                " " + Quoted(shot.string()) + " " + Quoted(title);
    return std::system(command.c_str());
}

// The screenshot shows something: more than a handful of colours.
void ExpectPainted(const fs::path& shot)
{
    const QImage image(QString::fromStdString(shot.string()));
    ASSERT_FALSE(image.isNull()) << shot;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 8) << "the screenshot is blank: " << shot;
}

} // namespace

TEST(ProgramRun, TheFirstStartOpensTheDemoCatalogue)
{
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb is not installed (package xvfb, see scripts/install-deps): the program cannot be started";
    const char* program = std::getenv("QB_PROGRAM");
    ASSERT_TRUE(program && std::getenv("QB_PROGRAM_DRIVER")) << "QB_PROGRAM and QB_PROGRAM_DRIVER are set by CTest";

    ScopedTempDir dir;
    ScopedEnv home("HOME", (dir.Path() / "home").string());
    ScopedEnv config("XDG_CONFIG_HOME", (dir.Path() / "config").string());
    ScopedEnv data("XDG_DATA_HOME", (dir.Path() / "data").string());
    ScopedEnv documents("XDG_DOCUMENTS_DIR", std::nullopt);
    ScopedEnv platform("QT_QPA_PLATFORM", std::nullopt);
    const char* asan = std::getenv("ASAN_OPTIONS");
    ScopedEnv sanitizer("ASAN_OPTIONS", std::string(asan ? asan : "") + ":strict_string_checks=0");
    fs::create_directories(dir.Path() / "home");
    // Nothing but the tip of the day kept away: the first start as a new user meets it.
    const fs::path settingsFile = fs::path(program).parent_path() / "settings.ini";
    std::ofstream(settingsFile) << "[Settings\\Application]\nDayTipShowAtStartUp=0\n";

    const fs::path shot = ScreenshotFolder() / "program_first_start.png";
    fs::remove(shot);
    const int status = RunUnderX("", shot, "demo.vqdb - Quillbrook");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ExpectPainted(shot);

    // The demo was copied into the user's catalogue folder and opened from there.
    const fs::path demo = dir.Path() / "home" / "Documents" / "My Quillbrook Catalogs" / "demo.vqdb";
    ASSERT_TRUE(fs::exists(demo));
    CVQAppSettings settings;
    SAppSettingsPlaces places;
    places.programFolder = qbwin::Utf8ToWide(fs::path(program).parent_path().string());
    ASSERT_EQ(LoadAppSettings(settings, places), S_OK);
    EXPECT_EQ(settings.m_strLastCatalogPath, qbwin::Utf8ToWide(demo.string()));

    // What the demo holds: the sample tree with its notes and categories.
    ASSERT_TRUE(StartServices());
    std::shared_ptr<CVQCatalog> catalog;
    ASSERT_EQ(CVQCatalog::Open(qbwin::Utf8ToWide(demo.string()), catalog), S_OK);
    DWORD items = 0;
    ASSERT_EQ(catalog->GetISModule()->GetISCount(items), S_OK);
    EXPECT_GT(items, 15u);
    EXPECT_GE(catalog->GetCategoriesModule()->GetRoot()->GetChildren()->GetCount(), 3u);
    catalog->Close();
    fs::remove(settingsFile);
}

TEST(ProgramRun, StartsOnTheCatalogueAndWritesItsStateWhenLeft)
{
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb is not installed (package xvfb, see scripts/install-deps): the program cannot be started";
    const char* program = std::getenv("QB_PROGRAM");
    const char* driver = std::getenv("QB_PROGRAM_DRIVER");
    ASSERT_TRUE(program && driver) << "QB_PROGRAM and QB_PROGRAM_DRIVER are set by CTest";

    ScopedTempDir dir;
    ScopedEnv home("HOME", (dir.Path() / "home").string());
    ScopedEnv config("XDG_CONFIG_HOME", (dir.Path() / "config").string());
    ScopedEnv data("XDG_DATA_HOME", (dir.Path() / "data").string());
    ScopedEnv platform("QT_QPA_PLATFORM", std::nullopt);
    // The X keyboard library copies length-bounded names with strndup from buffers without a
    // terminating NUL, which the sanitizer's strict string checks take for an overflow.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ScopedEnv sanitizer("ASAN_OPTIONS", std::string(asan ? asan : "") + ":strict_string_checks=0");
    fs::create_directories(dir.Path() / "home");

    // A catalogue made through the engine.
    ASSERT_TRUE(StartServices());
    const std::wstring catalog = dir.WPath("discs.vqdb");
    {
        CVQAppModelCatalogImpl model(std::make_shared<CVQAppSettings>());
        ASSERT_EQ(model.CreateCatalog(catalog), S_OK);
        ASSERT_EQ(model.GetCatalog()->Save(), S_OK);
        model.CloseCatalog();
    }

    // The program folder of a build is writable: its settings file lives beside it. This
    // run starts from one that only keeps the tip of the day away.
    const fs::path settingsFile = fs::path(program).parent_path() / "settings.ini";
    std::ofstream(settingsFile) << "[Settings\\Application]\nDayTipShowAtStartUp=0\n";

    const fs::path shot = ScreenshotFolder() / "program_started.png";
    fs::remove(shot);
    const int status = RunUnderX(qbwin::WideToUtf8(catalog), shot, "discs.vqdb - Quillbrook");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ExpectPainted(shot);

    // The settings, the recent list and the layout were written on the way out.
    CVQAppSettings settings;
    SAppSettingsPlaces places;
    places.programFolder = qbwin::Utf8ToWide(fs::path(program).parent_path().string());
    ASSERT_EQ(LoadAppSettings(settings, places), S_OK);
    EXPECT_EQ(settings.m_strLastCatalogPath, catalog);
    EXPECT_FALSE(settings.m_strSkinResourcePath.empty());
    CVQSettingsFileRegImpl reg(HKEY_CURRENT_USER, L"software\\Quillbrook");
    bool firstStartDone = false;
    EXPECT_TRUE(reg.GetBool(L"FirstStartCompleted", firstStartDone) && firstStartDone);
    std::shared_ptr<CVQSettingsFileI> recent;
    ASSERT_TRUE(reg.OpenSubSettings(L"MRU", true, true, recent));
    std::wstring first;
    EXPECT_TRUE(recent->GetString(L"catalog1", first));
    EXPECT_EQ(first, catalog);
    EXPECT_TRUE(fs::exists(dir.Path() / "config" / "quillbrook" / "quillbrook.cfg"));
    fs::remove(settingsFile);
}
