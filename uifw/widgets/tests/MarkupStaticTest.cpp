#include "uifw/widgets/markup/CStaticDlgTip.h"
#include "uifw/widgets/markup/CStaticMarkupCtrl.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/markup/CMarkupImageManager.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTextDocument>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using XTPExt::CMarkupElement;
using XTPExt::CMarkupImageManager;
using XTPExt::CStaticDlgTip;
using XTPExt::CStaticMarkupCtrl;

namespace {

constexpr UINT kInfoIcon = 40001;
constexpr UINT kProfileBitmap = 284;

// A common module with one icon (a blue disc on 24 x 24) and one bitmap (red unless told,
// 20 x 20), current for the test's lifetime.
class ScopedTipResources {
public:
    explicit ScopedTipResources(QColor bitmapColor = Qt::red)
    {
        m_dir.Write("strings-common.xml", "<strings><string id=\"101\">Quillbrook</string></strings>");
        m_dir.Write("strings-1033.xml", "<strings langid=\"1033\"></strings>");
        QImage icon(24, 24, QImage::Format_ARGB32);
        icon.fill(Qt::transparent);
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                if ((x - 12) * (x - 12) + (y - 12) * (y - 12) <= 121)
                    icon.setPixelColor(x, y, QColor(30, 90, 200));
            }
        }
        QImage bitmap(20, 20, QImage::Format_RGB32);
        bitmap.fill(bitmapColor);
        std::filesystem::create_directories(m_dir.Path() / "icons");
        std::filesystem::create_directories(m_dir.Path() / "bitmaps");
        icon.save(QString::fromStdString((m_dir.Path() / "icons/40001.png").string()), "PNG");
        bitmap.save(QString::fromStdString((m_dir.Path() / "bitmaps/284.png").string()), "PNG");
        SetRCDllFolder(m_dir.WPath());
        LoadResourceModules();
    }
    ~ScopedTipResources() { SetRCDllFolder(L""); }

private:
    ScopedTempDir m_dir;
};

// What the user reads on the text labels below `widget`, in order.
std::vector<std::wstring> ShownTexts(const QWidget& widget)
{
    std::vector<std::wstring> texts;
    for (const QLabel* label : widget.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisibleTo(&widget))
            continue;
        QTextDocument document;
        document.setHtml(label->text());
        texts.push_back(document.toPlainText().toStdWString());
    }
    return texts;
}

// The labels that show a picture.
std::vector<const QLabel*> Pictures(const QWidget& widget)
{
    std::vector<const QLabel*> pictures;
    for (const QLabel* label : widget.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull() && label->isVisibleTo(&widget))
            pictures.push_back(label);
    }
    return pictures;
}

const CMarkupElement* FindTag(const CMarkupElement& element, const std::wstring& tag)
{
    if (element.GetTag() == tag)
        return &element;
    for (const auto& child : element.GetChildren()) {
        if (const CMarkupElement* found = FindTag(*child, tag))
            return found;
    }
    return nullptr;
}

} // namespace

