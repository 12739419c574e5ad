/*
 * Turns page markup into Qt widgets through a pane and checks the outcome by widget tree, pixels
 * and emitted signals. Pages arrive as literal text through SetMarkupText or by id through
 * LoadMarkup; the tests that use ids or resource strings need a ScopedMarkupResources alive,
 * because it makes a temporary folder the current resource folder. CTestMarkupView supplies what a
 * page asks for and records the pane's callbacks. Rendered text blocks are found as rich-text
 * QLabels by LabelWith and Anchors. Where a page is rendered again or fails to load, equal
 * pointers show that a widget or element was kept.
 */
#include "uifw/widgets/markup/CMarkupPane.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/markup/CMarkupComboBoxCtrl.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using XTPExt::CMarkupPane;

namespace {

// A resource folder with markup pages (html/<id>.html of the common module) and one icon,
// current for the test's lifetime.
class ScopedMarkupResources {
public:
    ScopedMarkupResources()
    {
        // All files are written before the folder is made current and its modules are loaded, so
        // the load finds complete string tables.
        m_dir.Write("strings-common.xml", "<strings><string id=\"101\">Quillbrook</string></strings>");
        // String 10500 is itself markup, escaped once for the XML around it: `&lt;Bold&gt;` is
        // read as the tag `<Bold>`, which the sample page then shows as bold text.
        m_dir.Write("strings-1033.xml",
                    "<strings langid=\"1033\"><string id=\"10500\">&lt;TextBlock&gt;Fetched &lt;Bold&gt;text&lt;/Bold&gt;"
                    "&lt;/TextBlock&gt;</string></strings>");
        m_dir.Write("html/900.html", "<Page><TextBlock Name='First'>First page</TextBlock></Page>");
        m_dir.Write("html/901.html", "<Page><TextBlock>Second page</TextBlock></Page>");
        // Border is left open here, so the end tag of Page meets the wrong element. This is the
        // page that must fail to load.
        m_dir.Write("html/902.html", "<Page><Border><TextBlock>broken</TextBlock></Page>");
        // A 2 x 2 PNG (red), made by the toolkit.
        QImage image(2, 2, QImage::Format_ARGB32);
        // A QImage made from a size and format starts with undefined pixels, so it is filled
        // before it is saved.
        image.fill(Qt::red);
        const std::string path = (m_dir.Path() / "icons").string();
        // QImage::save does not create missing folders, so icons has to exist first. The file's
        // base name, 130, is the number that Source='130' refers to.
        std::filesystem::create_directories(path);
        image.save(QString::fromStdString(path + "/130.png"), "PNG");
        SetRCDllFolder(m_dir.WPath());
        LoadResourceModules();
    }
    // The destructor body runs before m_dir is destroyed, so the folder setting is replaced before
    // the temporary directory goes.
    ~ScopedMarkupResources() { SetRCDllFolder(L""); }

private:
    ScopedTempDir m_dir;
};

// A view over the pane as views use it: handlers registered when the pane is created, the
// combo box filled when its element asks.
class CTestMarkupView : public CMarkupPane {
public:
    // Names in the order their handlers ran; a test that clicks several buttons has to clear it
    // between them.
    std::vector<std::wstring> clicks;
    // Counts create requests, not combo boxes on the page, so it stays at 1 when a page is
    // rendered again.
    int combosCreated = 0;
    // Counts the pages that loaded; a page that fails to read leaves it as it was.
    int loaded = 0;

protected:
    void OnMarkupContextCreated() override
    {
        // The key is the button's Name, not its caption: in the sample page the button named Go
        // shows the text Search.
        AddClickHandler(L"Go", [this] {
            clicks.push_back(L"Go");
            return 1;
        });
        // Gives the sample page's ResourceId 'Intro' its string, whose markup takes the place of
        // the fragment's inline content.
        ResourceNames()[L"Intro"] = 10500;
    }
    void OnMarkupLoaded(bool& handled) override
    {
        ++loaded;
        handled = true;
    }
    // Adds two entries per request, the element's name and "Two". A count of 2 therefore shows
    // that the box was filled once; a repeated request would make it 4.
    void OnComboBoxCreate(XTPExt::CMarkupComboBoxCtrl& element, QComboBox& combo) override
    {
        ++combosCreated;
        combo.addItems({QString::fromStdWString(element.GetName()), QStringLiteral("Two")});
    }
};

// Some parts are here for what must not happen: the fragment's inline text must give way to string
// 10500, and `&lt;b&gt;` must stay text instead of becoming a bold tag. Icon 130 is 2 x 2 but
// asked for at 32 x 32, so its drawn width shows that it was scaled.
const std::wstring kSamplePage =
    L"<Page>"
    L" <Border Background='#F4F8FC' BorderBrush='#9ebbdd' BorderThickness='1' CornerRadius='4' Padding='8' Margin='6'>"
    L"  <Grid>"
    L"   <Grid.ColumnDefinitions><ColumnDefinition Width='Auto'/><ColumnDefinition Width='8'/>"
    L"<ColumnDefinition Width='*'/></Grid.ColumnDefinitions>"
    L"   <Grid.RowDefinitions><RowDefinition Height='Auto'/><RowDefinition Height='Auto'/>"
    L"<RowDefinition Height='Auto'/><RowDefinition Height='*'/></Grid.RowDefinitions>"
    L"   <RCImage Grid.Row='0' Grid.Column='0' Source='130' Width='32' Height='32' VerticalAlignment='Top'/>"
    L"   <TextBlock Grid.Row='0' Grid.Column='2' TextWrapping='Wrap' FontSize='13'>"
    L"<Bold>Welcome.</Bold> A catalogue keeps what is on your discs, folders and archives, so that you find a"
    L" file without the disc in the drive. <Hyperlink Tag='Open'>Open a catalogue</Hyperlink> or"
    L" <Hyperlink Tag='Create'>create a new one</Hyperlink>.<LineBreak/>"
    L"<Italic Foreground='Gray'>Text such as &lt;b&gt; stays text.</Italic></TextBlock>"
    L"   <StackPanel Grid.Row='1' Grid.Column='2' Orientation='Horizontal' Margin='0,8,0,0'>"
    L"    <ComboBox Name='Kind' Width='160'/><TextBox Name='Find' Width='140' Text='mp3'/>"
    L"    <Button Name='Go' Content='Search'/><Button Content='Nothing'/>"
    L"   </StackPanel>"
    L"   <ResourceFragment Grid.Row='2' Grid.Column='2' ResourceId='Intro'><TextBlock>inline</TextBlock></ResourceFragment>"
    L"  </Grid>"
    L" </Border>"
    L"</Page>";

// Returns the first label whose text contains the words, or null, which the tests also use to
// prove that a text is absent. The search runs over the rich text with its tags, so words that
// span a tag, such as "Fetched text" with a bold second word, would not be found.
QLabel* LabelWith(QWidget* root, const QString& text)
{
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->text().contains(text))
            return label;
    }
    return nullptr;
}

