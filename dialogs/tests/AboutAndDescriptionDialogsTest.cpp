// The about box over the shipped resources and over a store without its licence text, its
// web link opened only for web addresses; the description dialog's preview for each pair
// of options and the conversion it hands back.

#include "dialogs/about/CDlgAbout.h"
#include "dialogs/describe/CDlgDescriptionFromAlias.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/ui/WidgetShots.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// The resource store is shared by the whole process, so the fixture points it at the shipped data
// both before and after each test. The second time matters because one test loads a cut-down
// store, which must not leak into whatever runs next.
class AboutAndDescription : public ::testing::Test {
protected:
    void SetUp() override { UseStore(QB_DATA_DIR L"/rcdll"); }
    void TearDown() override { UseStore(QB_DATA_DIR L"/rcdll"); }

    // Setting the folder alone is not enough: the modules are loaded again afterwards so that the
    // texts come from the new folder.
    static void UseStore(const std::wstring& folder)
    {
        SetRCDllFolder(folder);
        LoadResourceModules();
    }

    // Gives null both when no widget has the id and when the widget is of another type, which is
    // why the tests check the pointers before they use them.
    template <typename T>
    static T* Control(QWidget& dialog, UINT id)
    {
        return qobject_cast<T*>(QBUI::FindWidgetById(&dialog, static_cast<int>(id)));
    }
};

TEST_F(AboutAndDescription, AboutShowsTheTitleTheStoredTextsAndABoldHeading)
{
    // The second argument is the function that opens an address; it is left empty because this
    // test never follows the link.
    QBUI::CDlgAbout dialog(L"https://quillbrook.example/", {});
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quillbrook 2.0"));
    auto* heading = Control<QLabel>(dialog, QBUI::CDlgAbout::kHeadingText);
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->text().startsWith(QStringLiteral("Quillbrook 2.0: ")));
    EXPECT_TRUE(heading->font().bold());
    auto* licence = Control<QPlainTextEdit>(dialog, QBUI::CDlgAbout::kLicenceText);
    ASSERT_NE(licence, nullptr);
    EXPECT_TRUE(licence->toPlainText().contains(QStringLiteral("WITHOUT ANY WARRANTY")));
    auto* credits = Control<QLabel>(dialog, QBUI::CDlgAbout::kCreditsText);
    ASSERT_NE(credits, nullptr);
    EXPECT_FALSE(credits->text().isEmpty());
    qbtest::SaveScreenshot(&dialog, "dialogs-about");
}

// Each row is tried in two ways, through the link's signal and through a direct call, and both
// have to agree on whether the address is opened.
TEST_F(AboutAndDescription, AboutOpensOnlyWebAddresses)
{
    const struct {
        const wchar_t* site;
        bool opened;
    } cases[] = {
        {L"https://quillbrook.example/", true},
        {L"http://quillbrook.example/a?b=1", true},
        {L"file:///etc/passwd", false},
        {L"javascript:alert(1)", false},
        {L"", false},
    };
    for (const auto& c : cases) {
        std::vector<std::wstring> opened;
        // The opener only records the address, so no browser starts during the test.
        QBUI::CDlgAbout dialog(c.site, [&opened](const std::wstring& address) { opened.push_back(address); });
        dialog.show();
        auto* link = Control<QLabel>(dialog, QBUI::CDlgAbout::kWebSiteLink);
        ASSERT_NE(link, nullptr);
        // The link text is the address as written, never markup of its own.
        if (c.site[0] != L'\0') {
            EXPECT_TRUE(link->text().contains(QString::fromStdWString(c.site).toHtmlEscaped()))
                << link->text().toStdString();
        }
        // Emitting the signal by hand does what a click on the label would do. The "#" handed over
        // is not an address to open: the recorded one is expected to be the site given to the
        // constructor.
        emit link->linkActivated(QStringLiteral("#"));
        EXPECT_EQ(dialog.OpenWebSite(), c.opened);
        // An accepted address is recorded twice, once for the signal and once for the direct
        // OpenWebSite call; a refused one is not recorded at all.
        EXPECT_EQ(opened.size(), c.opened ? 2u : 0u) << std::wstring(c.site).size();
        if (c.opened) {
            EXPECT_EQ(opened.front(), c.site);
        }
    }
}

