// Renaming and deleting in the catalogue list as a person does, with the keys and the mouse:
// the program in this process on a copy of the demo catalogue with a scanned folder
// ("Docs" with six files, "notes.txt" beside it).

#include "app/program/tests/ProgramTestFixture.h"

#include "app/commands/VQItemCommandTables.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/catalog/VQCatalogUI.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/items/CCmdCtrlIS.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "views/list/helpers/VQListViewHelpers.h"
#include "catalog/catalog/CVQCatalog.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "platform/ui/commands/CCommandActions.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/win/StrConv.h"
#include "testsupport/ScopedFileLimits.h"
#include "testsupport/model/CVolumeServiceTestDouble.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/views/CAppViewManager.h"
#include "views/list/lists/CAppViewCatListImpl.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <linux/securebits.h>
#include <sys/prctl.h>

namespace fs = std::filesystem;

namespace {

// For as long as it lives, the calling thread's access checks (access(2)) ask with its
// effective capabilities, as the file system does; the superuser's are otherwise the
// permitted ones. Nothing where the thread may not change it (not the superuser).
class ScopedAccessAsEffective {
public:
    ScopedAccessAsEffective() : m_saved(::prctl(PR_GET_SECUREBITS))
    {
        m_changed = m_saved >= 0 && ::prctl(PR_SET_SECUREBITS, m_saved | SECBIT_NO_SETUID_FIXUP) == 0;
    }
    ~ScopedAccessAsEffective()
    {
        if (m_changed)
            ::prctl(PR_SET_SECUREBITS, m_saved);
    }
    ScopedAccessAsEffective(const ScopedAccessAsEffective&) = delete;
    ScopedAccessAsEffective& operator=(const ScopedAccessAsEffective&) = delete;

private:
    int m_saved = -1;
    bool m_changed = false;
};

// Whether the control shows a name editor.
bool Editing(const QAbstractItemView* control)
{
    for (const QLineEdit* edit : control->findChildren<QLineEdit*>())
        if (edit->isVisible())
            return true;
    return false;
}


class ItemRenameDeleteTest : public ProgramTestFixture {
protected:
    void SetUp() override
    {
        ProgramTestFixture::SetUp();
        if (HasFatalFailure())
            return;
        const fs::path tree = dir.Path() / "tree";
        fs::create_directories(tree / "Docs");
        for (int i = 1; i <= 6; ++i)
            std::ofstream(tree / "Docs" / ("page" + std::to_string(i) + ".txt")) << "page " << i;
        std::ofstream(tree / "notes.txt") << "notes";

        SAppEnvironment env = ProgramEnv();
        env.launcher = [this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        };
        env.linkLauncher = env.launcher;
        frame = StartOnDemoCopy(std::move(env), QSize(1100, 760));
        ASSERT_NE(frame, nullptr);
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        catalog = FindAppModel<CVQAppModelCatalogImpl>()->GetCatalog();
        ASSERT_NE(catalog, nullptr);
        // The folder is a medium of its own: its files are the disc's.
        volumes.SetDrive({tree.wstring(), L"TREE", 0x2468ACE0});
        const std::uint64_t discId = ScanThroughEngine(catalog, tree.wstring());
        ASSERT_NE(discId, 0u);
        ASSERT_EQ(catalog->GetISModule()->GetIS(discId, disc), S_OK);

        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            questions.push_back(box.text().toStdWString() + L"\n" + box.informativeText().toStdWString());
            // As for a person: the question is answered once it has the focus.
            if (answerWhenActive) {
                EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
            }
            QBUI::ClickTaskDialogButton(box, answer);
        });
    }

    void TearDown() override
    {
        QBUI::CTaskDialog::SetAutoAnswerHook({});
        if (catalog) {
            EXPECT_EQ(catalog->Save(), S_OK);
        }
        ProgramTestFixture::TearDown();
    }

    // The catalogue list, showing the folder, active.
    std::shared_ptr<QBUI::CAppViewCatListImpl> ListAt(const CVQISPtr& folder)
    {
        RKUIMFC::CAppViewManager& manager = *app->GetUIEngine()->GetViewManager();
        const RKUIMFC::CAppViewPtr view = QBUI::FindAppViewByKind(manager, QBUI::kAppViewCatList);
        const auto list = QBUI::QueryAppViewCatListImpl(view);
        if (!list)
            return nullptr;
        QBUI::ActivateAppView(manager, view, true);
        list->SetPendingFolder(*catalog->GetCatalogGUID(), folder->GetID());
        list->ShowPendingFolder();
        qbtest::PumpEvents(20);
        return list;
    }

    static QAbstractItemView* Control(const std::shared_ptr<QBUI::CAppViewCatListImpl>& list)
    {
        return qobject_cast<QAbstractItemView*>(list->GetCurrentDisplay()->GetControl());
    }

    CVQISPtr Child(const CVQISPtr& parent, const std::wstring& name)
    {
        // Read again: the item's child list as it is now.
        CVQISPtr fresh;
        if (catalog->GetISModule()->GetIS(parent->GetID(), fresh) != S_OK || !fresh)
            return nullptr;
        const CVQISColExPtr children = GetISChildrenCol(fresh);
        for (const CVQISPtr& child : *children) {
            if (GetISDisplayName(child) == name)
                return child;
        }
        return nullptr;
    }

    CVolumeServiceTestDouble volumes;
    QBUI::CMainFrame* frame = nullptr;
    std::shared_ptr<CVQCatalog> catalog;
    CVQISPtr disc;
    std::vector<std::vector<std::string>> launched;
    std::vector<std::wstring> questions;
    int answer = QBUI::kIdNo;
    bool answerWhenActive = false;
};