// The anchors of a rendered text, in order.
QStringList Anchors(const QLabel& label)
{
    QStringList hrefs;
    QRegularExpression anchor(QStringLiteral("<a href=\"([^\"]*)\">"));
    for (auto it = anchor.globalMatch(label.text()); it.hasNext();)
        hrefs << it.next().captured(1);
    return hrefs;
}

} // namespace

// The sample page renders its elements as the widgets they stand for; a screenshot of it
// is saved.
TEST(CMarkupPaneTest, RendersASamplePage)
{
    // Declared first and so destroyed last: the resources outlast the window and the view that use
    // them.
    ScopedMarkupResources resources;
    QWidget window;
    window.resize(560, 260);
    // The view becomes a child of window, so it has to be declared after it. It is then destroyed
    // first and leaves its parent; in the other order window would try to delete an object on the
    // stack.
    CTestMarkupView view;
    ASSERT_TRUE(view.Create(QRect(0, 0, 560, 260), &window, 0xE900));
    EXPECT_EQ(QBUI::WidgetId(&view), 0xE900);
    ASSERT_TRUE(view.SetMarkupText(kSamplePage)) << view.GetLastError();
    EXPECT_EQ(view.loaded, 1);

    QWidget* page = view.GetPageWidget();
    ASSERT_NE(page, nullptr);
    // QLabel is a QFrame too, so the search goes by the object name's prefix to keep the text and
    // picture labels out.
    const auto borders = page->findChildren<QFrame*>(QRegularExpression(QStringLiteral("^qbMarkupBorder")));
    ASSERT_EQ(borders.size(), 1);
    // The border on the frame's edge, its background inside it (in the padding).
    const QImage frame = borders.front()->grab().toImage();
    // The samples are taken at the middle of the edges, away from the rounded corners. Row 0 and
    // column 0 lie on the 1 pixel border; row 3 is past it but still inside the 8 pixel padding,
    // where only the background shows.
    ASSERT_GT(frame.width(), 8);
    EXPECT_EQ(frame.pixelColor(frame.width() / 2, 0), QColor(0x9e, 0xbb, 0xdd));
    EXPECT_EQ(frame.pixelColor(0, frame.height() / 2), QColor(0x9e, 0xbb, 0xdd));
    EXPECT_EQ(frame.pixelColor(frame.width() / 2, 3), QColor(0xf4, 0xf8, 0xfc));
    QLabel* text = LabelWith(page, QStringLiteral("Welcome."));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->wordWrap());
    // With this off, QLabel emits linkActivated for a clicked link instead of opening the address
    // itself.
    EXPECT_FALSE(text->openExternalLinks());
    EXPECT_TRUE(text->text().contains(QStringLiteral("&lt;b&gt; stays text")));
    QLabel* fetched = LabelWith(page, QStringLiteral("Fetched"));
    ASSERT_NE(fetched, nullptr);
    EXPECT_TRUE(fetched->text().contains(QStringLiteral("<b>text</b>")));
    EXPECT_EQ(LabelWith(page, QStringLiteral("inline")), nullptr);
    auto* edit = page->findChild<QLineEdit*>(QStringLiteral("Find"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "mp3");
    EXPECT_EQ(edit->width(), 140);
    // A label without a picture has a null pixmap, so that is ruled out before the width is
    // compared with the 32 the page asks for.
    bool picture = false;
    for (QLabel* label : page->findChildren<QLabel*>())
        picture = picture || (!label->pixmap().isNull() && label->pixmap().width() == 32);
    EXPECT_TRUE(picture);
    const auto shot = qbtest::SaveScreenshot(&window, "markup-sample-page");
    EXPECT_TRUE(std::filesystem::exists(shot));
}

