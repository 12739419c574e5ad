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

class AboutAndDescription : public ::testing::Test {
protected:
    void SetUp() override { UseStore(QB_DATA_DIR L"/rcdll"); }
    void TearDown() override { UseStore(QB_DATA_DIR L"/rcdll"); }

    static void UseStore(const std::wstring& folder)
    {
        SetRCDllFolder(folder);
        LoadResourceModules();
    }

    template <typename T>
    static T* Control(QWidget& dialog, UINT id)
    {
        return qobject_cast<T*>(qbui::FindWidgetById(&dialog, static_cast<int>(id)));
    }
};

TEST_F(AboutAndDescription, AboutShowsTheTitleTheStoredTextsAndABoldHeading)
{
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
        QBUI::CDlgAbout dialog(c.site, [&opened](const std::wstring& address) { opened.push_back(address); });
        dialog.show();
        auto* link = Control<QLabel>(dialog, QBUI::CDlgAbout::kWebSiteLink);
        ASSERT_NE(link, nullptr);
        // The link text is the address as written, never markup of its own.
        if (c.site[0] != L'\0') {
            EXPECT_TRUE(link->text().contains(QString::fromStdWString(c.site).toHtmlEscaped()))
                << link->text().toStdString();
        }
        emit link->linkActivated(QStringLiteral("#"));
        EXPECT_EQ(dialog.OpenWebSite(), c.opened);
        EXPECT_EQ(opened.size(), c.opened ? 2u : 0u) << std::wstring(c.site).size();
        if (c.opened) {
            EXPECT_EQ(opened.front(), c.site);
        }
    }
}

TEST_F(AboutAndDescription, AboutWithoutItsLicenceTextThrows)
{
    const ScopedTempDir dir;
    const std::filesystem::path real = QB_DATA_DIR "/rcdll";
    for (const char* file : {"strings-1033.xml", "strings-common.xml"})
        std::filesystem::copy_file(real / file, dir.Path() / file);
    std::filesystem::create_directories(dir.Path() / "custom");
    std::filesystem::copy_file(real / "custom" / "5352.txt", dir.Path() / "custom" / "5352.txt");
    UseStore(dir.Path().wstring());
    EXPECT_THROW(QBUI::CDlgAbout(L"https://quillbrook.example/", {}), CVQRCError);
}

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
        QBUI::CDlgDescriptionFromAlias dialog;
        dialog.SetSampleText(L"the_best-of.txt");
        dialog.show();
        auto* separators = Control<QCheckBox>(dialog, QBUI::CDlgDescriptionFromAlias::kSeparatorsCheck);
        auto* capitalise = Control<QCheckBox>(dialog, QBUI::CDlgDescriptionFromAlias::kCapitaliseCheck);
        auto* preview = Control<QLabel>(dialog, QBUI::CDlgDescriptionFromAlias::kPreviewText);
        ASSERT_TRUE(separators && capitalise && preview);
        EXPECT_TRUE(separators->isChecked() && capitalise->isChecked()) << "both steps start switched on";
        if (!c.separators)
            separators->click();
        if (!c.capitalise)
            capitalise->click();
        EXPECT_EQ(preview->text().toStdString(), c.preview);
        // The conversion handed back is the one previewed.
        std::wstring text = L"the_best-of.txt";
        ASSERT_EQ(dialog.GetProcessor()->Process(text), S_OK);
        EXPECT_EQ(QString::fromStdWString(text).toStdString(), c.preview);
        if (c.separators && c.capitalise)
            qbtest::SaveScreenshot(&dialog, "dialogs-description-from-alias");
    }
}

TEST_F(AboutAndDescription, DescriptionPreviewFollowsTheTypedSample)
{
    QBUI::CDlgDescriptionFromAlias dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Description from Alias"));
    auto* sample = Control<QLineEdit>(dialog, QBUI::CDlgDescriptionFromAlias::kSampleEdit);
    auto* preview = Control<QLabel>(dialog, QBUI::CDlgDescriptionFromAlias::kPreviewText);
    ASSERT_TRUE(sample && preview);
    QTest::keyClicks(sample, QStringLiteral("live_at.the-hall.flac"));
    EXPECT_EQ(preview->text(), QStringLiteral("Live at the Hall"));
}

} // namespace
