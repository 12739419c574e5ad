/*
 * Checks which columns a columns manager shows on the header of a real tree view, in what order
 * and how wide. Layout blocks pass through an in-memory reader and writer, so a test can build
 * one, cut it short or compare a saved one byte for byte. Results are mostly read back from the
 * header itself, as pairs of id and width from left to right. Column ids and table indexes are
 * different numbers and the manager's calls use both. The chooser menu is answered by a
 * replaceable function in place of a user.
 */
#include "views/list/columns/CISListColumnsMenu.h"
#include "views/list/columns/CISListColumnsMgrLVImpl.h"
#include "views/list/displays/CISListItemModel.h"

#include "core/resources/VQResources.h"

#include <QHeaderView>
#include <QMenu>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace QBUI;

namespace {

// A layout block in memory.
class CBytes : public CVQCADataReadI, public CVQCADataWriteI {
public:
    CBytes() = default;
    explicit CBytes(std::vector<BYTE> bytes) : bytes(std::move(bytes)) {}
    bool Write(const void* buffer, DWORD count) override
    {
        const auto* p = static_cast<const BYTE*>(buffer);
        // Writing appends at the end whatever pos is, so reading and writing do not disturb each
        // other.
        bytes.insert(bytes.end(), p, p + count);
        return true;
    }
    bool Read(void* buffer, DWORD count, DWORD* read) override
    {
        // pos grows by no more than what is left, so this subtraction cannot wrap below zero. A
        // short read still hands over the remaining bytes and moves pos, then answers false.
        const std::size_t n = std::min<std::size_t>(count, bytes.size() - pos);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(pos), n, static_cast<BYTE*>(buffer));
        pos += n;
        if (read)
            *read = static_cast<DWORD>(n);
        return n == count;
    }
    std::vector<BYTE> bytes;
    std::size_t pos = 0;
};

void Put32(std::vector<BYTE>& bytes, std::uint32_t v)
{
    // Lowest byte first: 100 becomes 64 00 00 00, as in the golden block below.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// A block of version 0x0100 with the entries (id, order, width).
std::vector<BYTE> Block(const std::vector<std::array<std::uint32_t, 3>>& entries, std::uint32_t n = ~0u)
{
    std::vector<BYTE> bytes = {0x00, 0x01};
    // With n left at ~0u the true number of entries is written. Another n goes in unchanged, so a
    // block can claim more entries than it holds.
    Put32(bytes, n == ~0u ? static_cast<std::uint32_t>(entries.size()) : n);
    for (const auto& e : entries) {
        for (std::uint32_t v : e)
            Put32(bytes, v);
    }
    return bytes;
}

class CRedraws : public CISListColumnsOwnerI {
public:
    // Keeps the table index, not the column id, so a change to the name column is recorded with 0.
    void OnColumnShown(int tableIndex, bool shown) override { changes.emplace_back(tableIndex, shown); }
    void UpdateAndRedraw() override { ++redraws; }
    std::vector<std::pair<int, bool>> changes;
    int redraws = 0;
};

class ListColumnsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SetRCDllFolder(QB_DATA_DIR L"/rcdll"); }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    ListColumnsTest()
    {
        // A header has no sections until its view has a model, so the model is set before the
        // manager is given the header.
        tree.setModel(&model);
        tree.resize(900, 200);
        manager = std::make_unique<CISListColumnsMgrLVImpl>(tree.header(), &owner, set);
    }

    // (column id, width) of the shown columns from the left.
    std::vector<std::pair<int, int>> Shown() const
    {
        std::vector<std::pair<int, int>> shown;
        QHeaderView* header = tree.header();
        for (int visual = 0; visual < header->count(); ++visual) {
            // The walk goes by visual position, while the logical index stays with a column when
            // it is moved. The logical index is also the index into the column table, which is
            // what turns it into an id.
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                shown.emplace_back(GetISListColumns()[static_cast<std::size_t>(logical)].id, header->sectionSize(logical));
        }
        return shown;
    }
    void Load(const std::vector<BYTE>& bytes)
    {
        // Every load gets its own reader that starts at position 0. What LoadLayout throws passes
        // on to the caller.
        CBytes in(bytes);
        manager->LoadLayout(in);
    }
    std::vector<BYTE> Save()
    {
        CBytes out;
        manager->SaveLayout(out);
        return out.bytes;
    }

    CISListItemModel model;
    QTreeView tree;
    CRedraws owner;
    SISListColumnSet set;
    // Declared last and so destroyed first, while the header and the owner it was given still
    // exist.
    std::unique_ptr<CISListColumnsMgrLVImpl> manager;
};

