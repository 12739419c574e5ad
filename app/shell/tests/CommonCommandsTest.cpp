// The common commands of the main window over a real catalogue: web links imported from a
// text file, the mail and web links, the options sheet, the language switch, and reports
// shown in the preview window (saved as PDF and HTML) or their failure shown.

#include "CatalogCommandsFixture.h"

#include "app/shell/common/CCmdCtrlCmn.h"
#include "app/shell/common/CDlgReportPreview.h"
#include "app/shell/common/VQCommonCommandEnv.h"
#include "app/shell/menus/VQFrameMenus.h"
#include "platform/win/StrConv.h"
#include "core/resources/CLangManager.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "model/vfolders/CISPDWebLinkImpl.h"
#include "testsupport/services/ReportCommandDoubles.h"
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/routing/VQCommandState.h"

#include <QMenuBar>
#include <QTextBrowser>

namespace {

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so a search for
// expected text in it fails without a separate check.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Adds the common commands' environment to the catalogue fixture. The tests steer the commands by
// changing that environment, and see the result in the recorded launches, the boxes and the
// settings file.
class CommonCommandsTest : public CatalogCommandsTest {
protected:
    void SetUp() override
    {
        // The base comes first because the settings and the frame used below belong to it.
        CatalogCommandsTest::SetUp();
        SCommonCommandEnv env;
        env.settings = settings;
        env.settingsPlaces.userFolder = dir.WPath("settings");
        env.addresses = {L"https://quillbrook.example/", L"https://quillbrook.example/support/",
                         L"support@quillbrook.example"};
        // Records the command line instead of starting a program, and reports the success or
        // failure the test has chosen in opens.
        env.launcher = [this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return opens;
        };
        frame->GetCommonCommandEnv() = std::move(env);
    }

    // Returns the frame's own environment by reference, so a change made here applies to the next
    // command. The name hides the Env() that the catalogue functions take, which is why
    // OpenCatalog puts that argument together from the frame and the engine.
    SCommonCommandEnv& Env() { return frame->GetCommonCommandEnv(); }
    bool Enabled(UINT id) { return QueryCommandState(*frame, id).enabled; }
    fs::path SettingsFile() const { return dir.Path() / "settings" / "settings.ini"; }

    void OpenCatalog(int folders = 1)
    {
        ASSERT_EQ(OpenCatalogUI({frame.get(), engine}, MakeCatalogFile("links.vqdb", folders), true, {}), S_OK);
    }

