// The item-access prompts over a volume service of temporary drives and a mount table file of
// the test's: which mounted volume ends the prompt, locating by hand, and the end codes the
// copy acts on.

#include "app/shell/items/CCmdISAccessCopyCmdImpl.h"
#include "app/shell/items/CCmdISAccessWndOKCancelImpl.h"
#include "app/shell/items/CVQDlgPathAccessBase.h"
#include "core/resources/VQResources.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "model/origins/CVQInfOriginFactory.h"
#include "model/origins/CVQVolumeServiceI.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/commands/copy/ISFileOnMedia.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/model/CVolumeServiceTestDouble.h"
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/drives/CMountTableWatcher.h"
#include "uifw/widgets/wndhelpers/VQFileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using QBUI::CVQDlgPathAccessBase;

// The open prompt shows this value as two groups of four hex digits: 0x1A2B3C4D reads 1A2B-3C4D,
// which the first mount case checks.
constexpr DWORD kDiscSerial = 0x1A2B3C4D;
constexpr DWORD kCdrom = CVQVolumeServiceI::kDriveCdrom;
constexpr DWORD kRemovable = CVQVolumeServiceI::kDriveRemovable;

// Null when the dialog has no widget of that id or the widget is not a push button. The skip
// button check relies on that null; the callers that click at once need the button to exist.
QPushButton* ButtonOf(QWidget* dialog, int id)
{
    return qobject_cast<QPushButton*>(QBUI::FindWidgetById(dialog, id));
}

// A missing label and an empty one both give an empty string, so a comparison with a non-empty
// text fails in either case.
QString TextOf(QWidget* dialog, int id)
{
    const auto* label = qobject_cast<QLabel*>(QBUI::FindWidgetById(dialog, id));
    return label ? label->text() : QString();
}

class PathAccessPromptTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
        RegisterInfOriginFactories();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    // The cdrom folder is never created, so the stored path leads nowhere and a search for the
    // file has to go on to the prompt.
    void SetUp() override
    {
        SetVolumeService(volumes);
        // The disc was catalogued in the drive at <dir>/cdrom, which is empty now.
        storedRoot = (dir.Path() / "cdrom").wstring() + L"/";
        storedPath = storedRoot + L"Music/track.mp3";
        origin = std::make_shared<CVQInfOriginFSImpl>(kDiscSerial, kCdrom, storedRoot, L"MUSIC");
        // One line in the Linux mountinfo format, with mount id 1 for the root. The drives added
        // later name it as their parent.
        std::ofstream(mountTable) << "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n";
    }
    // The hook can hold references to locals of the finished test, so it is dropped here, and the
    // volume service is reset before the next fixture installs its own.
    void TearDown() override
    {
        SetFileDialogShownHook({});
        SetVolumeService(nullptr);
    }

    // A drive mounted at <dir>/name holding the catalogued file.
    std::wstring Mount(const std::string& name, DWORD serial, std::wstring label, DWORD kind)
    {
        // The root has no trailing slash. The path returned below is compared as a string with the
        // one the prompt finds, so its spelling counts.
        const fs::path root = dir.Path() / name;
        fs::create_directories(root / "Music");
        std::ofstream(root / "Music" / "track.mp3") << "audio";
        volumes->SetDrive({root.wstring(), std::move(label), serial, kind, static_cast<UINT>(kind)});
        return root.wstring() + L"/Music/track.mp3";
    }

    // The drive at <dir>/name appears in the mount table, as the prompt's watcher sees it.
    void TellMounted(CVQDlgPathAccessBase& dialog, const std::string& name)
    {
        // Counting starts at the root's id 1, so the first drive gets id 2 and the line "2 1 11:2
        // / <dir>/name ro - iso9660 /dev/sr2 ro". Lines are appended, so drives of earlier cases
        // stay in the table.
        const int id = ++mounts;
        std::ofstream(mountTable, std::ios::app)
            << id << " 1 11:" << id << " / " << (dir.Path() / name).string() << " ro - iso9660 /dev/sr" << id << " ro\n";
        auto* watcher = dialog.findChild<RKUIMFC::CMountTableWatcher*>();
        ASSERT_NE(watcher, nullptr);
        // Asking the watcher directly makes the outcome known when this call returns, and the
        // callers read the dialog's visibility right after it.
        watcher->Check();
    }

    // Asks for the stored file through the open commands' path (FindISFileOnMedia); act runs
    // on the shown prompt.
    bool Ask(const CCmdISAccessPtr& access, const std::function<void(CVQDlgPathAccessBase&)>& act, int& answer,
             std::wstring& found, CCmdISAccessI::EMode mode = CCmdISAccessI::kModeFile)
    {
        // The driver must exist before the search starts, because the search does not return while
        // the prompt is open.
        qbtest::ModalDriver driver([&](QWidget* shown) {
            auto* dialog = qobject_cast<CVQDlgPathAccessBase*>(shown);
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
        // Starts with a different value than the one expected below, so ThroughPrompt must have
        // been written by the search itself.
        VQCopy::EFoundHow how = VQCopy::EFoundHow::AtRecordedPath;
        const bool ok = VQCopy::FindISFileOnMedia(access, origin, storedPath, L"Music collection", mode, answer, found, how);
        // Without this check a prompt that never came up would skip all the expectations inside
        // act and go unnoticed.
        EXPECT_TRUE(driver.Acted());
        EXPECT_EQ(how, VQCopy::EFoundHow::ThroughPrompt);
        return ok;
    }

    ScopedTempDir dir;
    // Built from dir, so it has to be declared after it.
    const std::string mountTable = (dir.Path() / "mountinfo").string();
    int mounts = 1;
    std::shared_ptr<CVolumeServiceTestDouble> volumes = std::make_shared<CVolumeServiceTestDouble>();
    std::wstring storedRoot;
    std::wstring storedPath;
    CVQInfOriginPtr origin;
};

// The cases change one property at a time. The serial, the label and an optical kind must all fit;
// the kind need not equal the stored kCdrom, as the case with the optical bit and 7 shows.
TEST_F(PathAccessPromptTest, OnlyTheCataloguedDiscEndsThePromptWhenItIsMounted)
{
    struct SCase {
        const char* name;
        DWORD serial;
        const wchar_t* label;
        DWORD kind;
        // True when the prompt is expected to close by itself with OK.
        bool resolves;
    };
    const SCase cases[] = {
        {"the disc in another optical drive", kDiscSerial, L"MUSIC", kCdrom, true},
        {"the disc in a drive of another optical kind", kDiscSerial, L"MUSIC", CVQVolumeServiceI::kOpticalKindBit | 7,
         true},
        {"a stick with the disc's serial and label", kDiscSerial, L"MUSIC", kRemovable, false},
        {"another disc holding the path", 0x55556666, L"MUSIC", kCdrom, false},
        {"a disc of the serial with another label", kDiscSerial, L"OTHER", kCdrom, false},
    };
    int n = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string drive = "drive" + std::to_string(n++);
        bool stayedOpen = false;
        std::wstring mounted;
        int answer = 0;
        std::wstring found;
        const bool ok = Ask(
            std::make_shared<QBUI::CCmdISAccessWndOKCancelImpl>(mountTable),
            [&](CVQDlgPathAccessBase& dialog) {
                // The counter has already been raised for the drive name, so 1 means the first
                // case. The texts do not depend on the mounted drive, so one look is enough.
                if (n == 1) {
                    EXPECT_EQ(TextOf(&dialog, 815), QStringLiteral("MUSIC"));
                    EXPECT_EQ(TextOf(&dialog, 816), QStringLiteral("1A2B-3C4D"));
                    EXPECT_EQ(TextOf(&dialog, 824), QStringLiteral("Music collection"));
                    EXPECT_TRUE(TextOf(&dialog, 819).contains(QString::fromStdWString(storedPath)));
                    qbtest::SaveScreenshot(&dialog, "item_access_prompt_open");
                }
                mounted = Mount(drive, c.serial, c.label, c.kind);
                TellMounted(dialog, drive);
                stayedOpen = dialog.isVisible();
                // A prompt that stays open has to be cancelled here, or the modal call would never
                // return.
                if (stayedOpen)
                    ButtonOf(&dialog, QBUI::kIdCancel)->click();
                // The folder and its mount table line remain, so the volume service has to forget
                // the drive. Otherwise the matching disc of the first case could answer the
                // prompts of later cases.
                volumes->RemoveDrive((dir.Path() / drive).wstring());
            },
            answer, found);
        EXPECT_EQ(ok, c.resolves);
        EXPECT_EQ(stayedOpen, !c.resolves);
        EXPECT_EQ(answer, c.resolves ? QBUI::kIdOk : QBUI::kIdCancel);
        EXPECT_EQ(found, c.resolves ? mounted : std::wstring());
    }
}

