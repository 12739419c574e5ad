// The catalogue exchange wizard over a real catalogue: the pages each kind leads to and the
// buttons they allow, the command Finish leaves, scan profiles taken out of one catalogue
// and into another, the profile folder kept only by Finish, and the warnings of a catalogue
// without profiles and of a failed command.

#include "dialogs/exchange/CatalogExchangeWizard.h"

#include "core/resources/VQResources.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "platform/win/StrConv.h"
#include "scan/profiles/CProfile.h"
#include "services/commands/profiles/CVQCommandScanProfileExportImpl.h"
#include "services/commands/profiles/CVQCommandScanProfileImportImpl.h"
#include "services/commands/profiles/CatalogScanProfiles.h"
#include "services/exchange/xml/CCmdCatalogExportXMLImpl.h"
#include "services/exchange/xml/CCmdCatalogImportXMLImpl.h"
#include "testsupport/catalog/AppStorageFiles.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/scan/ProfileTestObjects.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/dialogs/CRKPropertySheet.h"
#include "uifw/widgets/wndhelpers/VQFileDialogs.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWizard>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace QBUI;

struct SExchangeButtons {
    bool back, next, finish;
    // Lets a whole button state be compared in one EXPECT_EQ.
    bool operator==(const SExchangeButtons&) const = default;
};

SExchangeButtons ExchangeButtons(QWizard& wizard)
{
    // A hidden button and a disabled one both read as false, so an expected false does not tell
    // which of the two holds.
    auto on = [&](QWizard::WizardButton which) {
        return wizard.button(which)->isVisible() && wizard.button(which)->isEnabled();
    };
    return {on(QWizard::BackButton), on(QWizard::NextButton), on(QWizard::FinishButton)};
}

std::wstring ExchangeString(UINT id)
{
    return LoadResStringOrThrow(id);
}

