// The item trees over a real catalogue: keys resolve only with both first words zero and
// only to stored items, refused names beep and change nothing, the catalogue tree shows
// only containers while a bookmark folder shows everything, and siblings really sort in
// the generic tree's control.

#include "views/nav/trees/CGenUITreeISBkmFoldersImpl.h"
#include "views/nav/trees/CGenUITreeISImpl.h"
#include "views/nav/trees/CGenUITreeItemISImpl.h"

#include "catalog/bookmarks/CCatModuleImpl.h"
#include "catalog/module/CatalogGuids.h"
#include "model/filters/CVQISFilterFoldingTypeImpl.h"
#include "model/helpers/ISAttrHelpers.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/tree/CGenTreeCtrlMFCImpl.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace QBUI;

namespace {

class ItemTrees : public ::testing::Test, public ItemCatalogFixture {
protected:
    void SetUp() override
    {
        Create();
        model = CGenUITreeISImpl::Create(Module());
        model->SetBeepHook([this] { ++beeps; });
        model->SetISFilter(Root(), std::make_shared<CVQISFilterFoldingTypeImpl>(true));
    }

    std::shared_ptr<VQBkmFolders::CCatModuleI> Bookmarks()
    {
        return LoadedModule<VQBkmFolders::CCatModuleImpl>(GUID_CM_ISBkmFolders);
    }
    static std::vector<std::wstring> Texts(const std::vector<CGenUITreeItemPtr>& items)
    {
        std::vector<std::wstring> texts;
        for (const auto& item : items) {
            std::wstring text;
            item->GetText(text);
            texts.push_back(text);
        }
        return texts;
    }
    CGenUITreeItemPtr Node(const CVQISPtr& item)
    {
        CGenUITreeItemPtr node;
        EXPECT_TRUE(model->GetItem(CGenUITreeISImpl::MakeTreeItemKey(item->GetID()), node));
        return node;
    }