TEST_F(PathAccessPromptTest, AFileOrFolderLocatedByHandIsTheAnswerWhereverItLies)
{
    // Neither the folder nor the file name agrees with the stored path, and no volume is
    // registered, so only the choice by hand can produce this answer.
    const fs::path elsewhere = dir.Path() / "backup" / "renamed.mp3";
    fs::create_directories(elsewhere.parent_path());
    std::ofstream(elsewhere) << "audio";
    struct SCase {
        CCmdISAccessI::EMode mode;
        fs::path pick;
        QString offered; // what the file dialog shows first
    };
    const SCase cases[] = {
        {CCmdISAccessI::kModeFile, elsewhere, QStringLiteral("track.mp3")},
        {CCmdISAccessI::kModeFolder, elsewhere.parent_path(), QString()},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        QString offered;
        QStringList filters;
        SetFileDialogShownHook([&](QFileDialog& dialog) {
            // Read before selectFile changes the selection, so this is what the prompt itself
            // offered.
            const QStringList selected = dialog.selectedFiles();
            offered = selected.isEmpty() ? QString() : QFileInfo(selected.front()).fileName();
            filters = dialog.nameFilters();
            dialog.selectFile(QString::fromStdWString(c.pick.wstring()));
            // QFileDialog declares accept as protected, while in QDialog it is public. The call is
            // virtual and still runs the file dialog's own version.
            static_cast<QDialog&>(dialog).accept();
        });
        int answer = 0;
        std::wstring found;
        const bool ok = Ask(
            std::make_shared<QBUI::CCmdISAccessWndOKCancelImpl>(),
            [](CVQDlgPathAccessBase& dialog) { ButtonOf(&dialog, CVQDlgPathAccessBase::kLocateButton)->click(); },
            answer, found, c.mode);
        EXPECT_TRUE(ok);
        EXPECT_EQ(answer, QBUI::kIdOk);
        EXPECT_EQ(fs::path(found), c.pick);
        if (c.mode == CCmdISAccessI::kModeFile) {
            EXPECT_EQ(offered, c.offered);
            // Every file, names without a dot too.
            EXPECT_EQ(filters, QStringList{QStringLiteral("All files (*)")});
        }
    }
}

// The copy's prompt is used here because it has both skip buttons. The code of the pressed button
// must come back as the answer, so that the caller can tell the three apart.
TEST_F(PathAccessPromptTest, CancelAndTheCopysSkipButtonsAnswerFalseWithTheirCode)
{
    for (int button : {QBUI::kIdCancel, QBUI::kIdSkip, QBUI::kIdSkipDisk}) {
        SCOPED_TRACE(button);
        // A file dialog left without a choice changes nothing.
        SetFileDialogShownHook([](QFileDialog& dialog) { static_cast<QDialog&>(dialog).reject(); });
        int answer = 0;
        // A marker text: the search must leave the output path alone when it answers false.
        std::wstring found = L"untouched";
        const bool ok = Ask(
            std::make_shared<QBUI::CCmdISAccessCopyCmdImpl>(mountTable),
            [&](CVQDlgPathAccessBase& dialog) {
                ButtonOf(&dialog, CVQDlgPathAccessBase::kLocateButton)->click();
                // Rejecting the file dialog must return to the open prompt, which then still takes
                // the button under test.
                ASSERT_TRUE(dialog.isVisible());
                if (button == QBUI::kIdCancel)
                    qbtest::SaveScreenshot(&dialog, "item_access_prompt_copy");
                ButtonOf(&dialog, button)->click();
            },
            answer, found);
        EXPECT_FALSE(ok);
        EXPECT_EQ(answer, button);
        EXPECT_EQ(found, L"untouched");
    }
    // The open commands' prompt has no skip buttons.
    int answer = 0;
    std::wstring found;
    Ask(
        std::make_shared<QBUI::CCmdISAccessWndOKCancelImpl>(),
        [](CVQDlgPathAccessBase& dialog) {
            // Relies on the helper giving null for an id the dialog does not have.
            EXPECT_EQ(ButtonOf(&dialog, QBUI::kIdSkip), nullptr);
            dialog.reject(); // Escape
        },
        answer, found);
    EXPECT_EQ(answer, QBUI::kIdCancel);
}

} // namespace