    // Null when the root has no children. The root is checked with EXPECT because ASSERT can only
    // be used in functions returning void.
    CVQISPtr FirstFolder()
    {
        CVQISPtr root;
        EXPECT_EQ(Open()->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        const CVQISColExPtr children = GetISChildrenCol(root);
        return children && !children->IsEmpty() ? children->GetAt(0) : nullptr;
    }

    // One entry for each launch: the program first, then its arguments.
    std::vector<std::vector<std::string>> launched;
    bool opens = true;
};

// Walks the command through its states: disabled without a catalogue, disabled on a web link,
// enabled on a folder. Then it imports a file in which only some lines hold an address.
TEST_F(CommonCommandsTest, ImportingLinksNeedsAVirtualFolderAndSkipsLinesWithoutAddress)
{
    // No catalogue, no current item.
    EXPECT_FALSE(Enabled(CCmdCtrlCmn::kCmdImportLinks));
    OpenCatalog();
    const CVQISPtr folder = FirstFolder();
    ASSERT_TRUE(folder);
    CVQISPtr link;
    // This link becomes the folder's first child, so the imported ones are expected at positions 1
    // and 2.
    ASSERT_EQ(CreateWebLinkIS(L"https://c.example/", std::nullopt, folder, &link), S_OK);
    view->SetCurrentIS(link, 0, 0);
    EXPECT_FALSE(Enabled(CCmdCtrlCmn::kCmdImportLinks)); // a web link is no folder
    view->SetCurrentIS(folder, 0, 0);
    ASSERT_TRUE(Enabled(CCmdCtrlCmn::kCmdImportLinks));

    // Five lines, of which the third and the fifth hold an address. The empty line, the line of
    // plain words and the line of blanks are skipped, so the folder ends up with 1 + 2 = 3
    // children.
    std::ofstream(dir.Path() / "links.txt") << "\n"
                                               "no address on this line\n"
                                               "https://docs.example.com/page   The first link  \n"
                                               "   \n"
                                               "www.shop.example.org\n";
    // The answer the file dialog will give; it has to be set before the command opens that dialog.
    pick = dir.WPath("links.txt");
    Command(CCmdCtrlCmn::kCmdImportLinks);
    EXPECT_EQ(fileDialogs, 1);

    // The folder as the catalogue holds it now.
    CVQISPtr reread;
    ASSERT_EQ(Open()->GetISModule()->GetIS(folder->GetID(), reread), S_OK);
    const CVQISColExPtr children = GetISChildrenCol(reread);
    ASSERT_TRUE(children);
    ASSERT_EQ(children->GetCount(), 3u);
    EXPECT_EQ(GetISStringAttr(children->GetAt(1), CISPDWebLinkImpl::kURLAttr), L"https://docs.example.com/page");
    // The blanks between address and description and those at the end of the line are dropped.
    EXPECT_EQ(GetISStringAttr(children->GetAt(1), L"SDADesc"), L"The first link");
    // A line with only an address: a link without description, its scheme guessed.
    EXPECT_EQ(GetISStringAttr(children->GetAt(2), CISPDWebLinkImpl::kURLAttr), L"http://www.shop.example.org");
    EXPECT_EQ(GetISStringAttr(children->GetAt(2), L"SDADesc"), L"");
}

// Every command has to start the opener once, with the address as its single argument.
TEST_F(CommonCommandsTest, LinksOpenThroughTheOpenerPercentEncoded)
{
    struct SCase {
        UINT command;
        std::string address;
    };
    const SCase cases[] = {
        {CCmdCtrlCmn::kCmdWebSite, "https://quillbrook.example/"},
        {CCmdCtrlCmn::kCmdSupportSite, "https://quillbrook.example/support/"},
        // Report a Problem, Suggest a Feature, General Feedback.
        {208, "mailto:support@quillbrook.example?subject=Quillbrook%202.0%3A%20problem%20report&body=Please%20describe%20"
              "the%20problem"},
        {209, "mailto:support@quillbrook.example?subject=Quillbrook%202.0%3A%20suggestion&body=Please%20describe%20what%20"
              "you%20would%20like"},
        {210, "mailto:support@quillbrook.example?subject=Quillbrook%202.0%3A%20feedback&body=Please%20tell%20us%20what%20"
              "you%20think%20of%20the%20program."},
    };
    for (const SCase& c : cases) {
        launched.clear();
        Command(c.command);
        ASSERT_EQ(launched.size(), 1u) << c.command;
        ASSERT_EQ(launched[0].size(), 2u);
        EXPECT_EQ(launched[0][0], "xdg-open");
        // Compares only the beginning, since the body of a mail link may go on after the part
        // given in the table.
        EXPECT_EQ(launched[0][1].rfind(c.address, 0), 0u) << launched[0][1];
        // Blanks have to arrive as %20; a raw one anywhere in the address fails the check.
        EXPECT_EQ(launched[0][1].find(' '), std::string::npos) << launched[0][1];
    }
}

// A build without an address disables the commands that would open it; an opener that
// cannot be started is shown, naming the address.
TEST_F(CommonCommandsTest, LinksWithoutAnAddressAreDisabledAndAFailedOpenIsShown)
{
    struct SCase {
        UINT command;
        // Selects the address the row blanks out, so one loop serves the web, support and mail
        // addresses.
        std::wstring SProductAddresses::*address;
    };
    const SCase cases[] = {
        {CCmdCtrlCmn::kCmdWebSite, &SProductAddresses::web},
        {CCmdCtrlCmn::kCmdSupportSite, &SProductAddresses::support},
        {208, &SProductAddresses::mail},
        {209, &SProductAddresses::mail},
        {210, &SProductAddresses::mail},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.command);
        // Put back at the end of the row, because the three mail commands share one address and
        // each row begins by expecting its command to be enabled.
        const std::wstring kept = Env().addresses.*c.address;
        EXPECT_TRUE(Enabled(c.command));
        Env().addresses.*c.address = L"";
        EXPECT_FALSE(Enabled(c.command));
        launched.clear();
        // Sent although it is disabled: the command must not launch anything even when it arrives
        // by another way than the menu.
        Command(c.command);
        EXPECT_TRUE(launched.empty());
        Env().addresses.*c.address = kept;
    }

