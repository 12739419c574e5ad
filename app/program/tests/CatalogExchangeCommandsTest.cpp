// The catalogue exchange wizard in the whole program: Export Catalog to XML writes the demo
// catalogue into a file through the wizard, Import Catalog from XML reads it back below the
// discs root, notes included; an export to a folder that is not there and a damaged import
// file each end in a warning, with the catalogue's items as they were.

#include "app/program/tests/ProgramTestFixture.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/catalog/CCmdCtrlCatalog.h"
#include "app/shell/frame/CMainFrame.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/notes/CVQCatModuleISNotesI.h"
#include "core/resources/VQResources.h"
#include "dialogs/exchange/CVQPropPageCatExp.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/routing/VQCommandState.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QWizard>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class CatalogExchangeCommandsTest : public ProgramTestFixture {
protected:
    void SetUp() override
    {
        ProgramTestFixture::SetUp();
        // Warnings are kept; the closing program's save question is answered No.
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            const std::wstring text = box.text().toStdWString();
            if (box.buttons().size() > 1) {
                QBUI::ClickTaskDialogButton(box, 7);
                return;
            }
            warnings.push_back(text);
            qbtest::SaveScreenshot(&box, "program_exchange_warning_" + std::to_string(++shots));
            box.accept();
        });
    }
    void TearDown() override
    {
        ProgramTestFixture::TearDown();
        QBUI::CTaskDialog::SetAutoAnswerHook({});
    }

    void StartOnDemo()
    {
        SAppEnvironment env = ProgramEnv();
        env.runModal = [](QDialog& dialog) { return dialog.exec(); };
        ASSERT_TRUE(StartOnDemoCopy(std::move(env)));
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        catalog = FindAppModel<CVQAppModelCatalogImpl>()->GetCatalog();
        ASSERT_NE(catalog, nullptr);
    }

    // Runs the command; the wizard it shows is answered like a user: catalogue data, the
    // path typed in, Finish.
    bool RunWizard(UINT command, const fs::path& path, const std::string& shot = {})
    {
        qbtest::ModalDriver driver([&](QWidget* modal) {
            auto* wizard = qobject_cast<QWizard*>(modal);
            ASSERT_NE(wizard, nullptr);
            auto* data = qobject_cast<QRadioButton*>(
                QBUI::FindWidgetById(wizard, QBUI::CVQPropPageCatExpSelKind::kIdKindData));
            ASSERT_NE(data, nullptr);
            data->setChecked(true);
            wizard->next();
            auto* field = qobject_cast<QLineEdit*>(
                QBUI::FindWidgetById(wizard->currentPage(), QBUI::CVQPropPageCatExpData::kIdPath));
            ASSERT_NE(field, nullptr);
            field->setText(QString::fromStdWString(path.wstring()));
            if (!shot.empty())
                qbtest::SaveScreenshot(wizard, shot);
            wizard->button(QWizard::FinishButton)->click();
        });
        frame->OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
        return driver.Acted();
    }

    std::vector<std::wstring> DiscNames() const
    {
        CVQISPtr root;
        EXPECT_EQ(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        std::vector<std::wstring> names;
        const CVQISColExPtr discs = GetISChildrenCol(root);
        for (std::size_t i = 0; i < discs->GetCount(); ++i)
            names.push_back(GetISDisplayName(discs->GetAt(i)));
        std::sort(names.begin(), names.end());
        return names;
    }

    // The items below the item, at every depth.
    static std::size_t CountBelow(const CVQISPtr& item)
    {
        const CVQISColExPtr children = GetISChildrenCol(item);
        std::size_t count = children->GetCount();
        for (std::size_t i = 0; i < children->GetCount(); ++i)
            count += CountBelow(children->GetAt(i));
        return count;
    }

    std::size_t CountBelowDiscs() const
    {
        CVQISPtr root;
        EXPECT_EQ(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        return CountBelow(root);
    }

    DWORD ItemCount() const
    {
        DWORD count = 0;
        EXPECT_EQ(catalog->GetISModule()->GetISCount(count), S_OK);
        return count;
    }

    std::shared_ptr<CVQCatModuleISNotesI> Notes() const
    {
        CVQCatModulePtr module;
        if (!catalog->GetModule(GUID_CM_ISNotes, &module))
            return nullptr;
        return VQQueryInterface<CVQCatModuleISNotesI>(module, IID_CVQCatModuleISNotesI);
    }

    // The texts of every note of the catalogue, sorted.
    std::vector<std::wstring> NoteTexts() const
    {
        std::vector<std::wstring> texts;
        std::vector<std::uint64_t> ids;
        EXPECT_TRUE(Notes()->GetNotedISIDs(ids));
        for (const std::uint64_t id : ids) {
            std::vector<CVQISNotePtr> list;
            EXPECT_TRUE(Notes()->GetISNotes(id, list));
            for (const CVQISNotePtr& note : list)
                texts.push_back(note->GetText());
        }
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    static std::string ReadText(const fs::path& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    QBUI::CMainFrame* frame = nullptr;
    std::shared_ptr<CVQCatalog> catalog;
    std::vector<std::wstring> warnings;
    int shots = 0;
};

TEST_F(CatalogExchangeCommandsTest, TheDemoCatalogueGoesOutToXmlAndComesBackIn)
{
    StartOnDemo();
    for (UINT id : {QBUI::CCmdCtrlCatalog::kCmdExportXml, QBUI::CCmdCtrlCatalog::kCmdImportXml})
        EXPECT_TRUE(QueryCommandState(*frame, id).enabled) << id;
    const std::vector<std::wstring> discs = DiscNames();
    ASSERT_FALSE(discs.empty());
    const DWORD items = ItemCount();
    const std::size_t below = CountBelowDiscs();
    ASSERT_GT(below, discs.size());

    // A note of the user's own goes out and comes back with its item.
    const auto notes = Notes();
    ASSERT_NE(notes, nullptr);
    CVQISPtr root;
    ASSERT_EQ(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
    const CVQISPtr firstDisc = GetISChildrenCol(root)->GetAt(0);
    CVQISNotePtr note;
    ASSERT_TRUE(notes->AddISNote(firstDisc->GetID(), note));
    note->SetText(L"Kept in the drawer.\nSecond line: <\u00e9> & more");
    ASSERT_TRUE(notes->UpdateISNote(note));
    const std::vector<std::wstring> notesBefore = NoteTexts();
    ASSERT_FALSE(notesBefore.empty());

    const fs::path file = dir.Path() / "exchange" / "demo.xml";
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(RunWizard(QBUI::CCmdCtrlCatalog::kCmdExportXml, file, "program_exchange_export"));
    EXPECT_TRUE(warnings.empty());
    ASSERT_TRUE(fs::exists(file));
    // One element per item below the discs root, and the root.
    const std::string text = ReadText(file);
    std::size_t elements = 0;
    for (std::size_t at = text.find("<is "); at != std::string::npos; at = text.find("<is ", at + 1))
        ++elements;
    EXPECT_EQ(elements, below + 1);
    EXPECT_EQ(ItemCount(), items);

    ASSERT_TRUE(RunWizard(QBUI::CCmdCtrlCatalog::kCmdImportXml, file, "program_exchange_import"));
    EXPECT_TRUE(warnings.empty());
    // Every disc is there twice now, with all that was below it.
    std::vector<std::wstring> twice;
    for (const std::wstring& disc : discs)
        twice.insert(twice.end(), {disc, disc});
    std::sort(twice.begin(), twice.end());
    EXPECT_EQ(DiscNames(), twice);
    EXPECT_EQ(CountBelowDiscs(), 2 * below);
    EXPECT_EQ(ItemCount(), items + below);
    EXPECT_TRUE(catalog->IsModified());
    // Every note is there twice now: on its item and on the item's copy.
    std::vector<std::wstring> notesTwice;
    for (const std::wstring& text : notesBefore)
        notesTwice.insert(notesTwice.end(), {text, text});
    std::sort(notesTwice.begin(), notesTwice.end());
    EXPECT_EQ(NoteTexts(), notesTwice);
}

TEST_F(CatalogExchangeCommandsTest, FailuresAreShownAndLeaveTheItemsAsTheyWere)
{
    StartOnDemo();
    const std::vector<std::wstring> discs = DiscNames();
    const DWORD items = ItemCount();

    const fs::path missing = dir.Path() / "not-there" / "demo.xml";
    ASSERT_TRUE(RunWizard(QBUI::CCmdCtrlCatalog::kCmdExportXml, missing));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind(LoadResStringOrThrow(1621), 0), 0u) << qbwin::WideToUtf8(warnings[0]);
    EXPECT_FALSE(fs::exists(missing.parent_path()));

    // A file cut off in the middle of an item: the items read so far are dropped.
    const fs::path whole = dir.Path() / "whole.xml";
    ASSERT_TRUE(RunWizard(QBUI::CCmdCtrlCatalog::kCmdExportXml, whole));
    const std::string text = ReadText(whole);
    const fs::path damaged = dir.Path() / "damaged.xml";
    std::ofstream(damaged) << text.substr(0, text.size() * 2 / 3);
    warnings.clear();
    ASSERT_TRUE(RunWizard(QBUI::CCmdCtrlCatalog::kCmdImportXml, damaged, "program_exchange_damaged"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind(LoadResStringOrThrow(1622), 0), 0u) << qbwin::WideToUtf8(warnings[0]);
    EXPECT_NE(warnings[0].find(LoadResStringOrThrow(1625)), std::wstring::npos) << qbwin::WideToUtf8(warnings[0]);
    EXPECT_EQ(DiscNames(), discs);
    EXPECT_EQ(ItemCount(), items);
}

} // namespace