// F2 and a new name, then Edit > Delete instead of Enter: the user chose to delete, so the
// name is dropped as Esc drops it; the question names the item as it is and No leaves it so.
// F2, a new name, Enter: the row is renamed and keeps the keyboard focus, nothing is opened;
// Del then asks about that item by its new name and deletes it alone, not its folder.
TEST_F(ItemRenameDeleteTest, DelAfterARenameAsksAboutAndDeletesTheRenamedItem)
{
    const auto list = ListAt(disc);
    ASSERT_NE(list, nullptr);
    const CVQISPtr notes = Child(disc, L"notes.txt");
    ASSERT_NE(notes, nullptr);
    const SISKey notesKey(static_cast<LONGLONG>(notes->GetID()), 0);
    ASSERT_TRUE(list->SelectItem(notesKey, true));
    QAbstractItemView* control = Control(list);
    ASSERT_NE(control, nullptr);
    control->setFocus();
    qbtest::PumpEvents(10);
    const auto typeName = [&]() -> QLineEdit* {
        QTest::keyClick(control, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* edit : control->findChildren<QLineEdit*>())
            editor = edit->isVisible() ? edit : editor;
        if (editor)
            editor->setText(QStringLiteral("minutes.txt"));
        return editor;
    };

    ASSERT_NE(typeName(), nullptr) << "F2 did not start the rename";
    answer = QBUI::kIdNo;
    answerWhenActive = true;
    frame->OnCmdMsg(VQItemCmd::kDelete, CN_COMMAND, nullptr, nullptr);
    answerWhenActive = false;
    qbtest::PumpEvents(20);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(L"'notes.txt'"), std::wstring::npos) << qbwin::WideToUtf8(questions[0]);
    EXPECT_FALSE(Editing(control));
    EXPECT_NE(Child(disc, L"notes.txt"), nullptr);
    EXPECT_EQ(Child(disc, L"minutes.txt"), nullptr) << "No kept the name typed";
    questions.clear();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    ASSERT_EQ(QApplication::focusWidget(), control);

    launched.clear();
    QLineEdit* editor = typeName();
    ASSERT_NE(editor, nullptr) << "F2 did not start the rename";
    QTest::keyClick(editor, Qt::Key_Return);
    qbtest::PumpEvents(20);

    EXPECT_EQ(Child(disc, L"notes.txt"), nullptr);
    ASSERT_NE(Child(disc, L"minutes.txt"), nullptr);
    EXPECT_TRUE(launched.empty()) << "Enter opened " << launched.front().back();
    EXPECT_EQ(QApplication::focusWidget(), control) << "the focus left the list";
    SISKey focused;
    EXPECT_TRUE(list->GetFocusedIS(focused));
    EXPECT_EQ(focused, notesKey);
    qbtest::SaveScreenshot(frame, "program_renamed_row");

    // No: nothing goes. Yes: the renamed item goes, its folder and the folder beside it stay.
    const CVQISPtr docs = Child(disc, L"Docs");
    ASSERT_NE(docs, nullptr);
    answer = QBUI::kIdNo;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(L"'minutes.txt'"), std::wstring::npos) << qbwin::WideToUtf8(questions[0]);
    EXPECT_EQ(questions[0].find(L"Docs"), std::wstring::npos) << qbwin::WideToUtf8(questions[0]);
    EXPECT_NE(Child(disc, L"minutes.txt"), nullptr);

    answer = QBUI::kIdYes;
    // The question over, the window manager gives the main window back its activation.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    ASSERT_EQ(QApplication::focusWidget(), control) << "the question took the focus away";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    qbtest::PumpEvents(20);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(Child(disc, L"minutes.txt"), nullptr);
    EXPECT_NE(Child(disc, L"Docs"), nullptr);
    EXPECT_EQ(GetISChildrenCol(docs)->GetCount(), 6u);

    // A folder is named with what goes with it: the user clicks its row and presses Del.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QAbstractItemView* const rows = Control(list);
    QModelIndex docsRow;
    for (int row = 0; row < rows->model()->rowCount() && !docsRow.isValid(); ++row)
        if (rows->model()->index(row, 0).data().toString() == QStringLiteral("Docs"))
            docsRow = rows->model()->index(row, 0);
    ASSERT_TRUE(docsRow.isValid());
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(docsRow).center());
    QTest::qWait(QApplication::doubleClickInterval() + 150);
    answer = QBUI::kIdNo;
    ASSERT_EQ(QApplication::focusWidget(), rows);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_NE(questions[2].find(L"'Docs' and the 6 items in it"), std::wstring::npos) << qbwin::WideToUtf8(questions[2]);

    // An item chosen by code, with no input since: Del at once asks about it, whatever the
    // command bars' last pass made of Delete (here: disabled, as for no choice).
    QAction* remove = nullptr;
    for (QAction* action : frame->GetCommandActions().findChildren<QAction*>())
        remove = action->shortcuts().contains(QKeySequence(Qt::Key_Delete)) ? action : remove;
    ASSERT_NE(remove, nullptr);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    ASSERT_TRUE(list->SelectItem(SISKey(static_cast<LONGLONG>(docs->GetID()), 0), true));
    remove->setEnabled(false);
    ASSERT_EQ(QApplication::focusWidget(), rows);
    QTest::keyClick(rows, Qt::Key_Delete);
    ASSERT_EQ(questions.size(), 4u) << "Del after a choice by code asked nothing";
    EXPECT_NE(questions[3].find(L"'Docs' and the 6 items in it"), std::wstring::npos) << qbwin::WideToUtf8(questions[3]);
}