class ExchangeWizard : public ::testing::Test, public ItemCatalogFixture {
protected:
    void SetUp() override
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
        proftest::RegisterProfileTestObjects();
        // Every box is recorded and accepted, so the warnings can be checked afterwards and none
        // blocks the run.
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            boxes.push_back(box.text().toStdWString());
            box.accept();
        });
        Create();
        cattest::AppStorage(*Catalog());
        // A marker value: where a test still finds it at the end, the wizard has not touched the
        // setting.
        settings->m_strCatImpExpPath = L"/kept/before";
        env.catalog = Catalog();
        env.settings = settings;
        // Only notes the path that would be saved; an empty savedPaths means that no save was
        // asked for.
        env.saveSettings = [this](const CVQAppSettings& saved) {
            savedPaths.push_back(saved.m_strCatImpExpPath);
            return S_OK;
        };
        env.loadProfiles = [this](std::shared_ptr<VQScan::CProfilesManager>& profiles) {
            return LoadProfiles(*Catalog(), profiles);
        };
        env.browseStartFolder = dir.WPath("");
    }
    void TearDown() override
    {
        QBUI::CTaskDialog::SetAutoAnswerHook({});
        // Both hooks are global and hold references to the fixture or to a test's locals, so they
        // must not outlive the test.
        SetFileDialogShownHook({});
        SetRCDllFolder(L"");
    }

    static HRESULT LoadProfiles(CVQCatalog& catalog, std::shared_ptr<VQScan::CProfilesManager>& profiles)
    {
        return LoadCatalogScanProfiles(catalog, profiles);
    }

    // Loads the profiles anew, so the names are the stored ones. They are sorted, which makes the
    // comparison independent of the storage order. If the load fails, that is reported and the
    // list may be empty.
    static std::vector<std::wstring> ProfileNames(CVQCatalog& catalog)
    {
        std::shared_ptr<VQScan::CProfilesManager> profiles;
        EXPECT_EQ(LoadProfiles(catalog, profiles), S_OK);
        std::vector<std::wstring> names;
        VQScan::SProfileInfo info;
        for (std::size_t i = 0; profiles && i < profiles->GetProfileCount(); ++i) {
            profiles->GetProfileInfoAt(i, info);
            names.push_back(info.name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Stores a profile straight in the catalogue, without the wizard. Each gets a fresh GUID and a
    // file name made from its name, such as Music.prf.
    void StoreProfile(const std::wstring& name)
    {
        std::shared_ptr<VQScan::CProfilesManager> profiles;
        ASSERT_EQ(LoadProfiles(*Catalog(), profiles), S_OK);
        VQScan::CProfile profile;
        profile.SetName(name);
        profile.SetDescription(L"about " + name);
        profile.SetGUID(qbwin::CreateGuid());
        ASSERT_EQ(profiles->SaveProfile(profile, name + L".prf"), S_OK);
    }

    // Runs the wizard; the action works on it while it is shown (a wizard it leaves open is
    // cancelled).
    CommandSlot Run(bool exporting, const std::function<void(QWizard&)>& action)
    {
        // The last argument takes the place of running the dialog modally: it shows the wizard,
        // lets the action work on it and returns its result, so no nested event loop waits for a
        // user.
        return RunCatalogExchangeWizard(nullptr, exporting, env, [&](QDialog& dialog) {
            // A dialog that is not a QWizard makes the reference cast throw, which ends the test
            // at once.
            auto& wizard = dynamic_cast<QWizard&>(dialog);
            wizard.resize(620, 460);
            wizard.show();
            qbtest::PumpEvents();
            action(wizard);
            // Lets closing steps still in the queue happen before the wizard is judged to be open.
            qbtest::PumpEvents();
            if (wizard.isVisible())
                wizard.reject();
            return wizard.result();
        });
    }

    // Names the current page by the template id of the property page inside it; 0 means that there
    // is no page, or none of that kind in it.
    static UINT Shown(QWizard& wizard)
    {
        auto* page = wizard.currentPage() ? wizard.currentPage()->findChild<CRKPropertyPage*>() : nullptr;
        return page ? page->GetTemplateId() : 0;
    }

    template <typename T>
    static T* Control(QWizard& wizard, int id)
    {
        // Searches the current page only, so the controls of a page must be fetched while it is
        // shown. The result is null for a missing id or another widget type.
        return qobject_cast<T*>(QBUI::FindWidgetById(wizard.currentPage(), id));
    }

    static void ChooseKind(QWizard& wizard, int kindId)
    {
        // The kind must be set before next(), since it decides which page follows.
        Control<QRadioButton>(wizard, kindId)->setChecked(true);
        wizard.next();
        qbtest::PumpEvents();
    }

    // Rows count from 0 in the order of the list, as Rows gives it.
    static void CheckRow(QWizard& wizard, int row)
    {
        Control<QListWidget>(wizard, CVQPropPageCatExpScanProfiles::kIdList)->item(row)->setCheckState(Qt::Checked);
    }

    static std::vector<std::wstring> Rows(QWizard& wizard)
    {
        std::vector<std::wstring> rows;
        auto* list = Control<QListWidget>(wizard, CVQPropPageCatExpScanProfiles::kIdList);
        for (int i = 0; list && i < list->count(); ++i)
            rows.push_back(list->item(i)->text().toStdWString());
        return rows;
    }

    ScopedTempDir dir;
    std::shared_ptr<CVQAppSettings> settings = std::make_shared<CVQAppSettings>();
    SCatalogExchangeEnv env;
    std::vector<std::wstring> boxes;
    std::vector<std::wstring> savedPaths;
};

TEST_F(ExchangeWizard, TheKindPageLeadsToTheDataPageWhoseFinishLeavesTheXmlCommand)
{
    for (bool exporting : {true, false}) {
        SCOPED_TRACE(exporting ? "export" : "import");
        const std::string mode = exporting ? "export" : "import";
        const std::wstring file = dir.WPath("chosen.xml");
        // An existing file can only be chosen by the import, so it gets one. Its content does not
        // matter: this test looks at the command but does not run it.
        if (!exporting)
            std::ofstream(std::filesystem::path(file)) << "<catalog/>";
        QString dialogDirectory;
        bool saveDialog = false;
        // Answers the file dialog from inside the Browse click, so the lines after the click
        // already see the chosen path. accept is called through QDialog because QFileDialog
        // declares its own as protected.
        SetFileDialogShownHook([&](QFileDialog& dialog) {
            dialogDirectory = dialog.directory().absolutePath();
            saveDialog = dialog.acceptMode() == QFileDialog::AcceptSave;
            dialog.selectFile(QString::fromStdWString(file));
            static_cast<QDialog&>(dialog).accept();
        });
        const CommandSlot command = Run(exporting, [&](QWizard& wizard) {
            EXPECT_EQ(Shown(wizard), CVQPropPageCatExpSelKind::kTemplateId);
            EXPECT_TRUE(Control<QRadioButton>(wizard, CVQPropPageCatExpSelKind::kIdKindProfiles)->isChecked());
            EXPECT_EQ(wizard.currentPage()->title().toStdWString(), ExchangeString(exporting ? 1607 : 1608));
            // The first page offers Next alone; the data page below has no Next and offers Finish
            // only once a path is there.
            EXPECT_EQ(ExchangeButtons(wizard), (SExchangeButtons{false, true, false}));
            qbtest::SaveScreenshot(&wizard, "exchange_wizard_kind_" + mode);

            ChooseKind(wizard, CVQPropPageCatExpSelKind::kIdKindData);
            ASSERT_EQ(Shown(wizard), CVQPropPageCatExpData::kTemplateId);
            EXPECT_EQ(wizard.currentPage()->subTitle().toStdWString(), ExchangeString(exporting ? 1617 : 1618));
            EXPECT_EQ(ExchangeButtons(wizard), (SExchangeButtons{true, false, false}));
            Control<QPushButton>(wizard, CVQPropPageCatExpData::kIdBrowse)->click();
            EXPECT_EQ(saveDialog, exporting);
            EXPECT_EQ(Control<QLineEdit>(wizard, CVQPropPageCatExpData::kIdPath)->text().toStdWString(), file);
            EXPECT_EQ(ExchangeButtons(wizard), (SExchangeButtons{true, false, true}));
            qbtest::SaveScreenshot(&wizard, "exchange_wizard_data_" + mode);

            // Back leads to the kind page; a path typed by hand is taken as it is.
            wizard.back();
            EXPECT_EQ(Shown(wizard), CVQPropPageCatExpSelKind::kTemplateId);
            wizard.next();
            Control<QLineEdit>(wizard, CVQPropPageCatExpData::kIdPath)->setText("");
            EXPECT_EQ(ExchangeButtons(wizard), (SExchangeButtons{true, false, false}));
            // A relative path with a blank and without an existing folder: it must reach the
            // command unchanged, as GetPath shows below.
            Control<QLineEdit>(wizard, CVQPropPageCatExpData::kIdPath)->setText("typed/by hand.xml");
            wizard.button(QWizard::FinishButton)->click();
        });
        // Compares the folders themselves and not their spelling, so a link or another way of
        // writing the path does not fail the test.
        EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(dialogDirectory.toStdWString()), dir.Path()));
        auto xml = std::dynamic_pointer_cast<CCmdCatalogImpExpXMLBaseImpl>(command);
        ASSERT_NE(xml, nullptr);
        // Both commands share the base class tested above; the cast to the export class must
        // succeed for the export and fail for the import.
        EXPECT_EQ(std::dynamic_pointer_cast<CCmdCatalogExportXMLImpl>(command) != nullptr, exporting);
        EXPECT_EQ(xml->GetPath(), L"typed/by hand.xml");
        EXPECT_EQ(xml->GetCatalog(), Catalog());
        // The remembered folder belongs to the profiles; choosing an XML file must not change it.
        EXPECT_TRUE(savedPaths.empty());
        EXPECT_EQ(settings->m_strCatImpExpPath, L"/kept/before");
    }
}