// The title-and-text tip takes every "<b>" and "</b>" out of both texts (the title is bold
// already) and shows everything else exactly as given: markup signs, entities and element
// names in a text (a server's summary) are text, never elements.
TEST(MarkupStaticTest, TipShowsItsTextsLiterallyWithoutBoldTags)
{
    const struct {
        std::wstring title, text;
        std::wstring shownTitle, shownText;
    } cases[] = {
        {L"<b>Version 2.0</b> is out", L"Fixes <b>a < b</b> & more", L"Version 2.0 is out", L"Fixes a < b & more"},
        {L"Update & <i>things</i>", L"x <Bold>y</Bold> &amp; </TextBlock></Page>", L"Update & <i>things</i>",
         L"x <Bold>y</Bold> &amp; </TextBlock></Page>"},
        {L"<<b>b>", L"'quoted' \"twice\"", L"<b>", L"'quoted' \"twice\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.shownText));
        CStaticDlgTip tip;
        tip.resize(360, 80);
        tip.SetTipText(c.title, c.text);
        ASSERT_NE(tip.GetElement(), nullptr);
        EXPECT_EQ(ShownTexts(tip), (std::vector<std::wstring>{c.shownTitle, c.shownText}));
        EXPECT_EQ(FindTag(*tip.GetElement(), L"TextBlock")->GetAttr(L"FontWeight"), L"Bold");
    }

    // The one-text tip shows its text as it stands, bold tags included.
    CStaticDlgTip tip;
    tip.resize(360, 60);
    tip.SetTipText(L"Free: 1 < 2 GB & <b>more</b>");
    EXPECT_EQ(ShownTexts(tip), std::vector<std::wstring>{L"Free: 1 < 2 GB & <b>more</b>"});
}

// A character that markup does not allow (a server may send one) shows as U+FFFD; the tip
// still shows the rest.
TEST(MarkupStaticTest, TipWithAForbiddenCharacterStillShows)
{
    CStaticDlgTip tip;
    tip.resize(300, 60);
    tip.SetTipText(L"Title", std::wstring(L"bad\x01") + L'\0' + L"end");
    ASSERT_NE(tip.GetElement(), nullptr);
    EXPECT_EQ(ShownTexts(tip), (std::vector<std::wstring>{L"Title", L"bad\xFFFD\xFFFD" L"end"}));
}

// Without a picture the tip formats image id 0 and shows none; an icon or bitmap is
// registered with the image manager while the tip holds it and shown at 16 pixels.
TEST(MarkupStaticTest, TipPictureIsRegisteredWhileTheTipHoldsIt)
{
    ScopedTipResources resources;
    auto& images = CMarkupImageManager::Instance();
    std::uint32_t iconId = 0;
    {
        CStaticDlgTip tip;
        tip.resize(300, 60);
        tip.SetTipText(L"No picture");
        EXPECT_EQ(FindTag(*tip.GetElement(), L"Image")->GetAttr(L"Source"), L"0");
        EXPECT_TRUE(Pictures(tip).empty());

        tip.SetIcon(kInfoIcon, 1);
        iconId = tip.GetImageId();
        EXPECT_GE(iconId, CMarkupImageManager::kFirstCustomId);
        EXPECT_EQ(images.GetImage(iconId)->width, 16);
        tip.SetTipText(L"With an icon");
        EXPECT_EQ(FindTag(*tip.GetElement(), L"Image")->GetAttr(L"Source"), std::to_wstring(iconId));
        ASSERT_EQ(Pictures(tip).size(), 1u);
        EXPECT_EQ(Pictures(tip).front()->pixmap().size(), QSize(16, 16));

        // A bitmap takes the icon's place; the icon is no longer registered.
        tip.SetBitmap(kProfileBitmap);
        EXPECT_EQ(images.GetImage(iconId), nullptr);
        iconId = tip.GetImageId();
        tip.SetTipText(L"Title", L"With a bitmap");
        ASSERT_EQ(Pictures(tip).size(), 1u);
        EXPECT_EQ(Pictures(tip).front()->pixmap().toImage().pixelColor(8, 8), QColor(Qt::red));

        CStaticDlgTip other;
        EXPECT_THROW(other.SetIcon(4242, 1), CVQRCError);
        EXPECT_EQ(other.GetImageId(), 0u);
    }
    EXPECT_EQ(images.GetImage(iconId), nullptr);
}

// A picture shows at the size its element asks, or at its own, in the colours of the
// resource the id names now: another picture under the same id (other resources) shows as
// itself, not as the one shown before.
TEST(MarkupStaticTest, PicturesShowTheirResourceAtTheSizeAsked)
{
    const struct {
        QColor color; // of bitmap 284
        std::wstring size;
        QSize shown;
    } cases[] = {
        {Qt::red, L"Width='16' Height='16'", {16, 16}},
        {Qt::red, L"", {20, 20}},
        {Qt::red, L"Width='8' Height='12' Stretch='Fill'", {8, 12}},
        {Qt::red, L"Width='8' Height='12'", {8, 8}},
        {Qt::blue, L"Width='16' Height='16'", {16, 16}},
        {Qt::green, L"Width='16' Height='16'", {16, 16}},
        {Qt::blue, L"", {20, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color.name().toStdString() + " " + testing::PrintToString(c.size));
        ScopedTipResources resources(c.color);
        CStaticMarkupCtrl control;
        control.resize(80, 60);
        control.SetMarkupText(L"<Page><Image Source='" + std::to_wstring(kProfileBitmap) + L"' " + c.size + L"/></Page>");
        ASSERT_EQ(Pictures(control).size(), 1u);
        const QPixmap shown = Pictures(control).front()->pixmap();
        EXPECT_EQ(shown.size(), c.shown);
        EXPECT_EQ(shown.toImage().pixelColor(shown.width() / 2, shown.height() / 2), c.color);
    }
}

// The tip's frame takes the control's size, also after the control is resized.
TEST(MarkupStaticTest, TipFollowsTheControlsSize)
{
    CStaticDlgTip tip;
    tip.resize(300, 60);
    tip.show();
    tip.SetTipText(L"Title", L"Text");
    const CMarkupElement* frame = tip.GetElement()->GetChildren().front().get();
    EXPECT_EQ(frame->GetAttr(L"Width"), L"300");
    EXPECT_EQ(frame->GetAttr(L"Height"), L"60");
    tip.resize(420, 90);
    frame = tip.GetElement()->GetChildren().front().get();
    EXPECT_EQ(frame->GetAttr(L"Width"), L"420");
    EXPECT_EQ(frame->GetAttr(L"Height"), L"90");
    EXPECT_EQ(ShownTexts(tip), (std::vector<std::wstring>{L"Title", L"Text"}));
}

// Hyperlinks of markup the program composed report their Tag; a handler may put new text
// into the tip from inside the click.
TEST(MarkupStaticTest, TipHyperlinksReportTheirTag)
{
    CStaticDlgTip tip;
    tip.resize(360, 60);
    std::vector<std::wstring> tags;
    tip.SetHyperlinkHandler([&](const std::wstring& tag) {
        tags.push_back(tag);
        tip.SetTipText(L"Followed");
        return true;
    });
    tip.SetTipMarkup(L"Already catalogued: <Hyperlink Tag='update'>update</Hyperlink> or "
                     L"<Hyperlink Tag='locate'>locate</Hyperlink>");
    auto labels = tip.findChildren<QLabel*>();
    QLabel* links = nullptr;
    for (QLabel* label : labels) {
        if (label->text().contains(QStringLiteral("href")))
            links = label;
    }
    ASSERT_NE(links, nullptr);
    emit links->linkActivated(QStringLiteral("#1"));
    EXPECT_EQ(tags, std::vector<std::wstring>{L"locate"});
    qbtest::PumpEvents();
    EXPECT_EQ(ShownTexts(tip), std::vector<std::wstring>{L"Followed"});
}

// The static shows nothing for markup that does not read, also after showing a page; it
// sits on its parent's colour.
TEST(MarkupStaticTest, StaticShowsNothingForMarkupThatDoesNotRead)
{
    QWidget parent;
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(250, 240, 200));
    parent.setPalette(palette);
    parent.resize(260, 80);
    auto* layout = new QVBoxLayout(&parent);
    auto* status = new CStaticMarkupCtrl(&parent);
    layout->addWidget(status);

    status->SetMarkupText(L"<TextBlock>No notes. <Hyperlink Tag='add'>Add one</Hyperlink></TextBlock>");
    ASSERT_NE(status->GetElement(), nullptr);
    EXPECT_EQ(ShownTexts(*status), std::vector<std::wstring>{L"No notes. Add one"});

    for (const std::wstring bad : {L"<TextBlock>open", L"<Script/>", L"plain text", L""}) {
        status->SetMarkupText(bad);
        EXPECT_EQ(status->GetElement(), nullptr);
        EXPECT_EQ(status->GetContentWidget(), nullptr);
        qbtest::PumpEvents();
        EXPECT_TRUE(ShownTexts(*status).empty());
    }
    const QImage shot = status->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(250, 240, 200));
}