// A rename that the catalogue refuses says why in the catalogue's own words, over the window
// where the user renamed, and the item keeps its name: the item went while its new name was
// being typed (as an update of its medium or another window may take it), or the catalogue
// was opened read-only.
TEST_F(ItemRenameDeleteTest, ARenameTheCatalogueRefusesShowsItsWordsOverTheWindow)
{
    const fs::path catalogPath = dir.Path() / "demo.vqdb";
    struct Case {
        const char* what;
        const char* shot;
        std::wstring name, newName;
        std::function<void()> before;
        std::function<void(const CVQISPtr& item)> meanwhile;
        std::function<std::wstring(const CVQISPtr& item)> words;
    };
    const Case cases[] = {
        {"the item deleted meanwhile", "program_rename_of_deleted_item_box", L"notes.txt", L"minutes.txt", [] {},
         [&](const CVQISPtr& item) { ASSERT_EQ(catalog->GetISModule()->DeleteIS({item->GetID()}), S_OK); },
         [](const CVQISPtr& item) {
             return L"Item " + std::to_wstring(item->GetID()) + L" was deleted from the catalogue.";
         }},
        {"a read-only catalogue", "program_rename_in_read_only_catalog_box", L"Docs", L"Papers",
         [&] {
             // The file made read-only and the catalogue opened again, by a user the file's
             // permissions hold for (the superuser gives up overriding them for the open).
             ASSERT_EQ(catalog->Save(), S_OK);
             const ULONGLONG discId = disc->GetID();
             fs::permissions(catalogPath, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                             fs::perm_options::remove);
             {
                 ScopedNoPermissionOverride honoured;
                 ScopedAccessAsEffective asked;
                 EXPECT_EQ(QBUI::OpenCatalogUI({app->GetMainFrame(), app->GetUIEngine()}, catalogPath.wstring(), true, {}),
                           S_OK);
             }
             catalog = FindAppModel<CVQAppModelCatalogImpl>()->GetCatalog();
             ASSERT_NE(catalog, nullptr);
             ASSERT_TRUE(catalog->IsReadOnly());
             ASSERT_EQ(catalog->GetISModule()->GetIS(discId, disc), S_OK);
         },
         [](const CVQISPtr&) {},
         [](const CVQISPtr&) { return std::wstring(L"The catalog is read-only: the file may not be written by this user."); }},
    };
    std::vector<const QWidget*> owners;
    const char* shot = nullptr;
    QBUI::CTaskDialog::SetAutoAnswerHook([&](QMessageBox& box) {
        questions.push_back(box.text().toStdWString() + L"\n" + box.informativeText().toStdWString());
        owners.push_back(box.parentWidget());
        qbtest::SaveScreenshot(&box, shot);
        QBUI::ClickTaskDialogButton(box, QBUI::kIdOk);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shot = c.shot;
        c.before();
        if (HasFatalFailure())
            return;
        questions.clear();
        owners.clear();
        const auto list = ListAt(disc);
        ASSERT_NE(list, nullptr);
        const CVQISPtr item = Child(disc, c.name);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(list->SelectItem(SISKey(static_cast<LONGLONG>(item->GetID()), 0), true));
        QAbstractItemView* control = Control(list);
        ASSERT_NE(control, nullptr);
        control->setFocus();
        qbtest::PumpEvents(10);
        QTest::keyClick(control, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* edit : control->findChildren<QLineEdit*>())
            editor = edit->isVisible() ? edit : editor;
        ASSERT_NE(editor, nullptr) << "F2 did not start the rename";
        editor->setText(QString::fromStdWString(c.newName));
        c.meanwhile(item);
        QTest::keyClick(editor, Qt::Key_Return);
        qbtest::PumpEvents(20);

        ASSERT_EQ(questions.size(), 1u) << "the refused rename said nothing";
        EXPECT_NE(questions[0].find(c.words(item)), std::wstring::npos) << qbwin::WideToUtf8(questions[0]);
        EXPECT_EQ(owners[0], frame);
        EXPECT_EQ(Child(disc, c.newName), nullptr);
    }
    EXPECT_NE(Child(disc, L"Docs"), nullptr);
    // The read-only catalogue is not saved at the end.
    catalog.reset();
}

// Opening a folder chooses its first row; the first click on that row only chooses it, a
// second, slow click renames it.
TEST_F(ItemRenameDeleteTest, TheFirstClickAfterAFolderOpensDoesNotRename)
{
    const auto list = ListAt(disc);
    ASSERT_NE(list, nullptr);
    const CVQISPtr docs = Child(disc, L"Docs");
    ASSERT_NE(docs, nullptr);
    launched.clear();
    QAbstractItemView* control = Control(list);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(list->SelectItem(SISKey(static_cast<LONGLONG>(docs->GetID()), 0), true));
    const auto rowCentre = [&control](int row) { return control->visualRect(control->model()->index(row, 0)).center(); };
    const int settle = QApplication::doubleClickInterval() + 150;

    // The folder opens with a double click; its first row is chosen.
    const QModelIndex docsRow = control->currentIndex();
    ASSERT_TRUE(docsRow.isValid());
    QTest::mouseDClick(control->viewport(), Qt::LeftButton, {}, rowCentre(docsRow.row()));
    qbtest::PumpEvents(20);
    QTest::qWait(settle);
    CVQISPtr shown;
    ASSERT_TRUE(list->GetFolder(shown));
    ASSERT_EQ(shown->GetID(), docs->GetID()) << "the double click did not open the folder";
    control = Control(list);
    ASSERT_EQ(control->currentIndex().row(), 0);

    QTest::mouseClick(control->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QTest::qWait(settle);
    EXPECT_FALSE(Editing(control)) << "the first click renames";

    QTest::mouseClick(control->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QTest::qWait(settle);
    EXPECT_TRUE(Editing(control)) << "a second, slow click does not rename";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    qbtest::PumpEvents(10);
    EXPECT_TRUE(launched.empty());
}

} // namespace