TEST_F(ExchangeWizard, ProfilesGoOutOfOneCatalogueAndIntoAnother)
{
    // Two profiles are stored and one is ticked, so the import can show that only the ticked one
    // travels.
    StoreProfile(L"Music");
    StoreProfile(L"Photos");
    const std::wstring folder = dir.WPath("profiles");
    std::filesystem::create_directories(std::filesystem::path(folder));

    const CommandSlot exported = Run(true, [&](QWizard& wizard) {
        ChooseKind(wizard, CVQPropPageCatExpSelKind::kIdKindProfiles);
        ASSERT_EQ(Shown(wizard), CVQPropPageCatExpScanProfiles::kTemplateId);
        EXPECT_EQ(Rows(wizard), (std::vector<std::wstring>{L"Music", L"Photos"}));
        EXPECT_FALSE(Control<QPushButton>(wizard, CVQPropPageCatExpScanProfiles::kIdLoad)->isVisible());
        EXPECT_EQ(Control<QLabel>(wizard, CVQPropPageCatExpScanProfiles::kIdFolderLabel)->text().toStdWString(),
                  ExchangeString(1603));
        EXPECT_EQ(Control<QLineEdit>(wizard, CVQPropPageCatExpScanProfiles::kIdFolder)->text(), "/kept/before");
        // Nothing ticked: no Finish.
        EXPECT_EQ(ExchangeButtons(wizard), (SExchangeButtons{true, false, false}));
        // The folder browser gives the folder.
        QString browseTitle;
        // The folder browser is a QFileDialog too. The folder is typed into its name field, found
        // by the object name that Qt's own dialog gives it. The ASSERT leaves only this hook.
        SetFileDialogShownHook([&](QFileDialog& dialog) {
            browseTitle = dialog.windowTitle();
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdWString(folder));
            static_cast<QDialog&>(dialog).accept();
        });
        Control<QPushButton>(wizard, CVQPropPageCatExpScanProfiles::kIdBrowse)->click();
        EXPECT_EQ(browseTitle.toStdWString(), ExchangeString(1620));
        EXPECT_EQ(Control<QLineEdit>(wizard, CVQPropPageCatExpScanProfiles::kIdFolder)->text().toStdWString(), folder);
        // Row 1 is Photos. The folder alone was not enough for Finish; the tick completes the
        // conditions.
        CheckRow(wizard, 1);
        EXPECT_EQ(ExchangeButtons(wizard), (SExchangeButtons{true, false, true}));
        qbtest::SaveScreenshot(&wizard, "exchange_wizard_profiles_export");
        wizard.button(QWizard::FinishButton)->click();
    });
    ASSERT_NE(std::dynamic_pointer_cast<CVQCommandScanProfileExportImpl>(exported), nullptr);
    // One save, with the new folder. The running settings follow it, which the import below relies
    // on.
    EXPECT_EQ(savedPaths, std::vector<std::wstring>{folder});
    EXPECT_EQ(settings->m_strCatImpExpPath, folder);
    // Finish has only left the command; this call runs it and writes the profile into the folder.
    EXPECT_TRUE(ExecuteCatalogExchange(exported, nullptr, true));
    EXPECT_TRUE(boxes.empty());

    // Into a second catalogue: the folder is the one kept, its profiles listed once loaded.
    ScopedTempDir otherDir;
    CVQCatalogPtr other;
    ASSERT_EQ(CVQCatalog::CreateNew(otherDir.WPath("other.vqdb"), other), S_OK);
    cattest::AppStorage(*other);
    // Only the catalogue is exchanged. The settings object stays the same, so the import starts
    // with the folder the export kept.
    env.catalog = other;
    const CommandSlot imported = Run(false, [&](QWizard& wizard) {
        ChooseKind(wizard, CVQPropPageCatExpSelKind::kIdKindProfiles);
        ASSERT_EQ(Shown(wizard), CVQPropPageCatExpScanProfiles::kTemplateId);
        EXPECT_TRUE(Rows(wizard).empty());
        EXPECT_EQ(Control<QLabel>(wizard, CVQPropPageCatExpScanProfiles::kIdFolderLabel)->text().toStdWString(),
                  ExchangeString(1604));
        EXPECT_EQ(Control<QLineEdit>(wizard, CVQPropPageCatExpScanProfiles::kIdFolder)->text().toStdWString(), folder);
        auto* load = Control<QPushButton>(wizard, CVQPropPageCatExpScanProfiles::kIdLoad);
        load->click();
        // Music was not ticked, so the folder holds Photos alone.
        EXPECT_EQ(Rows(wizard), std::vector<std::wstring>{L"Photos"});
        CheckRow(wizard, 0);
        EXPECT_EQ(ExchangeButtons(wizard), (SExchangeButtons{true, false, true}));
        qbtest::SaveScreenshot(&wizard, "exchange_wizard_profiles_import");
        // Typing into the folder wants a new load before Finish.
        auto* field = Control<QLineEdit>(wizard, CVQPropPageCatExpScanProfiles::kIdFolder);
        // Real key strokes, because setText would not send Qt's textEdited signal. End puts the
        // cursor behind the last character, so the x makes the path of a folder that does not
        // exist.
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, "x");
        EXPECT_EQ(ExchangeButtons(wizard), (SExchangeButtons{true, false, false}));
        load->click(); // a folder that is not there loads nothing
        EXPECT_EQ(ExchangeButtons(wizard), (SExchangeButtons{true, false, false}));
        QTest::keyClick(field, Qt::Key_Backspace);
        // The path is again the one that was loaded, yet Finish stays off: an edit discards the
        // earlier load, whatever the text is now.
        EXPECT_EQ(ExchangeButtons(wizard), (SExchangeButtons{true, false, false}));
        load->click();
        // The new load fills the list again without the earlier tick, so the row is ticked once
        // more.
        CheckRow(wizard, 0);
        EXPECT_EQ(ExchangeButtons(wizard), (SExchangeButtons{true, false, true}));
        wizard.button(QWizard::FinishButton)->click();
    });
    ASSERT_NE(std::dynamic_pointer_cast<CVQCommandScanProfileImportImpl>(imported), nullptr);
    EXPECT_TRUE(ExecuteCatalogExchange(imported, nullptr, false));
    EXPECT_EQ(ProfileNames(*other), std::vector<std::wstring>{L"Photos"});
    EXPECT_TRUE(boxes.empty());
    // env.catalog still holds this catalogue, so leaving the scope would not close it. It is
    // closed here, before otherDir goes.
    other->Close();
}

