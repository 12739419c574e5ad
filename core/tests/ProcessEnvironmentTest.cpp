/*
 * Checks the desktop side of the program: application folders, the help viewer, starting programs
 * and file type registration. The fixture points HOME and the XDG variables into a temporary
 * folder before a test body runs, and the code under test resolves its paths from them. Where a
 * program would be started, a recording launcher takes the argument vector instead. The tests then
 * compare the files on disk and the recorded calls with what is expected.
 */
#include "core/desktop/CFileTypeReg.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"
#include "core/desktop/CHtmlHelpHlpr.h"
#include "core/desktop/VQEnvironment.h"
#include "core/desktop/VQLaunch.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every XDG variable and HOME point into a fresh temporary folder for the test's life,
// so nothing of the real user's desktop is read or touched.
class ProcessEnvironment : public ::testing::Test {
protected:
    // Only the home folder is made. The data, shared and config folders do not exist yet, so a
    // test that finds them filled knows the code created them.
    void SetUp() override { fs::create_directories(m_root / "home"); }

    static std::wstring W(const fs::path& p) { return qbwin::Utf8ToWide(p.string()); }
    // A missing file reads as an empty string, which makes the searches in the tests fail rather
    // than throw.
    static std::string ReadAll(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // The order of these members matters: the folder must exist before the variables that name it,
    // and on destruction the variables go first and the folder last.
    ScopedTempDir m_tmp;
    fs::path m_root = m_tmp.Path();
    ScopedEnv m_home{"HOME", (m_root / "home").string()};
    ScopedEnv m_dataHome{"XDG_DATA_HOME", (m_root / "data").string()};
    ScopedEnv m_configHome{"XDG_CONFIG_HOME", (m_root / "config").string()};
    // A colon-separated list. The common application data folder is expected in its first entry.
    ScopedEnv m_dataDirs{"XDG_DATA_DIRS", (m_root / "shared").string() + ":/usr/share"};
};

// Records what would have been started.
struct CRecordingLauncher {
    std::vector<std::vector<std::string>> calls;
    // The function returned holds this object's address, so the recorder must outlive whatever is
    // given the launcher and must not move. It answers true, so callers take the program as
    // started.
    VQLauncher Launcher()
    {
        return [this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return true;
        };
    }
};

TEST_F(ProcessEnvironment, AppDataFoldersAreCreatedUnderXdgFolders)
{
    struct Case {
        int id;
        fs::path base;
    } cases[] = {
        {CSIDL_APPDATA, m_root / "data"},
        {CSIDL_COMMON_APPDATA, m_root / "shared"},
    };
    for (const auto& c : cases) {
        std::wstring path = L"unchanged";
        ASSERT_TRUE(GetSpecialFolder(L"Quillbrook", c.id, L"", path)) << c.id;
        // Without a subfolder the path ends in a slash; with one, as below, it does not. Code that
        // appends a file name has to know which form it holds.
        EXPECT_EQ(path, W(c.base / "Quillbrook") + L"/");
        EXPECT_TRUE(fs::is_directory(c.base / "Quillbrook"));

        ASSERT_TRUE(GetSpecialFolder(L"Quillbrook", c.id, L"Logs", path));
        EXPECT_EQ(path, W(c.base / "Quillbrook" / "Logs"));
        EXPECT_TRUE(fs::is_directory(path));
        // A second call finds the folder there and still succeeds.
        EXPECT_TRUE(GetSpecialFolder(L"Quillbrook", c.id, L"Logs", path));
    }
    std::wstring path;
    ASSERT_TRUE(GetUserAppDataFolder(L"Quillbrook", L"", path));
    EXPECT_EQ(path.back(), L'/');
}

TEST_F(ProcessEnvironment, RelativeXdgDataHomeIsIgnored)
{
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    // XDG paths have to be absolute. The relative one is passed over and the default under HOME,
    // .local/share, takes its place.
    std::wstring path;
    ASSERT_TRUE(GetUserAppDataFolder(L"Quillbrook", L"", path));
    EXPECT_EQ(path, W(m_root / "home" / ".local" / "share" / "Quillbrook") + L"/");
}

TEST_F(ProcessEnvironment, FolderFailuresLeavePathUnchanged)
{
    // A file where the folder should be.
    fs::create_directories(m_root / "data");
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the call that runs into it.
    std::ofstream(m_root / "data" / "Blocked") << "x";
    std::wstring path = L"unchanged";
    EXPECT_FALSE(GetUserAppDataFolder(L"Blocked", L"Sub", path));
    // An id that maps to no folder fails in the same way as a folder that cannot be made. Both
    // calls share one path variable, so the check below covers both.
    EXPECT_FALSE(GetSpecialFolder(L"Quillbrook", 0x7777, L"", path));
    EXPECT_EQ(path, L"unchanged");
}

TEST_F(ProcessEnvironment, DocumentsFolderFollowsUserDirs)
{
    std::wstring path;
    // With no user-dirs.dirs file the folder falls back to Documents under HOME.
    ASSERT_TRUE(GetDocumentsFolder(L"Catalogs", path));
    EXPECT_EQ(path, W(m_root / "home" / "Documents" / "Catalogs"));
    EXPECT_TRUE(fs::is_directory(path));

    fs::create_directories(m_root / "config");
    std::ofstream(m_root / "config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                          << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                          << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    // The same call now follows the file, so the earlier answer was not kept. "$HOME/Papers" is
    // expanded with the fixture's HOME, and the desktop line is passed over.
    ASSERT_TRUE(GetDocumentsFolder(L"Catalogs", path));
    EXPECT_EQ(path, W(m_root / "home" / "Papers" / "Catalogs"));
}

TEST_F(ProcessEnvironment, SupportedOSVersion)
{
    EXPECT_TRUE(IsSupportedOSVersion());
}

TEST(CHtmlHelpHlpr, OpensHelpThroughArgumentVector)
{
    // Declared outside the block so that it is still there when the help object is destroyed. The
    // count of two below then also shows that destruction starts nothing.
    CRecordingLauncher rec;
    {
        CHtmlHelpHlpr help(rec.Launcher());
        EXPECT_FALSE(help.DisplayContents()); // not initialised: nothing is started
        help.Initialize(L"/opt/qb/help/Guide \"1\" & more.html", nullptr);
        EXPECT_TRUE(help.DisplayContents());
        EXPECT_TRUE(help.DisplayContext(4021));
    }
    ASSERT_EQ(rec.calls.size(), 2u);
    // The whole address is one argument and no shell reads it, so the only encoding is that of a
    // URI: space %20, quote %22, ampersand %26. A context number follows as the fragment.
    const std::string uri = "file:///opt/qb/help/Guide%20%221%22%20%26%20more.html";
    EXPECT_EQ(rec.calls[0], (std::vector<std::string>{"xdg-open", uri}));
    EXPECT_EQ(rec.calls[1], (std::vector<std::string>{"xdg-open", uri + "#4021"}));
}

TEST(CHtmlHelpHlpr, DestroyedWithoutInitializeStartsNothing)
{
    CRecordingLauncher rec;
    { CHtmlHelpHlpr help(rec.Launcher()); }
    EXPECT_TRUE(rec.calls.empty());
}

TEST(VQLaunch, MissingProgramIsReportedNotStarted)
{
    // Without a program name there is nothing to start. In the next case the name is well formed
    // but the file is missing, and the caller still learns of it from the return value.
    EXPECT_FALSE(LaunchDetached({}));
    EXPECT_FALSE(LaunchDetached({"/nonexistent/qb-no-such-program"}));
}

TEST_F(ProcessEnvironment, FileTypeRegistrationWritesMimeTypeAndDesktopEntry)
{
    CRecordingLauncher rec;
    // The version holds the major number in the high byte and the minor in the low one: 0x0203
    // gives "2.3". The program path is chosen to contain each character that a desktop entry
    // treats specially.
    CFileTypeReg reg(L"Quillbrook", 0x0203, L"/opt/My \"QB\" $dir\\bin/quillbrook%", rec.Launcher());
    EXPECT_EQ(reg.GetVersionText(), L"2.3");
    EXPECT_EQ(reg.GetProgID(L".qbc"), L"Quillbrook.qbc.2.3");

    ASSERT_TRUE(reg.Register(L".qbc", L"Quillbrook <catalog> & more", 1));
    const fs::path data = m_root / "data";
    // The file name is made of the lower-case program name and the extension without its dot.
    const std::string xml = ReadAll(data / "mime" / "packages" / "quillbrook-qbc.xml");
    EXPECT_NE(xml.find("<mime-type type=\"application/x-quillbrook-qbc\">"), std::string::npos);
    EXPECT_NE(xml.find("<comment>Quillbrook &lt;catalog&gt; &amp; more</comment>"), std::string::npos);
    EXPECT_NE(xml.find("<glob pattern=\"*.qbc\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<icon name=\"quillbrook-1\"/>"), std::string::npos);

    const fs::path desktopFile = data / "applications" / "Quillbrook.qbc.2.3.desktop";
    // Two layers of escaping apply in turn. A '$' becomes \$ for the quoted argument and \\$ as a
    // string value; a single backslash becomes two and then four.
    const std::string desktop = ReadAll(desktopFile);
    // Quote, dollar and backslash are escaped for the quoted argument, the backslashes
    // then again as a string value; '%' doubled.
    EXPECT_NE(desktop.find("Exec=\"/opt/My \\\\\"QB\\\\\" \\\\$dir\\\\\\\\bin/quillbrook%%\" %f\n"),
              std::string::npos)
        << desktop;
    EXPECT_NE(desktop.find("MimeType=application/x-quillbrook-qbc;\n"), std::string::npos);
    EXPECT_NE(desktop.find("[Desktop Entry]\nType=Application\n"), std::string::npos);

    ASSERT_EQ(rec.calls.size(), 2u);
    // Each tool is given the folder it indexes, not the file just written.
    EXPECT_EQ(rec.calls[0], (std::vector<std::string>{"update-mime-database", (data / "mime").string()}));
    EXPECT_EQ(rec.calls[1],
              (std::vector<std::string>{"update-desktop-database", (data / "applications").string()}));

    // Registering again rewrites the same content and succeeds; no temporary file is left.
    ASSERT_TRUE(reg.Register(L".qbc", L"Quillbrook <catalog> & more", 1));
    EXPECT_EQ(ReadAll(desktopFile), desktop);
    EXPECT_EQ(ReadAll(data / "mime" / "packages" / "quillbrook-qbc.xml"), xml);
    // The recorder runs no tool, so no cache files appear, and a temporary file left behind would
    // raise the count above two.
    std::size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(data))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2u);
}