    // From here on the launcher reports that the program could not be started.
    opens = false;
    boxes.clear();
    Command(CCmdCtrlCmn::kCmdSupportSite);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    EXPECT_NE(boxes[0].text.find(L"https://quillbrook.example/support/ could not be opened"), std::wstring::npos)
        << qbwin::WideToUtf8(boxes[0].text);
}

// Without a launcher of its own the command runs xdg-open and shows its failure: here an
// xdg-open that finds no program for the address (it ends with 3).
TEST_F(CommonCommandsTest, AnOpenerThatFailsIsShown)
{
    const fs::path bin = dir.Path() / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/asked\"\nexit 3\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    // The folder goes in front so that this xdg-open is found before an installed one. The rest of
    // the path stays because the script itself calls dirname.
    ScopedEnv searched("PATH", bin.string() + ":" + (path ? path : ""));
    // An empty launcher makes the command start the real process.
    Env().launcher = nullptr;
    boxes.clear();
    Command(CCmdCtrlCmn::kCmdWebSite);
    // The failure is known only once the process has ended, so events are pumped until a box
    // appears, for at most 200 times 25 ms, which is five seconds.
    for (int i = 0; i < 200 && boxes.empty(); ++i)
        qbtest::PumpEvents(25);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(L"https://quillbrook.example/ could not be opened"), std::wstring::npos)
        << qbwin::WideToUtf8(boxes[0].text);
    // The address reached the opener as one argument.
    std::ifstream asked(bin / "asked");
    std::string line;
    std::getline(asked, line);
    EXPECT_EQ(line, "https://quillbrook.example/");
}

// Runs the same command twice, first with the sheet cancelled and then confirmed, so that the
// settings file and the new skin can only come from the confirmation.
TEST_F(CommonCommandsTest, CancellingOptionsChangesNothingAndOkSavesAndAppliesTheSkin)
{
    EXPECT_FALSE(Enabled(CCmdCtrlCmn::kCmdOptions)); // no options sheet yet
    int shown = 0;
    bool confirm = false;
    // The sheet confirmed sets another colour scheme; the theme made from the settings
    // tells it (a new theme may take the place in memory of one freed before it).
    const std::wstring scheme = L"ChosenScheme.ini";
    // Setting this callback is what enables the command. Its return value tells the command
    // whether the sheet was confirmed.
    Env().runOptions = [&](QWidget* owner) {
        ++shown;
        EXPECT_EQ(owner, frame.get());
        if (confirm) {
            settings->m_dwMaxLogEntries = 77;
            settings->m_strSkinIniFileName = scheme;
        }
        return confirm;
    };
    ASSERT_TRUE(Enabled(CCmdCtrlCmn::kCmdOptions));
    const QBUI::CAppThemeInfoBase* theme = engine->GetTheme();
    ASSERT_NE(theme, nullptr);
    // The chosen scheme must differ from the current one, or the last check would pass without a
    // reload.
    ASSERT_NE(theme->GetSkin().iniFileName, scheme);
    Command(CCmdCtrlCmn::kCmdOptions);
    EXPECT_EQ(shown, 1);
    // Cancelling must not even create the file.
    EXPECT_FALSE(fs::exists(SettingsFile()));
    EXPECT_EQ(engine->GetTheme(), theme); // nothing was freed, so the same theme is still up

    confirm = true;
    Command(CCmdCtrlCmn::kCmdOptions);
    // The new log limit of 77 has to be in the file, not just in memory.
    EXPECT_NE(ReadAll(SettingsFile()).find("77"), std::string::npos);
    ASSERT_NE(engine->GetTheme(), nullptr);
    EXPECT_EQ(engine->GetTheme()->GetSkin().iniFileName, scheme); // the skin of the settings loaded again
}