// What a dialog shows: a tip with icon, title and text above a static.
TEST(MarkupStaticTest, DialogTipScreenshot)
{
    ScopedTipResources resources;
    QWidget dialog;
    dialog.resize(380, 160);
    auto* layout = new QVBoxLayout(&dialog);
    auto* tip = new CStaticDlgTip(&dialog);
    tip->setMinimumHeight(84);
    layout->addWidget(tip);
    auto* status = new CStaticMarkupCtrl(&dialog);
    layout->addWidget(status);
    dialog.show();
    qbtest::PumpEvents();
    tip->SetIcon(kInfoIcon, 1);
    tip->SetTipText(L"<b>Quillbrook 2.1</b> is available",
                    L"Faster scans of archives; notes keep < and & as typed; a new tree drop-down.");
    status->SetMarkupText(L"<TextBlock TextWrapping='Wrap'>Select an item to see its <Bold>notes</Bold>.</TextBlock>");
    EXPECT_EQ(ShownTexts(*tip), (std::vector<std::wstring>{
                                    L"Quillbrook 2.1 is available",
                                    L"Faster scans of archives; notes keep < and & as typed; a new tree drop-down."}));
    EXPECT_EQ(Pictures(*tip).size(), 1u);
    qbtest::SaveScreenshot(&dialog, "markup_dialog_tip");
}