TEST_F(ExchangeWizard, CancelRunsNothingAndKeepsTheProfileFolder)
{
    StoreProfile(L"Music");
    const CommandSlot command = Run(true, [&](QWizard& wizard) {
        ChooseKind(wizard, CVQPropPageCatExpSelKind::kIdKindProfiles);
        Control<QLineEdit>(wizard, CVQPropPageCatExpScanProfiles::kIdFolder)->setText("/somewhere/else");
        // With a folder and a ticked row Finish would be possible, so the empty result below comes
        // from the cancelling and not from missing input.
        CheckRow(wizard, 0);
        wizard.reject();
    });
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(settings->m_strCatImpExpPath, L"/kept/before");
    EXPECT_TRUE(savedPaths.empty());
}

TEST_F(ExchangeWizard, ExportingProfilesOfACatalogueWithoutAnyWarnsAndEnds)
{
    struct {
        const char* name;
        HRESULT loaded; // what the loader answers
        UINT warning;
    } cases[] = {{"no profiles", S_OK, 7135}, {"cannot hold any", S_FALSE, 7135}, {"load failed", E_FAIL, 7145}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Replaced in each round, since it refers to that round's case. For the two codes other
        // than S_OK it leaves profiles unset.
        env.loadProfiles = [&](std::shared_ptr<VQScan::CProfilesManager>& profiles) {
            if (c.loaded == S_OK)
                return LoadProfiles(*Catalog(), profiles);
            return c.loaded;
        };
        bool ended = false;
        const CommandSlot command = Run(true, [&](QWizard& wizard) {
            ChooseKind(wizard, CVQPropPageCatExpSelKind::kIdKindProfiles);
            qbtest::PumpEvents();
            // Taken inside the action, because Run itself cancels a wizard that is still open;
            // afterwards it would be closed either way.
            ended = !wizard.isVisible();
        });
        EXPECT_TRUE(ended);
        EXPECT_EQ(command, nullptr);
        // Compares the whole list, so a second warning would fail the test as well as a wrong one.
        EXPECT_EQ(boxes, std::vector<std::wstring>{ExchangeString(c.warning)});
    }
}