// Loads a second language, switches to it and back, and checks the setting, the file and the menu
// bar after the switch.
TEST_F(CommonCommandsTest, TheLanguageSwitchWritesLangIdAndKeepsTheFramesMenuBar)
{
    // A second language beside the built-in one: a copy of the English table.
    ScopedTempDir langs;
    std::string table = ReadAll(fs::path(QB_DATA_DIR "/rcdll/strings-1033.xml"));
    // 13 is the length of langid="1033" with its quotes. Were the text missing from the table,
    // replace would throw and the test would fail here.
    table.replace(table.find("langid=\"1033\""), 13, "langid=\"1031\"");
    langs.Write("strings-1031.xml", table);
    langs.Write("langref.xml", "<langref><LangInfo Language=\"Deutsch\" RCFile=\"strings-1031.xml\" LangCode=\"de\" "
                               "FlagImage=\"de.png\" LANGID=\"1031\"/></langref>");
    MLHlpr::CLangManager& manager = GetAppLangManager();
    // The second argument is the command of the first language. The built-in one keeps that number
    // and the added one gets the next, which is the command sent below.
    ASSERT_TRUE(manager.LoadLanguages(langs.WPath(), CCmdCtrlCmn::kCmdLanguageFirst));
    // The language manager is shared by the whole program, so the first language has to come back
    // even when an ASSERT leaves the test early. Being declared after langs, this is destroyed
    // first, while the folder of tables still exists.
    struct SRestore {
        ~SRestore() { GetAppLangManager().SetLanguageByIndex(CCmdCtrlCmn::kCmdLanguageFirst); }
    } restore;

    // The menu bars of the two states differ, so that the count tells which one is up.
    frame->ReloadUITexts(true);
    const auto openMenus = frame->menuBar()->actions().size();
    frame->ReloadUITexts(false);
    const auto closedMenus = frame->menuBar()->actions().size();
    ASSERT_NE(openMenus, closedMenus);

    ASSERT_TRUE(Enabled(CCmdCtrlCmn::kCmdLanguageFirst + 1));
    // Neither language's number, so the 1031 read afterwards must have been set by the command.
    settings->m_dwLangID = 0;
    Command(CCmdCtrlCmn::kCmdLanguageFirst + 1);
    EXPECT_EQ(settings->m_dwLangID, 1031u);
    EXPECT_NE(ReadAll(SettingsFile()).find("LangID=1031"), std::string::npos) << ReadAll(SettingsFile());
    EXPECT_EQ(frame->menuBar()->actions().size(), closedMenus); // no catalogue: the bar without one

    // The language already chosen rewrites the settings all the same.
    fs::remove(SettingsFile());
    Command(CCmdCtrlCmn::kCmdLanguageFirst + 1);
    EXPECT_NE(ReadAll(SettingsFile()).find("LangID=1031"), std::string::npos);

    Command(CCmdCtrlCmn::kCmdLanguageFirst);
    EXPECT_EQ(settings->m_dwLangID, 1033u);
}

// Commands that rely on a callback stay disabled until the environment has one; the update check
// shows the change once its callback is set.
TEST_F(CommonCommandsTest, HelpStaysDisabledAndTheDialogCommandsWaitForTheirDialogs)
{
    // Neither a catalogue nor any dialog callback is set at this point.
    for (UINT id : {CCmdCtrlCmn::kCmdHelpContents, CCmdCtrlCmn::kCmdAbout, CCmdCtrlCmn::kCmdReport,
                    CCmdCtrlCmn::kCmdCheckForUpdate})
        EXPECT_FALSE(Enabled(id)) << id;
    int checks = 0;
    // The menu command has to ask for a manual check, which the argument tells.
    Env().checkForUpdate = [&](bool manual) {
        EXPECT_TRUE(manual);
        ++checks;
    };
    Command(CCmdCtrlCmn::kCmdCheckForUpdate);
    EXPECT_EQ(checks, 1);
    // These are enabled without a catalogue or a callback.
    for (UINT id : {CCmdCtrlCmn::kCmdDropDown, CCmdCtrlCmn::kCmdLanguageMenu, CCmdCtrlCmn::kCmdDayTip})
        EXPECT_TRUE(Enabled(id)) << id;
}

