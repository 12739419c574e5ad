#include "uifw/widgets/markup/CListBoxMarkup.h"

#include "core/resources/VQResources.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/markup/CMarkupImageManager.h"

#include <QBuffer>
#include <QImage>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using XTPExt::CListBoxMarkup;
using XTPExt::CMarkupImageManager;

namespace {

// A note line as the update result shows it: a picture column (0xFFFFFFFF: no picture) and
// a wrapping text.
std::wstring NoteLine(const std::wstring& text, std::uint32_t image = 0xFFFFFFFFu)
{
    return L"<Grid HorizontalAlignment='Left' VerticalAlignment='Top' Margin='3'><Grid.ColumnDefinitions>"
           L"<ColumnDefinition Width='16'/><ColumnDefinition Width='4'/><ColumnDefinition Width='*'/>"
           L"</Grid.ColumnDefinitions><Grid.RowDefinitions><RowDefinition Height='*'/></Grid.RowDefinitions>"
           L"<Border Grid.Column='0' Grid.Row='0' BorderThickness='0' BorderBrush='Red' VerticalAlignment='Top'>"
           L"<Image Source='" + std::to_wstring(image) + L"' Width='16' Height='16'/></Border><Border Grid.Column='2' Grid.Row='0' "
           L"BorderThickness='0' BorderBrush='Red'><TextBlock TextWrapping='Wrap'>" +
           text + L"</TextBlock></Border></Grid>";
}

const std::vector<std::wstring> kNotes = {
    L"Short note.",
    L"Scanning a disc that holds many small archives is about three times faster than before, and the progress "
    L"bar moves while each archive is read.",
    L"Catalogues made on other machines find their discs again by volume serial and label, even when the mount "
    L"point differs from the drive letter they were scanned from, and the notes of their items keep every "
    L"character as it was typed.",
};

// A green square registered with the markup images, as the first note's picture.
class ScopedNoteImage {
public:
    ScopedNoteImage()
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(QColor(40, 160, 60));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        auto resource = std::make_shared<SResImage>();
        resource->png = std::make_shared<const ResBytes>(png.begin(), png.end());
        resource->width = resource->height = 16;
        m_id = CMarkupImageManager::Instance().AddCustomIcon(resource);
    }
    ~ScopedNoteImage() { CMarkupImageManager::Instance().RemoveIcon(m_id); }
    std::uint32_t Id() const { return m_id; }

private:
    std::uint32_t m_id;
};

// A list box of the notes at the size given, shown and laid out.
class NotesList {
public:
    NotesList(int width, int height)
    {
        list.resize(width, height);
        for (std::size_t i = 0; i < kNotes.size(); ++i)
            list.AddString(i == 0 ? NoteLine(kNotes[i], image.Id()) : NoteLine(kNotes[i]));
        list.show();
        qbtest::PumpEvents();
    }
    std::vector<int> Heights() const
    {
        std::vector<int> heights;
        for (int i = 0; i < list.count(); ++i)
            heights.push_back(list.GetItemHeight(i));
        return heights;
    }

    ScopedNoteImage image;
    CListBoxMarkup list;
};

} // namespace

// Every item takes the height its markup wants at the list's width; after a resize every
// item is wrapped again at the new width, to the heights a list made at that width has.
TEST(CListBoxMarkupTest, ResizingRewrapsEveryItem)
{
    NotesList wide(520, 260);
    const std::vector<int> before = wide.Heights();
    qbtest::SaveScreenshot(&wide.list, "markup_list_before_resize");
    // The first note's picture is drawn in its column.
    const QRect first = wide.list.visualItemRect(wide.list.item(0));
    EXPECT_EQ(wide.list.viewport()->grab().toImage().pixelColor(first.left() + 10, first.top() + 10),
              QColor(40, 160, 60));
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(before[static_cast<std::size_t>(i)], 16 + 6) << i;
        EXPECT_EQ(wide.list.visualItemRect(wide.list.item(i)).height(), before[static_cast<std::size_t>(i)]) << i;
    }

    wide.list.resize(220, 260);
    qbtest::PumpEvents();
    const std::vector<int> after = wide.Heights();
    qbtest::SaveScreenshot(&wide.list, "markup_list_after_resize");
    EXPECT_EQ(after[0], before[0]);
    EXPECT_GT(after[1], before[1]);
    EXPECT_GT(after[2], before[2]);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(wide.list.visualItemRect(wide.list.item(i)).height(), after[static_cast<std::size_t>(i)]) << i;

    NotesList narrow(220, 260);
    EXPECT_EQ(after, narrow.Heights());

    // And back.
    wide.list.resize(520, 260);
    qbtest::PumpEvents();
    EXPECT_EQ(wide.Heights(), before);
}