TEST_F(ExchangeWizard, AFailedCommandIsShownAndAFailedImportSaysTheCatalogueIsNotSaved)
{
    const std::filesystem::path damaged = dir.Path() / "damaged.xml";
    // The file exists and begins as XML but leaves its elements open, so the import fails on the
    // content and not on opening it.
    std::ofstream(damaged) << "<?xml version=\"1.0\"?><catalog><unclosed>";
    // These three helpers build the commands directly, without the wizard, so paths and profile
    // ids can be given that the pages might not let through.
    auto exportTo = [&](const std::wstring& path) {
        auto command = std::make_shared<CCmdCatalogExportXMLImpl>();
        command->SetCatalog(Catalog());
        command->SetPath(path);
        return command;
    };
    auto importFrom = [&](const std::wstring& path) {
        auto command = std::make_shared<CCmdCatalogImportXMLImpl>();
        command->SetCatalog(Catalog());
        command->SetPath(path);
        return command;
    };
    auto profilesTo = [&](const std::wstring& path) {
        auto command = std::make_shared<CVQCommandScanProfileExportImpl>();
        std::shared_ptr<VQScan::CProfilesManager> profiles;
        EXPECT_EQ(LoadProfiles(*Catalog(), profiles), S_OK);
        command->SetProfileSet(profiles);
        command->SetProfileIDs({qbwin::CreateGuid()}); // a profile that is not there
        command->SetFolderPath(path);
        return command;
    };
    // first is the id of the text the box must begin with; unsavedNote says whether the text 1625
    // must also be in it. It is true for the two imports and false for the two exports.
    struct {
        const char* name;
        CommandSlot command;
        bool exporting;
        UINT first;
        bool unsavedNote;
    } cases[] = {
        {"xml export to a missing folder", exportTo(dir.WPath("missing/out.xml")), true, 1621, false},
        {"damaged import file", importFrom(damaged.wstring()), false, 1622, true},
        {"missing import file", importFrom(dir.WPath("none.xml")), false, 1622, true},
        {"profile export", profilesTo(dir.WPath("folder")), true, 1623, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        EXPECT_FALSE(ExecuteCatalogExchange(c.command, nullptr, c.exporting));
        ASSERT_EQ(boxes.size(), 1u);
        const std::wstring& text = boxes[0];
        // rfind with position 0 looks only at the start, so a result of 0 means that the box
        // begins with this text.
        EXPECT_EQ(text.rfind(ExchangeString(c.first), 0), 0u) << text;
        EXPECT_EQ(text.find(ExchangeString(1625)) != std::wstring::npos, c.unsavedNote) << text;
    }
    // The failed export must not have made the missing folder on its way.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing"));
    // The reasons reach the box: the file that cannot be written, the damaged file's fault.
    boxes.clear();
    // Run again on its own, since each round above cleared boxes and checked only the opening text
    // and the note.
    ExecuteCatalogExchange(exportTo(dir.WPath("missing/out.xml")), nullptr, true);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(dir.WPath("missing/out.xml")), std::wstring::npos) << qbwin::WideToUtf8(boxes[0]);
    boxes.clear();
    ExecuteCatalogExchange(importFrom(damaged.wstring()), nullptr, false);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(L"well-formed"), std::wstring::npos) << boxes[0];
}

} // namespace
