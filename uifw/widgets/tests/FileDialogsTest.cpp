/*
 * Checks the filter list, the catalog open and save dialogs and the folder browser, with a hook
 * playing the user. The hook receives the QFileDialog once it is shown, reads its state, and types
 * or selects and accepts, while the browse call under test is still waiting. The fixture supplies
 * a string table, a temporary folder and settings redirected into it, so the remembered folder
 * stays inside the test.
 */
#include "uifw/widgets/wndhelpers/CCatalogDocInfo.h"
#include "uifw/widgets/wndhelpers/CFileDlgFilter.h"
#include "uifw/widgets/wndhelpers/CFolderBrowser.h"
#include "uifw/widgets/wndhelpers/CVQValidatePathFSImpl.h"
#include "uifw/widgets/wndhelpers/VQFileDialogs.h"

#include "core/settings/CVQSettingsFileRegImpl.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/ui/WidgetShots.h"
#include "testsupport/uifw/ScopedStringTable.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct ScopedFileDialogHook {
    // The hooks used below capture local variables by reference. They must be declared after those
    // variables, so that the hook is removed first.
    explicit ScopedFileDialogHook(std::function<void(QFileDialog&)> hook) { SetFileDialogShownHook(std::move(hook)); }
    ~ScopedFileDialogHook() { SetFileDialogShownHook({}); }
};

class FileDialogs : public ::testing::Test {
protected:
    ScopedStringTable m_strings{{{5001, "Quillbrook catalogs"}, {5002, ".vqdb"}, {5003, "All files"}, {5004, ".*"}}};
    ScopedTempDir m_tmp;
    // The order of the members matters: the path needs m_tmp, and the variable has to be set
    // before m_settings is created, so that the settings are kept below the temporary folder.
    ScopedEnv m_configHome{"XDG_CONFIG_HOME", (m_tmp.Path() / "config").string()};
    CVQSettingsFilePtr m_settings =
        std::make_shared<CVQSettingsFileRegImpl>(HKEY_CURRENT_USER, L"software\\Quillbrook");
};

TEST_F(FileDialogs, FilterEntriesFollowTheSeparator)
{
    CFileDlgFilter filter;
    filter.Reset(CFileDlgFilter::kSeparatorBar);
    ASSERT_TRUE(filter.AddFilter(5001, 5002));
    ASSERT_TRUE(filter.AddFilter(5003, 5004));
    // Each entry is a name and a pattern, both closed by the separator. "Quillbrook catalogs" and
    // ".vqdb" give the name "Quillbrook catalogs (*.vqdb)" and the pattern "*.vqdb".
    EXPECT_EQ(filter.GetBuffer(), L"Quillbrook catalogs (*.vqdb)|*.vqdb|All files (*.*)|*.*|");
    EXPECT_EQ(filter.GetBuffer().c_str()[filter.GetBuffer().size()], L'\0');
    EXPECT_EQ(filter.ToNameFilters(), (QStringList{"Quillbrook catalogs (*.vqdb)", "All files (*.*)"}));

    // A missing string: false, and the buffer as it was.
    EXPECT_FALSE(filter.AddFilter(5001, 9999));
    EXPECT_EQ(filter.GetBuffer(), L"Quillbrook catalogs (*.vqdb)|*.vqdb|All files (*.*)|*.*|");

    filter.Reset(CFileDlgFilter::kSeparatorNul);
    ASSERT_TRUE(filter.AddFilter(5001, 5002));
    // The length is given because the literal holds NULs and would otherwise end at the first: 28
    // characters of name, 6 of pattern and 2 separators make 36. The string's own terminator then
    // supplies the second NUL that ends such a list.
    EXPECT_EQ(filter.GetBuffer(), std::wstring(L"Quillbrook catalogs (*.vqdb)\0*.vqdb\0", 36));
    EXPECT_EQ(filter.ToNameFilters(), QStringList{"Quillbrook catalogs (*.vqdb)"});
    // Another kind keeps the separator.
    filter.Reset(7);
    // The NUL comes from the Reset before; the unknown kind still empties the buffer.
    EXPECT_EQ(filter.GetSeparator(), L'\0');
    EXPECT_TRUE(filter.GetBuffer().empty());
}