TEST_F(ProcessEnvironment, FileTypeRegistrationUpdatesTheDatabasesOnlyWhenSomethingChanged)
{
    CRecordingLauncher rec;
    CFileTypeReg reg(L"Quillbrook", 0x0200, L"/usr/bin/quillbrook", rec.Launcher());
    const fs::path data = m_root / "data";
    const fs::path mimeCache = data / "mime" / "mime.cache";
    const fs::path desktopCache = data / "applications" / "mimeinfo.cache";
    const fs::path desktopFile = data / "applications" / "Quillbrook.qbc.2.0.desktop";
    // What the database tools leave behind, written after the files they index.
    const auto built = [](const fs::path& cache) {
        // Dating the cache five seconds ahead makes it newer than the files it indexes, even where
        // file times are coarse.
        std::ofstream(cache) << "cache";
        fs::last_write_time(cache, fs::file_time_type::clock::now() + std::chrono::seconds(5));
    };
    struct SCase {
        const char* what;
        std::function<void()> before;
        const wchar_t* description;
        std::vector<std::string> tools;
    };
    // The cases depend on their order, as each starts from the files the one before left. In the
    // fourth the caches still carry their future dates, yet both tools run, because the changed
    // description rewrites the files. In the last one nothing is rewritten and only the desktop
    // cache is older than its file, so one tool is enough.
    const std::vector<SCase> cases = {
        {"first registration", [] {}, L"Catalogue", {"update-mime-database", "update-desktop-database"}},
        {"same files, databases never built", [] {}, L"Catalogue", {"update-mime-database", "update-desktop-database"}},
        {"same files, databases built", [&] { built(mimeCache); built(desktopCache); }, L"Catalogue", {}},
        {"description changed", [] {}, L"Catalogue file", {"update-mime-database", "update-desktop-database"}},
        {"desktop entry newer than its database",
         [&] {
             built(mimeCache);
             fs::last_write_time(desktopCache, fs::last_write_time(desktopFile) - std::chrono::seconds(5));
         },
         L"Catalogue file",
         {"update-desktop-database"}},
    };
    for (const SCase& c : cases) {
        c.before();
        // Registrations of earlier cases must not count for this one.
        rec.calls.clear();
        ASSERT_TRUE(reg.Register(L".qbc", c.description, 1)) << c.what;
        std::vector<std::string> tools;
        for (const auto& call : rec.calls)
            tools.push_back(call.at(0));
        EXPECT_EQ(tools, c.tools) << c.what;
    }
}

TEST_F(ProcessEnvironment, FileTypeRegistrationRefusesBadExtensions)
{
    CRecordingLauncher rec;
    CFileTypeReg reg(L"Quillbrook", 0x0200, L"/usr/bin/quillbrook", rec.Launcher());
    // The extension becomes part of file names and of the glob pattern, so an empty one, bare
    // dots, path separators, wildcards and line breaks are turned down before a file is written or
    // a tool started.
    for (const wchar_t* ext : {L"", L".", L"..", L"../../evil", L"q*c", L"a\nb"})
        EXPECT_FALSE(reg.Register(ext, L"x", 1)) << qbwin::WideToUtf8(ext);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_FALSE(fs::exists(m_root / "evil"));
}

} // namespace