// A wrapping text in an element aligned to one side takes the width of its longest line, up
// to the width there is, and wraps only beyond it.
TEST(CMarkupPaneTest, AlignedWrappingTextTakesItsLinesWidth)
{
    CMarkupPane pane;
    pane.resize(500, 200);
    ASSERT_TRUE(pane.SetMarkupText(
        L"<Page><StackPanel><Grid HorizontalAlignment='Left'><TextBlock TextWrapping='Wrap'>Short text.</TextBlock>"
        L"</Grid><Grid HorizontalAlignment='Left'><TextBlock TextWrapping='Wrap'>A long line of text that is wider "
        L"than the pane it is shown in, so that it has to wrap onto a second line and no more.</TextBlock></Grid>"
        L"</StackPanel></Page>"));
    // Widths and heights are settled by the layout, which needs the pane shown and its events
    // handled before they are read.
    pane.show();
    qbtest::PumpEvents();
    QLabel* shortText = LabelWith(&pane, QStringLiteral("Short text."));
    QLabel* longText = LabelWith(&pane, QStringLiteral("A long line"));
    ASSERT_NE(shortText, nullptr);
    ASSERT_NE(longText, nullptr);
    // Heights are compared in line spacings so that the test holds for different fonts: at least 2
    // and less than 3 of them means exactly two lines.
    const int lineHeight = longText->fontMetrics().lineSpacing();
    EXPECT_LT(shortText->width(), 150);
    EXPECT_LT(shortText->height(), 2 * lineHeight);
    // More than 400 of the pane's 500 pixels shows that the text used the room there is before it
    // wrapped.
    EXPECT_GT(longText->width(), 400);
    EXPECT_LE(longText->width(), 500);
    EXPECT_GE(longText->height(), 2 * lineHeight);
    EXPECT_LT(longText->height(), 3 * lineHeight);
}