TEST_F(FileDialogs, SaveWithACurrentPathAsksNothing)
{
    CFileDlgFilter filter;
    filter.AddFilter(5001, 5002);
    CCatalogDocInfo doc(filter, L"*.vqdb", m_settings);
    EXPECT_EQ(doc.GetDefaultExtension(), L"vqdb");
    doc.SetPath(L"/home/user/discs.vqdb");
    int shown = 0;
    // The hook only counts and accepts nothing, so the forced dialog below ends without a choice.
    ScopedFileDialogHook hook([&](QFileDialog&) { ++shown; });
    std::wstring path;
    ASSERT_TRUE(doc.BrowseSave(false, path));
    EXPECT_EQ(path, L"/home/user/discs.vqdb");
    EXPECT_EQ(shown, 0);
    // Asked always: the dialog comes, and cancelling it answers false.
    EXPECT_FALSE(doc.BrowseSave(true, path));
    EXPECT_EQ(shown, 1);
}

TEST_F(FileDialogs, OpenStartsInTheLastFolderAndRemembersTheNewOne)
{
    const auto folderA = m_tmp.Path() / "a";
    const auto folderB = m_tmp.Path() / "b";
    std::filesystem::create_directories(folderA);
    std::filesystem::create_directories(folderB);
    m_tmp.Write("b/films.vqdb", "x");
    // The start folder is read from this value, so it must be stored before the dialog opens.
    m_settings->SetString(L"LastOpenDBPath", folderA.wstring());

    CFileDlgFilter filter;
    filter.AddFilter(5001, 5002);
    CCatalogDocInfo doc(filter, L"*.vqdb", m_settings);
    EXPECT_EQ(doc.GetBrowseStartFolder(), folderA.wstring());
    QString startedIn;
    QStringList filters;
    ScopedFileDialogHook hook([&](QFileDialog& dialog) {
        startedIn = dialog.directory().absolutePath();
        filters = dialog.nameFilters();
        dialog.selectFile(QString::fromStdString((folderB / "films.vqdb").string()));
        // QFileDialog makes accept() protected while QDialog has it public. The cast gives access,
        // and the virtual call still runs the file dialog's own checks.
        static_cast<QDialog&>(dialog).accept();
    });
    std::wstring path;
    ASSERT_TRUE(doc.BrowseOpen(path));
    EXPECT_EQ(path, (folderB / "films.vqdb").wstring());
    EXPECT_EQ(startedIn.toStdString(), folderA.string());
    EXPECT_EQ(filters, QStringList{"Quillbrook catalogs (*.vqdb)"});
    // Accepting a file in b replaces the remembered folder a.
    EXPECT_EQ(doc.GetBrowseStartFolder(), folderB.wstring());
}

TEST_F(FileDialogs, TheFolderBrowserKeepsARefusedChoiceOpen)
{
    const auto music = m_tmp.Path() / "music";
    std::filesystem::create_directories(music);
    CFolderBrowser browser(nullptr, L"Choose the folder to scan", L"Folders on disk only", music.wstring(),
                           std::make_shared<CVQValidatePathFSImpl>());
    bool stayedOpen = false;
    QString status;
    ScopedFileDialogHook hook([&](QFileDialog& dialog) {
        if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("statusText")))
            status = label->text();
        qbtest::SaveScreenshot(&dialog, "folder-browser");
        // The user types a folder that is not there, then one that is.
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString((m_tmp.Path() / "no such folder").string()));
        static_cast<QDialog&>(dialog).accept();
        // An accepted dialog is hidden, so being visible here means that the missing folder was
        // refused. The second accept, with an existing folder, lets Browse return.
        stayedOpen = dialog.isVisible();
        name->setText(QString::fromStdString(music.string()));
        static_cast<QDialog&>(dialog).accept();
    });
    std::wstring folder;
    ASSERT_TRUE(browser.Browse(folder));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(status, "Folders on disk only");
    EXPECT_EQ(std::filesystem::path(folder), music);
}

} // namespace