TEST_F(ListColumnsTest, SaveLayoutWritesTheBlockByteForByte)
{
    // The block has 2 bytes of version, 4 of count and 12 for each entry, 30 in all for two
    // columns. Here 0x64 is the width 100 and 0x46 the width 70. Hidden columns do not appear in
    // it.
    Load(Block({{1, 0, 100}, {3, 1, 70}}));
    const std::vector<BYTE> golden = {0x00, 0x01, 0x02, 0x00, 0x00, 0x00,                          //
                                      0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00,  //
                                      0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x46, 0x00, 0x00, 0x00};
    EXPECT_EQ(Save(), golden);
}

TEST_F(ListColumnsTest, LoadLayoutShowsWhatTheBlockNamesWithinBounds)
{
    // The cases run on one manager, so each load must also replace the columns of the case before
    // it. Widths end up within 0 to 4096: 5000 becomes 4096 and 0xFFFFFFFF, which is -1 as a
    // signed number, becomes 0. The order 0xFFFFFFF0 is -16 when signed and comes first, while
    // 0x7FFFFFFF comes last.
    struct SCase {
        const char* label;
        std::vector<BYTE> block;
        std::vector<std::pair<int, int>> shown;
    } cases[] = {
        {"no columns", Block({}), {}},
        {"ids 13 and 99 are skipped", Block({{13, 0, 50}, {2, 1, 90}, {99, 2, 50}, {1, 0, 120}}), {{1, 120}, {2, 90}}},
        {"order from the block, not from the table", Block({{1, 2, 80}, {4, 0, 60}, {3, 1, 70}}), {{4, 60}, {3, 70}, {1, 80}}},
        {"widths clamped", Block({{1, 0, 5000}, {2, 1, 0xFFFFFFFF}}), {{1, 4096}, {2, 0}}},
        {"orders clamped", Block({{2, 0x7FFFFFFF, 90}, {1, 0xFFFFFFF0, 80}}), {{1, 80}, {2, 90}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        Load(c.block);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(ListColumnsTest, BadBlocksAreRefusedAndCopyingLeavesTheColumns)
{
    // Gives the header a known set of columns, so that a refused block has something it could
    // spoil.
    manager->BuildColumns();
    const auto before = Shown();
    // A block with one entry has 18 bytes. The short one loses 2 of them, half of its width, and
    // the one without a count ends after a single count byte. The other version is complete, so it
    // must fail with E_FAIL and not as a damaged archive.
    struct SCase {
        const char* label;
        std::vector<BYTE> block;
        bool badArchive;
    } cases[] = {
        {"short entry", [] { auto b = Block({{1, 0, 100}}); b.resize(b.size() - 2); return b; }(), true},
        {"count larger than the block", Block({{1, 0, 100}}, 0x7FFFFFFF), true},
        {"no count", {0x00, 0x01, 0x01}, true},
        {"other version", [] { auto b = Block({{1, 0, 100}}); b[0] = 0x01; b[1] = 0x00; return b; }(), false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        CBytes in(c.block);
        try {
            manager->LoadLayout(in);
            ADD_FAILURE() << "read";
        } catch (const CVQBadArchiveError&) {
            EXPECT_TRUE(c.badArchive);
        } catch (const CVQError& e) {
            EXPECT_FALSE(c.badArchive);
            EXPECT_EQ(e.GetCode(), E_FAIL);
        }
        // Column 1 with width 100 can be read from some of these blocks before the error comes,
        // yet nothing of it may reach the header.
        EXPECT_EQ(Shown(), before);
    }
}

TEST_F(ListColumnsTest, PresetsAndTheCopyOfAnotherDisplay)
{
    manager->ApplyColumnPreset(3);
    EXPECT_EQ(Shown(), (std::vector<std::pair<int, int>>{{1, 100}, {10, 150}, {8, 150}, {9, 150}}));
    // The second manager is built from preset 4 while the first still shows preset 3, so the
    // columns seen after the copy can only have come from the other display.
    set.defaultPreset = 4;
    QTreeView other;
    other.setModel(&model);
    CISListColumnsMgrLVImpl copy(other.header(), &owner, set);
    copy.BuildColumns();
    manager->CopyLayoutFrom(copy);
    // The search results' preset: where each item is, after its name.
    EXPECT_EQ(Shown(),
              (std::vector<std::pair<int, int>>{{1, 100}, {12, 120}, {2, 100}, {3, 70}, {5, 100}, {6, 150}, {22, 120}}));
    int index = -1;
    EXPECT_TRUE(manager->GetColumnIndex(22, index));
    // Id 22 sits at table index 8, so the two calls are checked as each other's inverse.
    EXPECT_EQ(index, 8);
    int id = 0;
    EXPECT_TRUE(manager->GetColumnID(8, id));
    EXPECT_EQ(id, 22);
    EXPECT_FALSE(manager->GetColumnIndex(10, index));  // hidden
    // Fails although the column with id 12 is shown, because the argument is a table index.
    EXPECT_FALSE(manager->GetColumnID(12, id));
}

TEST_F(ListColumnsTest, HidingAndShowingRestoresOrderAndWidth)
{
    manager->BuildColumns();  // 1, 2, 3, 4, 5, 6
    const int type = FindISListColumn(2);
    // 133 differs from the usual width of 100, so a restored width can be told from a default one.
    tree.header()->resizeSection(type, 133);
    manager->ToggleColumn(type);
    EXPECT_EQ(Shown().size(), 5u);
    manager->ToggleColumn(type);
    EXPECT_EQ(Shown(), (std::vector<std::pair<int, int>>{{1, 100}, {2, 133}, {3, 70}, {4, 100}, {5, 100}, {6, 150}}));
    // Never shown: at its table index, but never before the name.
    manager = std::make_unique<CISListColumnsMgrLVImpl>(tree.header(), &owner, set);
    Load(Block({{1, 0, 100}, {2, 1, 90}}));
    // Columns 1 and 2 are shown, so table index 2 puts this one third. Index 21 is beyond the
    // shown columns and simply means last.
    manager->ToggleColumn(FindISListColumn(6));  // table index 2
    manager->ToggleColumn(FindISListColumn(7));  // table index 21: at the end
    EXPECT_EQ(Shown(), (std::vector<std::pair<int, int>>{{1, 100}, {2, 90}, {6, 150}, {7, 150}}));
    Load(Block({{2, 0, 90}}));
    // Index 0 would put the name in front of column 2, but it lands behind it.
    manager->ToggleColumn(0);  // the name, never shown first
    EXPECT_EQ(Shown(), (std::vector<std::pair<int, int>>{{2, 90}, {1, 100}}));
    EXPECT_EQ(owner.changes.back(), std::make_pair(0, true));
}

TEST_F(ListColumnsTest, TheChooserListsColumnsByGroupThenThePresets)
{
    manager->BuildColumns();
    QMenu menu;
    manager->FillColumnsMenu(menu);
    std::vector<std::wstring> top;
    std::vector<std::pair<std::wstring, std::size_t>> submenus;
    std::vector<UINT> presets;
    for (QAction* action : menu.actions()) {
        // Submenus and separators are sorted out before the data are looked at. Of what is left,
        // ids from kPresetCommandFirst up are presets and lower ones are columns, so column
        // commands must stay below that value.
        if (action->menu())
            submenus.emplace_back(action->text().toStdWString(), action->menu()->actions().size());
        else if (action->isSeparator())
            continue;
        else if (action->data().toUInt() >= kPresetCommandFirst)
            presets.push_back(action->data().toUInt());
        else
            top.push_back(action->text().toStdWString() + (action->isChecked() ? L"*" : L""));
    }
    // The name is never listed.
    EXPECT_EQ(top, (std::vector<std::wstring>{L"Type*", L"Description*", L"Categories*"}));
    EXPECT_EQ(submenus, (std::vector<std::pair<std::wstring, std::size_t>>{
                            {L"Location", 6}, {L"File", 2}, {L"Music", 7}, {L"Picture", 2}, {L"Web", 1}}));
    EXPECT_EQ(presets, (std::vector<UINT>{10160, 10161, 10162, 10163, 10164}));

    // The command chosen in the menu: a column toggles, a preset applies.
    SetISListColumnsMenuRunner([](QMenu&) { return kColumnCommandFirst + 12; });  // title
    manager->ShowColumnsMenu({}, nullptr);
    EXPECT_TRUE(manager->IsShown(12));
    SetISListColumnsMenuRunner([](QMenu&) { return kPresetCommandFirst + 1; });
    manager->ShowColumnsMenu({}, nullptr);
    EXPECT_EQ(Shown(), (std::vector<std::pair<int, int>>{{1, 100}, {2, 100}, {5, 100}, {6, 150}}));
    // Toggling the column and applying the preset asked for one redraw between them.
    EXPECT_EQ(owner.redraws, 1);
    // 0 means that nothing was chosen, so the four columns of the preset must stay.
    SetISListColumnsMenuRunner([](QMenu&) { return 0u; });
    manager->ShowColumnsMenu({}, nullptr);
    // The runner is set through a free function and outlives the fixture, so it is taken out again
    // before other tests run.
    SetISListColumnsMenuRunner({});
    EXPECT_EQ(Shown().size(), 4u);
}

} // namespace