// The wrapping text's measures follow what they depend on: its text, its font and its margins.
TEST(CMarkupPaneTest, WrappingTextMeasuresFollowItsTextAndFont)
{
    CMarkupPane pane;
    pane.resize(500, 200);
    ASSERT_TRUE(pane.SetMarkupText(L"<Page><Grid HorizontalAlignment='Left'><TextBlock TextWrapping='Wrap'>Short "
                                   L"text.</TextBlock></Grid></Page>"));
    QLabel* label = LabelWith(&pane, QStringLiteral("Short text."));
    ASSERT_NE(label, nullptr);
    const QSize first = label->sizeHint();
    const int firstHeight = label->heightForWidth(60);
    // Asking for the height at width 60 in between must not alter the size hint.
    EXPECT_EQ(label->sizeHint(), first);

    label->setText(QStringLiteral("A longer text than the first one."));
    const QSize longer = label->sizeHint();
    EXPECT_GT(longer.width(), first.width());
    EXPECT_GT(label->heightForWidth(60), firstHeight); // more lines at the same width

    QFont font = label->font();
    // The size is taken from QFontInfo because QFont::pixelSize() is -1 for a font set in points,
    // and tripling that would give no valid size.
    font.setPixelSize(3 * QFontInfo(font).pixelSize());
    label->setFont(font);
    EXPECT_GT(label->sizeHint().width(), longer.width());
    EXPECT_GT(label->sizeHint().height(), longer.height());

    const QSize beforeMargins = label->sizeHint();
    label->setContentsMargins(10, 0, 10, 0);
    // 10 pixels on the left and 10 on the right make the hint 20 wider.
    EXPECT_EQ(label->sizeHint().width(), beforeMargins.width() + 20);
}

// Buttons dispatch by Name: the registered handler runs; a button without a handler or
// without a name does nothing.
TEST(CMarkupPaneTest, ButtonClicksByName)
{
    CTestMarkupView view;
    ASSERT_TRUE(view.Create(QRect(0, 0, 300, 100), nullptr, 1));
    ASSERT_TRUE(view.SetMarkupText(L"<Page><StackPanel><Button Name='Go' Content='Go'/><Button Name='Stop' Content='Stop'/>"
                                   L"<Button Content='Plain'/></StackPanel></Page>"));
    // Keyed by caption, since the button called Plain has no Name to be found by. An empty list
    // means that no handler may run.
    const std::map<QString, std::vector<std::wstring>> cases = {
        {"Go", {L"Go"}}, {"Stop", {}}, {"Plain", {}}};
    for (const auto& [caption, expected] : cases) {
        SCOPED_TRACE(caption.toStdString());
        view.clicks.clear();
        QPushButton* button = nullptr;
        for (QPushButton* b : view.findChildren<QPushButton*>()) {
            if (b->text() == caption)
                button = b;
        }
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_EQ(view.clicks, expected);
    }
}

// Hyperlinks of a start-page-like text call the handler with their tags, and nothing else
// does: an address of another form is not followed.
TEST(CMarkupPaneTest, HyperlinksReportTheirTags)
{
    CMarkupPane pane;
    std::vector<std::wstring> tags;
    pane.SetHyperlinkHandler([&](const std::wstring& tag) {
        tags.push_back(tag);
        return true;
    });
    ASSERT_TRUE(pane.SetMarkupText(L"<Page><TextBlock TextWrapping='Wrap'>To start, "
                                   L"<Hyperlink Tag='Open'>open a catalogue</Hyperlink> or "
                                   L"<Hyperlink Tag='Create'>create a new one</Hyperlink>.</TextBlock></Page>"));
    QLabel* label = pane.GetPageWidget()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    // The addresses are read from the rendered text, so the test does not depend on how the pane
    // writes them. Emitting linkActivated with one stands for a click on that link.
    const QStringList hrefs = Anchors(*label);
    ASSERT_EQ(hrefs.size(), 2);
    for (const QString& href : hrefs)
        emit label->linkActivated(href);
    EXPECT_EQ(tags, (std::vector<std::wstring>{L"Open", L"Create"}));
    tags.clear();
    // None of these is an address the page rendered, including the near misses that begin with #,
    // so the handler must stay silent.
    for (const char* other : {"http://example.com/", "#2", "#-1", "file:///etc/passwd", "#x"})
        emit label->linkActivated(QString::fromLatin1(other));
    EXPECT_TRUE(tags.empty());
}