// Takes a report from the dialog's choices through the preview window to the saved files. The
// report's content is looked for in the window and in the HTML; the PDF is checked only by its
// signature.
TEST_F(CommonCommandsTest, AReportOfASmallCatalogueIsPreviewedAndSaved)
{
    OpenCatalog(3);
    auto dialog = std::make_shared<CReportDialogDouble>();
    CVQISPtr root;
    ASSERT_EQ(Open()->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
    const CVQISColExPtr children = GetISChildrenCol(root);
    ASSERT_TRUE(children);
    // Hands over the three folders themselves as the report's items, so their names have to turn
    // up in the text.
    for (const CVQISPtr& folder : *children)
        dialog->items->Add(folder);
    // The template is chosen by its file name, as the dialog would return it.
    dialog->chosen[SReportTemplateInfo::kFileName] = L"AllItems.xml";
    Env().reportDialog = [&](const CVQCatalogPtr& catalog) {
        EXPECT_EQ(catalog, Open());
        return dialog;
    };
    ASSERT_TRUE(Enabled(CCmdCtrlCmn::kCmdReport));

    std::wstring text;
    std::string tree;
    // The command does not return while the preview is open, so saving and closing have to be done
    // from the driver.
    qbtest::ModalDriver driver([&](QWidget* modal) {
        auto* preview = qobject_cast<CDlgReportPreview*>(modal);
        // Inside the lambda an ASSERT leaves only the lambda, not the test.
        ASSERT_NE(preview, nullptr);
        qbtest::SaveScreenshot(preview, "ReportPreview");
        // Text and widget tree are copied while the window is up, and examined after the command
        // has returned.
        text = preview->GetBrowser()->toPlainText().toStdWString();
        tree = qbtest::DumpWidgetTree(preview, true);
        EXPECT_EQ(preview->SaveHtml(dir.WPath("report.html")), S_OK);
        EXPECT_EQ(preview->SavePdf(dir.WPath("report.pdf")), S_OK);
        // A folder that does not exist: a failure with its reason, nothing written.
        EXPECT_EQ(preview->SavePdf(dir.WPath("missing/report.pdf")), E_FAIL);
        // Ends the preview, without which the command below would not come back.
        preview->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
    });
    Command(CCmdCtrlCmn::kCmdReport);
    ASSERT_TRUE(driver.Acted());
    EXPECT_EQ(dialog->shown, 1);
    for (const wchar_t* name : {L"Folder 0", L"Folder 1", L"Folder 2", L"Catalog items"})
        EXPECT_NE(text.find(name), std::wstring::npos) << name;
    for (const char* button : {"printButton", "pdfButton", "htmlButton", "closeButton"})
        EXPECT_NE(tree.find(button), std::string::npos) << tree;
    const std::string html = ReadAll(dir.Path() / "report.html");
    EXPECT_NE(html.find("Folder 1"), std::string::npos);
    // A PDF file starts with %PDF; rfind with position 0 gives 0 only if the text stands at the
    // very beginning.
    EXPECT_EQ(ReadAll(dir.Path() / "report.pdf").rfind("%PDF", 0), 0u);
    EXPECT_FALSE(fs::exists(dir.Path() / "missing"));
    // The failed PDF save was reported by its return value alone, without a box.
    EXPECT_TRUE(boxes.empty());
}

// A report that cannot be made shows one box, while a cancelled dialog shows none.
TEST_F(CommonCommandsTest, AFailedReportIsShown)
{
    OpenCatalog();
    auto dialog = std::make_shared<CReportDialogDouble>();
    // No template has this name, so making the report fails after the dialog was accepted.
    dialog->chosen[SReportTemplateInfo::kFileName] = L"NoSuchTemplate.xml";
    Env().reportDialog = [&](const CVQCatalogPtr&) { return dialog; };
    Command(CCmdCtrlCmn::kCmdReport);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(Res(7130)), std::wstring::npos) << boxes[0].text;
    // Cancelled: nothing to show.
    dialog->result = 2;
    Command(CCmdCtrlCmn::kCmdReport);
    // The list was not cleared in between, so the one box is still that of the failure.
    EXPECT_EQ(boxes.size(), 1u);
}

// The title becomes part of a path, so separators are removed: a/b\c gives abc.pdf. A title of
// dots alone or an empty one falls back to Report.pdf.
TEST(ReportPreviewNames, TheProposedFileNameHoldsNoSeparators)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"All items", L"All items.pdf"}, {L"a/b\\c", L"abc.pdf"}, {L"..", L"Report.pdf"}, {L"", L"Report.pdf"}};
    for (const auto& [title, name] : cases)
        EXPECT_EQ(CDlgReportPreview::ProposedFileName(title, L".pdf"), name);
}

} // namespace