// Copies the string tables and one custom text into a temporary store but not the licence text, so
// that the constructor gets as far as that text and then fails.
TEST_F(AboutAndDescription, AboutWithoutItsLicenceTextThrows)
{
    const ScopedTempDir dir;
    const std::filesystem::path real = QB_DATA_DIR "/rcdll";
    for (const char* file : {"strings-1033.xml", "strings-common.xml"})
        std::filesystem::copy_file(real / file, dir.Path() / file);
    std::filesystem::create_directories(dir.Path() / "custom");
    std::filesystem::copy_file(real / "custom" / "5352.txt", dir.Path() / "custom" / "5352.txt");
    // The temporary folder is deleted at the end of the test body, before TearDown runs, so the
    // store names a folder that is gone until TearDown loads the shipped one again.
    UseStore(dir.Path().wstring());
    EXPECT_THROW(QBUI::CDlgAbout(L"https://quillbrook.example/", {}), CVQRCError);
}

// The extension is dropped in all four rows. Without the separator step "the_best-of" counts as a
// single word, so capitalising gives "The_best-of". With it there are three words, and "the" and
// "of" stay small even at the start or the end, which gives "the Best of".
TEST_F(AboutAndDescription, DescriptionPreviewFollowsTheOptions)
{
    const struct {
        bool separators;
        bool capitalise;
        const char* preview;
    } cases[] = {
        {true, true, "the Best of"},
        {false, false, "the_best-of"},
        {false, true, "The_best-of"},
        {true, false, "the best of"},
    };
    for (const auto& c : cases) {
        // A new dialog for each row, since both boxes start checked and the clicks below rely on
        // that.
        QBUI::CDlgDescriptionFromAlias dialog;
        dialog.SetSampleText(L"the_best-of.txt");
        dialog.show();
        auto* separators = Control<QCheckBox>(dialog, QBUI::CDlgDescriptionFromAlias::kSeparatorsCheck);
        auto* capitalise = Control<QCheckBox>(dialog, QBUI::CDlgDescriptionFromAlias::kCapitaliseCheck);
        auto* preview = Control<QLabel>(dialog, QBUI::CDlgDescriptionFromAlias::kPreviewText);
        ASSERT_TRUE(separators && capitalise && preview);
        EXPECT_TRUE(separators->isChecked() && capitalise->isChecked()) << "both steps start switched on";
        // A click switches the step off, because the box starts on; a row that wants the step
        // leaves its box alone.
        if (!c.separators)
            separators->click();
        if (!c.capitalise)
            capitalise->click();
        // The preview follows at the next turn of the event loop.
        QApplication::processEvents();
        EXPECT_EQ(preview->text().toStdString(), c.preview);
        // The conversion handed back is the one previewed.
        std::wstring text = L"the_best-of.txt";
        // Process changes the string in place and is given the full name with its extension, just
        // as the sample was. Comparing it with the same expected text proves that the caller gets
        // the conversion with the chosen options.
        ASSERT_EQ(dialog.GetProcessor()->Process(text), S_OK);
        EXPECT_EQ(QString::fromStdWString(text).toStdString(), c.preview);
        if (c.separators && c.capitalise)
            qbtest::SaveScreenshot(&dialog, "dialogs-description-from-alias");
    }
}

// Dots inside the name count as separators too, and only the last part is taken as the extension:
// "live_at.the-hall.flac" loses ".flac" and becomes "Live at the Hall".
TEST_F(AboutAndDescription, DescriptionPreviewFollowsTheTypedSample)
{
    QBUI::CDlgDescriptionFromAlias dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Description from Alias"));
    auto* sample = Control<QLineEdit>(dialog, QBUI::CDlgDescriptionFromAlias::kSampleEdit);
    auto* preview = Control<QLabel>(dialog, QBUI::CDlgDescriptionFromAlias::kPreviewText);
    ASSERT_TRUE(sample && preview);
    // The keys arrive one by one, each changing the edit; the preview is read only after the event
    // loop has turned.
    QTest::keyClicks(sample, QStringLiteral("live_at.the-hall.flac"));
    QApplication::processEvents();
    EXPECT_EQ(preview->text(), QStringLiteral("Live at the Hall"));
}

// Counts its conversions.
class CCountingDescProc : public CVQStrProcDescFromAliasImpl {
public:
    // Counts the call and then passes it on to the real conversion, so the previews in the test
    // are genuine results.
    HRESULT Process(std::wstring& text) override
    {
        ++conversions;
        return CVQStrProcDescFromAliasImpl::Process(text);
    }
    int conversions = 0;
};

