/*
 * Checks the texts the main window builds from its state: the title from catalogue name and change
 * mark, and the status texts for one focused item or several selected ones. The selection tests
 * create a report catalogue first and put their items under its root.
 */
#include "app/shell/frame/VQFrameTexts.h"

#include "model/helpers/ISAttrHelpers.h"
#include "testsupport/services/ReportTestItems.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameTexts, TitleNamesTheCatalogueAndMarksAChange)
{
    struct Case {
        const wchar_t* catalog;
        bool modified;
        const wchar_t* title;
    };
    // Without a catalogue the change mark is dropped too. The space after the program name belongs
    // to the expected title.
    const Case cases[] = {
        {L"", false, L"Quillbrook"},
        {L"", true, L"Quillbrook"},
        {L"my.vqdb", false, L"my.vqdb - Quillbrook "},
        {L"my.vqdb", true, L"my.vqdb* - Quillbrook "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QBUI::MakeFrameTitle(c.catalog, L"Quillbrook", c.modified), c.title) << c.catalog << c.modified;
}

class FrameSelectionTextsTest : public ReportCatalogTest {
protected:
    void SetUp() override { Create(); }

    CVQISPtr File(const std::wstring& name, ULONGLONG size)
    {
        return MakeReportTestItem(*this, Root(), name, L"DrvTestReportFile",
                                  [size](CVQISImpl& item) { PutISUInt64Attr(item, L"FileSize", size); });
    }
};

TEST_F(FrameSelectionTextsTest, FocusedItemShowsNameKindAndSize)
{
    const CVQISPtr file = File(L"notes.txt", 1536);
    EXPECT_EQ(QBUI::MakeFocusedItemPaneText(file), L"notes.txt (Document), " + GetISAttrText(file, L"FileSize"));
    // Without this check, an empty size text on both sides would let the comparison above pass.
    EXPECT_NE(GetISAttrText(file, L"FileSize"), L"");

    // A folder has no size: no comma and nothing after it.
    const CVQISPtr folder = MakeFolder(Root(), L"Letters");
    const std::wstring text = QBUI::MakeFocusedItemPaneText(folder);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind(L"Letters (", 0), 0u) << text;
    EXPECT_EQ(text.back(), L')') << text;
}

TEST_F(FrameSelectionTextsTest, SeveralItemsShowTheirCountAndTheTotalOfTheSizesThereAre)
{
    CVQISColEx items;
    items.Add(File(L"a.bin", 1024));
    // One item gives no selection text.
    EXPECT_EQ(QBUI::MakeSelectionPaneText(items), L"");

    items.Add(File(L"b.bin", 2048));
    items.Add(MakeFolder(Root(), L"Folder"));
    // 1024 + 2048 = 3072 bytes, or 3.00 KB. The folder is counted but adds no size.
    EXPECT_EQ(QBUI::MakeSelectionPaneText(items), L"3 items selected, 3.00 KB in total");
}

} // namespace