    std::shared_ptr<CGenUITreeISImpl> model;
    int beeps = 0;
};

TEST_F(ItemTrees, KeysNameAnItemOnlyWithBothFirstWordsZero)
{
    const CVQISPtr folder = MakeFolder(Root(), L"Photos");
    const ULONGLONG id = folder->GetID();
    struct Case {
        std::uint32_t w0, w1;
        bool found;
    } const cases[] = {{1, 0, false}, {0, 1, false}, {7, 7, false}, {0, 0, true}};
    for (const auto& c : cases) {
        SGenTreeKey key = CGenUITreeISImpl::MakeTreeItemKey(id);
        key.words[0] = c.w0;
        key.words[1] = c.w1;
        CGenUITreeItemPtr node;
        CVQISPtr item;
        EXPECT_EQ(model->GetItem(key, node), c.found) << c.w0 << "," << c.w1;
        EXPECT_EQ(model->GetISFromKey(key, item), c.found) << c.w0 << "," << c.w1;
        if (c.found) {
            SGenTreeKey back;
            node->GetKey(back);
            EXPECT_EQ(back.Order(), id);
            EXPECT_EQ(item, folder);
        }
    }
    // A 64-bit id keeps its high word.
    const SGenTreeKey big = CGenUITreeISImpl::MakeTreeItemKey(0x123456789ULL);
    EXPECT_EQ(big.words[2], 0x23456789u);
    EXPECT_EQ(big.words[3], 0x1u);
}

TEST_F(ItemTrees, AnItemNotStoredOrDeletedIsNotFound)
{
    CVQISPtr loose;
    ASSERT_EQ(Module()->CreateIS(loose), S_OK);
    ASSERT_EQ(loose->GetFlags() & CVQISI::kFlagStored, 0u);
    const CVQISPtr gone = MakeFolder(Root(), L"Gone");
    const CGenUITreeItemPtr goneNode = Node(gone);
    ASSERT_EQ(Module()->DeleteIS({gone->GetID()}), S_OK);

    for (const ULONGLONG id : {loose->GetID(), gone->GetID(), ULONGLONG{987654}}) {
        CGenUITreeItemPtr node;
        EXPECT_FALSE(model->GetItem(CGenUITreeISImpl::MakeTreeItemKey(id), node)) << id;
    }
    std::wstring text;
    EXPECT_THROW(goneNode->GetText(text), CVQError) << "the tree catches this around each call";
    EXPECT_EQ(model->Compare(goneNode, Node(Root())), 0);
}

TEST_F(ItemTrees, RefusedNamesBeepAndChangeNothing)
{
    const CVQISPtr folder = MakeFolder(Root(), L"Music");
    const CGenUITreeItemPtr node = Node(folder);
    EXPECT_TRUE(model->CanRename(node));
    for (const wchar_t* bad : {L"", L"   ", L"a:b", L"x/y", L"what?", L"CON", L"a\"b", L"a|b"}) {
        beeps = 0;
        EXPECT_FALSE(node->Rename(bad)) << bad;
        EXPECT_EQ(beeps, 1) << bad;
        EXPECT_EQ(GetISStringAttr(folder, L"SDAAls"), L"Music") << bad;
    }
    beeps = 0;
    EXPECT_TRUE(node->Rename(L"Music 2026"));
    EXPECT_EQ(beeps, 0);
    std::wstring text;
    node->GetText(text);
    EXPECT_EQ(text, L"Music 2026");
    EXPECT_EQ(GetISStringAttr(folder, L"SDAAls"), L"Music 2026");
}

TEST_F(ItemTrees, TheCatalogueTreeShowsContainersWhileABookmarkFolderShowsAll)
{
    const CVQISPtr a = MakeFolder(Root(), L"A");
    MakeChild(Root(), L"notes.txt");
    const CVQISPtr b = MakeFolder(Root(), L"B");
    MakeChild(a, L"inside.txt");
    const CVQISPtr a1 = MakeFolder(a, L"A1");

    CGenUITreeItemPtr root;
    model->GetRootItem(root);
    std::vector<CGenUITreeItemPtr> children{root};
    root->GetChildren(children);
    EXPECT_EQ(Texts(children), (std::vector<std::wstring>{L"A", L"B"}));
    children[0]->GetChildren(children);
    EXPECT_EQ(Texts(children), (std::vector<std::wstring>{L"A1"})) << "the filter passes down";
    CGenUITreeItemPtr parent;
    children[0]->GetParent(parent);
    std::wstring text;
    parent->GetText(text);
    EXPECT_EQ(text, L"A");
    CGenUITreeItemPtr top;
    root->GetParent(top);
    EXPECT_FALSE(top);

    auto bookmarks = CGenUITreeISBkmFoldersImpl::Create(Module(), Bookmarks(), {}, nullptr);
    bookmarks->LoadBkmRoot();
    CGenUITreeItemPtr bkmRoot;
    bookmarks->GetRootItem(bkmRoot);
    CVQISPtr bkmRootItem;
    ASSERT_EQ(Bookmarks()->GetRootFolder(bkmRootItem), S_OK);
    const CVQISPtr favourites = MakeFolder(bkmRootItem, L"Favourites");
    MakeChild(favourites, L"song.mp3");
    MakeFolder(favourites, L"Later");
    bkmRoot->GetChildren(children);
    ASSERT_EQ(Texts(children), (std::vector<std::wstring>{L"Favourites"}));
    children[0]->GetChildren(children);
    EXPECT_EQ(Texts(children), (std::vector<std::wstring>{L"song.mp3", L"Later"}));
    CGenUITreeItemPtr found;
    ASSERT_TRUE(bookmarks->GetItem(CGenUITreeISImpl::MakeTreeItemKey(favourites->GetID()), found));
    found->GetChildren(children);
    EXPECT_EQ(children.size(), 2u) << "a node found by key shows everything too";
    (void)b;
    (void)a1;
}

TEST_F(ItemTrees, ComparisonIsThreeWayAndEqualNamesCompareZeroBothWays)
{
    const CVQISPtr zeta = MakeFolder(Root(), L"zeta");
    const CVQISPtr alpha = MakeFolder(Root(), L"Alpha");
    const CVQISPtr alphaLower = MakeFolder(Root(), L"alpha");
    const CVQISPtr file = MakeChild(Root(), L"aaa.txt");
    struct Case {
        CVQISPtr a, b;
        int expected;
    } const cases[] = {
        {alpha, zeta, -1}, {zeta, alpha, 1}, {alpha, alphaLower, 0}, {alphaLower, alpha, 0},
        {zeta, file, -1},  {file, zeta, 1},  {alpha, alpha, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model->Compare(Node(c.a), Node(c.b)), c.expected)
            << c.a->GetID() << " against " << c.b->GetID();
    }
}

TEST_F(ItemTrees, TheGenericTreeSortsSiblingsByTheModel)
{
    for (const wchar_t* name : {L"Delta", L"bravo", L"Charlie", L"alpha"})
        MakeFolder(Root(), name);
    CGenTreeCtrlMFCImpl tree;
    tree.resize(240, 200);
    tree.InitImageList();
    tree.SetRootItem(model);
    tree.show();
    const QModelIndex root = tree.IndexOfNode(tree.FindNode(CGenUITreeISImpl::MakeTreeItemKey(Root()->GetID())));
    ASSERT_TRUE(root.isValid());
    tree.expand(root);
    QApplication::processEvents();
    QStringList rows;
    for (int r = 0; r < tree.ItemModel().rowCount(root); ++r)
        rows << tree.ItemModel().index(r, 0, root).data().toString();
    EXPECT_EQ(rows, (QStringList{"alpha", "bravo", "Charlie", "Delta"}));
    qbtest::SaveScreenshot(&tree, "nav-item-tree-sorted");
}

} // namespace