// Typed keys, the samples a command hands and both check boxes, all in one turn of the event
// loop: the turn converts once, the latest sample with the latest options, and the edit shows
// that sample. Closing reads nothing stale.
TEST_F(AboutAndDescription, DescriptionChangesInOneTurnAreConvertedOnce)
{
    // The test keeps its own share of the processor so that it can read the counter while the
    // dialog uses the object.
    const auto processor = std::make_shared<CCountingDescProc>();
    QBUI::CDlgDescriptionFromAlias dialog(nullptr, processor);
    dialog.show();
    // Lets the update queued by opening the dialog run first; otherwise it would mix with the
    // changes counted below.
    QApplication::processEvents();
    auto* sample = Control<QLineEdit>(dialog, QBUI::CDlgDescriptionFromAlias::kSampleEdit);
    auto* separators = Control<QCheckBox>(dialog, QBUI::CDlgDescriptionFromAlias::kSeparatorsCheck);
    auto* capitalise = Control<QCheckBox>(dialog, QBUI::CDlgDescriptionFromAlias::kCapitaliseCheck);
    auto* preview = Control<QLabel>(dialog, QBUI::CDlgDescriptionFromAlias::kPreviewText);
    ASSERT_TRUE(sample && separators && capitalise && preview);

    processor->conversions = 0;
    QTest::keyClicks(sample, QStringLiteral("typed.txt"));
    for (const wchar_t* name : {L"first_one.txt", L"second-one.txt", L"the_best-of.ogg"})
        dialog.SetSampleText(name);
    // Separators is clicked twice and so ends up on again, while capitalise is clicked once and
    // ends up off. With the last sample, "the_best-of.ogg", that gives "the best of" in small
    // letters.
    separators->click();
    capitalise->click();
    separators->click();
    EXPECT_EQ(processor->conversions, 0) << "nothing converted before the turn ends";
    QApplication::processEvents();
    EXPECT_EQ(processor->conversions, 1);
    EXPECT_EQ(sample->text(), QStringLiteral("the_best-of.ogg"));
    EXPECT_EQ(preview->text(), QStringLiteral("the best of"));
    QApplication::processEvents();
    EXPECT_EQ(processor->conversions, 1) << "an idle turn converts nothing";

    // The same sample again changes nothing; a new one, then OK at once: the dialog closes
    // with the preview of that sample.
    dialog.SetSampleText(L"the_best-of.ogg");
    QApplication::processEvents();
    EXPECT_EQ(processor->conversions, 1);
    dialog.SetSampleText(L"live_at_home.mp3");
    // No event loop turn lies between the new sample and the closing, so accept itself has to
    // carry out the waiting conversion. That takes the count from 1 to 2, and the update still in
    // the queue must not raise it to 3.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(sample->text(), QStringLiteral("live_at_home.mp3"));
    EXPECT_EQ(preview->text(), QStringLiteral("live at home"));
    EXPECT_EQ(processor->conversions, 2);
    QApplication::processEvents();
    EXPECT_EQ(processor->conversions, 2) << "the queued update found nothing left to do";
}

// A name far wider than the dialog neither widens it nor is cut from what the preview holds.
TEST_F(AboutAndDescription, ALongSampleLeavesTheDialogsWidth)
{
    QBUI::CDlgDescriptionFromAlias dialog;
    dialog.show();
    QApplication::processEvents();
    // Measured after the event loop has turned, so that the first layout is finished and any later
    // change comes from the long sample.
    const int width = dialog.width();
    std::wstring name;
    // Sixty times five characters makes a name of 300 characters before the ending is added.
    for (int i = 0; i < 60; ++i)
        name += L"word_";
    dialog.SetSampleText(name + L"end.flac");
    QApplication::processEvents();
    auto* preview = Control<QLabel>(dialog, QBUI::CDlgDescriptionFromAlias::kPreviewText);
    ASSERT_NE(preview, nullptr);
    // Checking the end of the text shows that the label holds the whole converted name, even if
    // the dialog has no room to show it. Both options are still on, hence the capitals.
    EXPECT_TRUE(preview->text().endsWith(QStringLiteral("Word End")));
    EXPECT_EQ(dialog.width(), width);
    qbtest::SaveScreenshot(&dialog, "dialogs-description-from-alias-long");
}

} // namespace