// An item whose markup does not read is drawn as nothing and keeps the height it had, also
// through a resize; a new item that does not read has the list's line height.
TEST(CListBoxMarkupTest, ItemThatDoesNotReadKeepsItsHeight)
{
    NotesList notes(400, 300);
    CListBoxMarkup& list = notes.list;
    const int height = list.GetItemHeight(1);
    EXPECT_TRUE(list.SetItemMarkup(1, L"<Grid><TextBlock>not closed</Grid>"));
    EXPECT_FALSE(list.HasItemElement(1));
    EXPECT_EQ(list.GetItemMarkup(1), L"<Grid><TextBlock>not closed</Grid>");
    EXPECT_EQ(list.GetItemHeight(1), height);
    list.resize(200, 300);
    qbtest::PumpEvents();
    EXPECT_EQ(list.GetItemHeight(1), height);
    EXPECT_GT(list.GetItemHeight(2), 0);

    // Drawn as nothing: the item's rows show only the list's background.
    const QImage shot = list.viewport()->grab().toImage();
    const QRect rect = list.visualItemRect(list.item(1));
    const QColor base = list.palette().color(QPalette::Base);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); x += 3)
            ASSERT_EQ(shot.pixelColor(x, y), base) << x << "," << y;
    }

    // Readable markup again: drawn and measured.
    EXPECT_TRUE(list.SetItemMarkup(1, NoteLine(L"Fixed.")));
    EXPECT_TRUE(list.HasItemElement(1));
    EXPECT_EQ(list.GetItemHeight(1), list.GetItemHeight(0));

    const int fresh = list.AddString(L"<Script/>");
    EXPECT_EQ(fresh, 3);
    EXPECT_FALSE(list.HasItemElement(fresh));
    EXPECT_EQ(list.GetItemHeight(fresh), list.fontMetrics().height());
}

// A selected item is drawn on its own colour, the others on the window colour.
TEST(CListBoxMarkupTest, SelectedItemIsDrawnOnTheSelectionColour)
{
    NotesList notes(400, 300);
    CListBoxMarkup& list = notes.list;
    list.setCurrentRow(0);
    qbtest::PumpEvents();
    const QImage shot = list.viewport()->grab().toImage();
    const QRect selected = list.visualItemRect(list.item(0));
    const QRect other = list.visualItemRect(list.item(2));
    // Right of the text, where only the background shows.
    EXPECT_EQ(shot.pixelColor(selected.right() - 4, selected.center().y()), QColor(166, 175, 201));
    EXPECT_EQ(shot.pixelColor(other.right() - 4, other.bottom() - 1), list.palette().color(QPalette::Base));
}

// A list inside a window, away from its corner, filled when the window shows (as a dialog
// fills it): a picture of the window shows the items, where the list has them.
class NotesWindow : public QWidget {
public:
    NotesWindow()
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(40, 60, 40, 40);
        layout->addWidget(&list);
        resize(520, 360);
    }
    ScopedNoteImage image;
    CListBoxMarkup list;

protected:
    void showEvent(QShowEvent* event) override
    {
        if (list.count() == 0) {
            for (std::size_t i = 0; i < kNotes.size(); ++i)
                list.AddString(i == 0 ? NoteLine(kNotes[i], image.Id()) : NoteLine(kNotes[i]));
        }
        QWidget::showEvent(event);
    }
};

TEST(CListBoxMarkupTest, AListInAWindowIsDrawnInThePictureOfTheWindow)
{
    NotesWindow window;
    window.show();
    qbtest::PumpEvents();
    qbtest::SaveScreenshot(&window, "markup_list_in_window");
    const QImage shot = window.grab().toImage();
    CListBoxMarkup& list = window.list;
    const QRect first = list.visualItemRect(list.item(0));
    const QPoint picture = list.viewport()->mapTo(&window, first.topLeft() + QPoint(10, 10));
    EXPECT_EQ(shot.pixelColor(picture), QColor(40, 160, 60));
    // The second note's text: some pixel of its row is neither the background nor the picture.
    const QRect second = list.visualItemRect(list.item(1)).translated(list.viewport()->mapTo(&window, QPoint()));
    const QColor base = list.palette().color(QPalette::Base);
    int inked = 0;
    for (int y = second.top(); y <= second.bottom(); ++y) {
        for (int x = second.left() + 20; x <= second.right(); ++x)
            inked += shot.pixelColor(x, y) != base ? 1 : 0;
    }
    EXPECT_GT(inked, 50) << "the second note's text is drawn";
}

TEST(CListBoxMarkupTest, IndexesOutOfRangeAnswerNothing)
{
    CListBoxMarkup list;
    list.AddString(NoteLine(L"One"));
    for (int index : {-1, 1, 100}) {
        EXPECT_FALSE(list.SetItemMarkup(index, NoteLine(L"x")));
        EXPECT_EQ(list.GetItemMarkup(index), L"");
        EXPECT_FALSE(list.HasItemElement(index));
        EXPECT_EQ(list.GetItemHeight(index), -1);
    }
}