// The combo box of an element is made once: a second rendering moves it and does not raise
// its Create request again; the list the view filled stays.
TEST(CMarkupPaneTest, ComboBoxRenderedTwiceIsOneWidget)
{
    CTestMarkupView view;
    ASSERT_TRUE(view.Create(QRect(0, 0, 300, 100), nullptr, 1));
    ASSERT_TRUE(view.SetMarkupText(L"<Page><StackPanel><ComboBox Name='Kind'/><TextBox Name='Find'/></StackPanel></Page>"));
    QComboBox* combo = view.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    QLineEdit* edit = view.findChild<QLineEdit*>(QStringLiteral("Find"));
    // The markup gives this box no text, so finding "typed" later shows that Render carries over
    // what the user entered.
    edit->setText(QStringLiteral("typed"));
    EXPECT_EQ(view.combosCreated, 1);
    EXPECT_EQ(combo->count(), 2);

    ASSERT_TRUE(view.Render());
    ASSERT_TRUE(view.Render());
    // The searches cover the whole view, so a widget left behind by an earlier rendering would
    // raise these counts.
    EXPECT_EQ(view.findChildren<QComboBox*>().size(), 1);
    EXPECT_EQ(view.findChild<QComboBox*>(), combo);
    EXPECT_EQ(view.combosCreated, 1);
    EXPECT_EQ(combo->count(), 2);
    // The same combo box must now sit under the current page widget, not merely survive somewhere
    // in the view.
    EXPECT_TRUE(view.GetPageWidget()->isAncestorOf(combo));
    EXPECT_EQ(view.findChildren<QLineEdit*>(QStringLiteral("Find")).size(), 1);
    EXPECT_EQ(view.findChild<QLineEdit*>(QStringLiteral("Find"))->text(), "typed");

    // FindByName answers with a general element; the cast gives null if the name is missing or
    // belongs to another kind of element.
    auto* element = dynamic_cast<XTPExt::CMarkupComboBoxCtrl*>(view.GetRoot()->FindByName(L"Kind"));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(QBUI::CWidgetHostWnd::WidgetOf(element->GetComboWindow()), combo);
}

// Pages by id come from the resources' markup pages; an id without a page is CVQRCError,
// and a page that does not read leaves the page shown.
TEST(CMarkupPaneTest, LoadMarkupByPageId)
{
    ScopedMarkupResources resources;
    CTestMarkupView view;
    ASSERT_TRUE(view.Create(QRect(0, 0, 300, 100), nullptr, 1));
    ASSERT_TRUE(view.LoadMarkup(900));
    EXPECT_EQ(view.GetPageId(), 900u);
    // Kept to compare with after the failed loads: the same root and page widget mean that the
    // shown page was not rebuilt.
    XTPExt::CMarkupElement* first = view.GetRoot();
    QWidget* firstPage = view.GetPageWidget();
    EXPECT_NE(LabelWith(firstPage, QStringLiteral("First page")), nullptr);

    EXPECT_FALSE(view.LoadMarkup(902));
    // Both numbers are 1 because page 902 is a single line.
    EXPECT_EQ(view.GetLastError(), L"Line 1: The end tag 'Page' does not match element 'Border' (line 1)");
    EXPECT_EQ(view.GetRoot(), first);
    EXPECT_EQ(view.GetPageWidget(), firstPage);
    EXPECT_EQ(view.loaded, 1);

    // A missing page throws, while a page that does not read returns false and sets the last
    // error; callers have to deal with both.
    EXPECT_THROW(view.LoadMarkup(903), CVQRCError);
    EXPECT_EQ(view.GetRoot(), first);

    ASSERT_TRUE(view.LoadMarkup(901));
    EXPECT_EQ(view.loaded, 2);
    EXPECT_NE(LabelWith(view.GetPageWidget(), QStringLiteral("Second page")), nullptr);
    // Searched from the view and not from the new page, so that a leftover of the old page would
    // be found.
    EXPECT_EQ(LabelWith(&view, QStringLiteral("First page")), nullptr);
}
