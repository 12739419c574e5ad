// The item trees over a real catalogue: keys resolve only with both first words zero and
// only to stored items, refused names beep and change nothing, the catalogue tree shows
// only containers while a bookmark folder shows everything, and siblings really sort in
// the generic tree's control; and the tree over a counting items module loads a node's
// children only when it is expanded, judging the containers by kinds read per folder.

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

#include <set>

using namespace QBUI;

namespace {

// Gives the tests a fresh catalogue with one tree model over it. Tests put items in through the
// catalogue fixture, reach nodes by key through Node() and compare names and order through
// Texts(), while the beep hook makes a refused rename countable. Two tests add a real tree control
// on top, and one of them puts CCountingISModule between model and catalogue, so that what the
// control asks for can be read off the counters.
class ItemTrees : public ::testing::Test, public ItemCatalogFixture {
protected:
    void SetUp() override
    {
        Create();
        // The catalogue has to exist by now: the model is built on its module, and the filter call
        // below takes its root.
        model = CGenUITreeISImpl::Create(Module());
        model->SetBeepHook([this] { ++beeps; });
        model->SetISFilter(Root(), std::make_shared<CVQISFilterFoldingTypeImpl>(true));
    }

    std::shared_ptr<VQBkmFolders::CCatModuleI> Bookmarks()
    {
        return LoadedModule<VQBkmFolders::CCatModuleImpl>(GUID_CM_ISBkmFolders);
    }
    // Keeps the order of the nodes, so comparing its result checks their sequence as well as their
    // names. GetText() throws for a node whose item is gone, so pass live nodes.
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
        // ASSERT_TRUE would not compile in a function that returns a value, so a failed lookup is
        // recorded here and the caller goes on with whatever GetItem() left in node.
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
        // Starts from a key that resolves and changes just the first two words. The id in the last
        // two stays right, so a refusal can come from nothing but those first words.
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
            // Compares pointers, not contents: the key must lead back to the very object that
            // MakeFolder() returned.
            EXPECT_EQ(item, folder);
        }
    }
    // A 64-bit id keeps its high word.
    const SGenTreeKey big = CGenUITreeISImpl::MakeTreeItemKey(0x123456789ULL);
    // The id is split with its low half first: 0x123456789 gives 0x23456789 in words[2] and the
    // remaining 0x1 in words[3].
    EXPECT_EQ(big.words[2], 0x23456789u);
    EXPECT_EQ(big.words[3], 0x1u);
}

TEST_F(ItemTrees, AnItemNotStoredOrDeletedIsNotFound)
{
    // CreateIS() makes an item without attaching it to a parent. The flag check below confirms
    // that it has an object but is not stored yet, which is the state under test.
    CVQISPtr loose;
    ASSERT_EQ(Module()->CreateIS(loose), S_OK);
    ASSERT_EQ(loose->GetFlags() & CVQISI::kFlagStored, 0u);
    const CVQISPtr gone = MakeFolder(Root(), L"Gone");
    // Taken while the item still exists, so that the checks at the end work on a node that has
    // outlived its item.
    const CGenUITreeItemPtr goneNode = Node(gone);
    ASSERT_EQ(Module()->DeleteIS({gone->GetID()}), S_OK);

    // Three ways to miss: an item made but not stored, one stored and then deleted, and an id that
    // no item here was given. The explicit ULONGLONG keeps the list elements of one type, which
    // the braced loop range needs.
    for (const ULONGLONG id : {loose->GetID(), gone->GetID(), ULONGLONG{987654}}) {
        CGenUITreeItemPtr node;
        EXPECT_FALSE(model->GetItem(CGenUITreeISImpl::MakeTreeItemKey(id), node)) << id;
    }
    std::wstring text;
    EXPECT_THROW(goneNode->GetText(text), CVQError) << "the tree catches this around each call";
    // Unlike GetText(), Compare() must not throw for the dead node. It answers 0, even though the
    // other side is a live root.
    EXPECT_EQ(model->Compare(goneNode, Node(Root())), 0);
}

TEST_F(ItemTrees, RefusedNamesBeepAndChangeNothing)
{
    const CVQISPtr folder = MakeFolder(Root(), L"Music");
    const CGenUITreeItemPtr node = Node(folder);
    EXPECT_TRUE(model->CanRename(node));
    // Covers an empty name, blanks alone, characters that Windows forbids in file names, and CON,
    // a reserved device name there.
    for (const wchar_t* bad : {L"", L"   ", L"a:b", L"x/y", L"what?", L"CON", L"a\"b", L"a|b"}) {
        // Reset for each name, so the check below means exactly one beep per refusal and not a
        // running total.
        beeps = 0;
        EXPECT_FALSE(node->Rename(bad)) << bad;
        EXPECT_EQ(beeps, 1) << bad;
        // Reads the attribute from the item itself, past the tree, so a name that was written
        // before being refused would show up here.
        EXPECT_EQ(GetISStringAttr(folder, L"SDAAls"), L"Music") << bad;
    }
    beeps = 0;
    EXPECT_TRUE(node->Rename(L"Music 2026"));
    EXPECT_EQ(beeps, 0);
    std::wstring text;
    // The same node is asked again without a new lookup, so it has to follow the item's current
    // name and not keep the one from when it was made.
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
    // Starts with the root already in the vector. The result must be exactly A and B, which shows
    // that GetChildren() replaces the contents instead of appending to them.
    std::vector<CGenUITreeItemPtr> children{root};
    root->GetChildren(children);
    EXPECT_EQ(Texts(children), (std::vector<std::wstring>{L"A", L"B"}));
    // The node being asked sits in the vector that it fills, so GetChildren() must cope with its
    // own slot being overwritten during the call.
    children[0]->GetChildren(children);
    EXPECT_EQ(Texts(children), (std::vector<std::wstring>{L"A1"})) << "the filter passes down";
    CGenUITreeItemPtr parent;
    // children now holds A's children, so children[0] is A1 and its parent must read "A".
    children[0]->GetParent(parent);
    std::wstring text;
    parent->GetText(text);
    EXPECT_EQ(text, L"A");
    CGenUITreeItemPtr top;
    // The root has no parent: the call leaves a null node, not an error.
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
    // The file comes before the folder, in the order they were made. GetChildren() does not sort;
    // the control does that through Compare().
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
        // Checked for equality, so Compare() has to return exactly -1, 0 or 1, not just a number
        // with the right sign. "Alpha" and "alpha" give 0 because case is ignored, and folder
        // "zeta" precedes "aaa.txt" because containers come before files whatever their names.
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
    // Made out of order and in mixed case. Sorting by character code would give Charlie, Delta,
    // alpha, bravo, so the expected rows tell a sort that ignores case from a plain one and from
    // creation order.
    for (const wchar_t* name : {L"Delta", L"bravo", L"Charlie", L"alpha"})
        MakeFolder(Root(), name);
    CGenTreeCtrlMFCImpl tree;
    tree.resize(240, 200);
    tree.InitImageList();
    tree.SetRootItem(model);
    tree.show();
    const QModelIndex root = tree.IndexOfNode(tree.FindNode(CGenUITreeISImpl::MakeTreeItemKey(Root()->GetID())));
    // Has to stop the test: Qt takes an invalid index as the invisible parent of the top rows, so
    // the loop below would read the wrong level.
    ASSERT_TRUE(root.isValid());
    tree.expand(root);
    QApplication::processEvents();
    QStringList rows;
    for (int r = 0; r < tree.ItemModel().rowCount(root); ++r)
        rows << tree.ItemModel().index(r, 0, root).data().toString();
    EXPECT_EQ(rows, (QStringList{"alpha", "bravo", "Charlie", "Delta"}));
    qbtest::SaveScreenshot(&tree, "nav-item-tree-sorted");
}

// The catalogue's items module, counting what the tree asks of it: the items it loads
// and the reads of kinds.
class CCountingISModule : public CVQCatModuleISI {
public:
    explicit CCountingISModule(std::shared_ptr<CVQCatModuleISI> inner) : m_inner(std::move(inner)) {}

    // A set, so an item loaded twice counts once, and its size is the number of different items
    // asked for.
    std::set<ULONGLONG> loaded;
    // Counts calls, while kindsRead adds up the ids passed in them. Together they tell one read of
    // six ids from six reads of one.
    int kindReads = 0;
    std::size_t kindsRead = 0;

    HRESULT GetIS(ULONGLONG id, std::shared_ptr<CVQISI>& item) override
    {
        // Noted before the call is handed on, so a load that fails counts as well.
        loaded.insert(id);
        return m_inner->GetIS(id, item);
    }
    HRESULT GetISDrivers(const std::vector<ULONGLONG>& ids, std::vector<std::vector<CVQISPDPtr>>& drivers,
                         std::vector<bool>& found) override
    {
        ++kindReads;
        kindsRead += ids.size();
        return m_inner->GetISDrivers(ids, drivers, found);
    }
    // From here on calls are passed through uncounted. An item obtained through GetRootIS(), for
    // example, does not appear in loaded.
    void SetISDirty(ULONGLONG id, UINT changes) override { m_inner->SetISDirty(id, changes); }
    HRESULT CreateRootIS(UINT kind, const SRootTexts& texts, const std::wstring& name, int icon, ULONGLONG* id) override
    {
        return m_inner->CreateRootIS(kind, texts, name, icon, id);
    }
    HRESULT GetISParentID(ULONGLONG id, ULONGLONG& parentId) override { return m_inner->GetISParentID(id, parentId); }
    HRESULT GetRootIS(UINT kind, std::shared_ptr<CVQISI>& item) override { return m_inner->GetRootIS(kind, item); }
    HRESULT CreateIS(std::shared_ptr<CVQISI>& item) override { return m_inner->CreateIS(item); }
    HRESULT AttachIS(const std::shared_ptr<CVQISI>& parent, const std::shared_ptr<CVQISI>& item) override
    {
        return m_inner->AttachIS(parent, item);
    }
    HRESULT DeleteIS(const std::vector<ULONGLONG>& ids) override { return m_inner->DeleteIS(ids); }
    std::shared_ptr<CVQCatModuleISCtgI> GetCategoriesModule() const override { return m_inner->GetCategoriesModule(); }
    bool CanMoveIS(const std::shared_ptr<CVQISI>& item) override { return m_inner->CanMoveIS(item); }
    bool CanMoveISTo(const std::shared_ptr<CVQISI>& item, const std::shared_ptr<CVQISI>& target) override
    {
        return m_inner->CanMoveISTo(item, target);
    }
    HRESULT MoveIS(const std::shared_ptr<CVQISI>& item, const std::shared_ptr<CVQISI>& newParent) override
    {
        return m_inner->MoveIS(item, newParent);
    }
    HRESULT ResetISAttrs(const std::shared_ptr<CVQISI>& item) override { return m_inner->ResetISAttrs(item); }
    HRESULT GetRootEntry(UINT kind, SRootTexts* texts, ULONGLONG* rootId) override
    {
        return m_inner->GetRootEntry(kind, texts, rootId);
    }
    HRESULT CollectISSubtree(ULONGLONG id, bool self, bool goOn, std::vector<ULONGLONG>& ids) override
    {
        return m_inner->CollectISSubtree(id, self, goOn, ids);
    }
    HRESULT GetISCount(DWORD& count) override { return m_inner->GetISCount(count); }

private:
    std::shared_ptr<CVQCatModuleISI> m_inner;
};

// The tree's rows below a node: text and whether it shows an expand button.
std::vector<std::pair<QString, bool>> Rows(CGenTreeCtrlMFCImpl& tree, const QModelIndex& parent)
{
    std::vector<std::pair<QString, bool>> rows;
    for (int r = 0; r < tree.ItemModel().rowCount(parent); ++r) {
        const QModelIndex index = tree.ItemModel().index(r, 0, parent);
        // Asks whether the row would show a button without expanding it, so looking at the rows
        // does not start the loading that the test measures.
        rows.emplace_back(index.data().toString(), tree.ItemModel().hasChildren(index));
    }
    return rows;
}

TEST_F(ItemTrees, TheTreeLoadsAFoldersChildrenOnlyWhenItIsExpanded)
{
    // Root: Discs (three folders, one with a subfolder) and Files (files only, more than the
    // expand button looks at), a folder of files only, an empty folder and a file.
    const CVQISPtr discs = MakeFolder(Root(), L"Discs");
    std::vector<ULONGLONG> below; // everything two levels or more below the root
    const CVQISPtr withSub = MakeFolder(discs, L"One");
    const CVQISPtr sub = MakeFolder(withSub, L"Deep");
    below.push_back(MakeFolder(sub, L"Deeper")->GetID());
    below.push_back(MakeChild(withSub, L"a.txt")->GetID());
    const CVQISPtr onlyFiles = MakeFolder(discs, L"Two");
    below.push_back(MakeChild(onlyFiles, L"b.txt")->GetID());
    const CVQISPtr empty = MakeFolder(discs, L"Three");
    for (const auto& item : {withSub, sub, onlyFiles, empty})
        below.push_back(item->GetID());
    const CVQISPtr many = MakeFolder(Root(), L"Files");
    // Eight files beyond what the button looks at, so the model must show a button for this folder
    // without having read what is in it.
    const std::size_t manyFiles = CGenUITreeISImpl::kButtonLookAhead + 8;
    for (std::size_t i = 0; i < manyFiles; ++i)
        below.push_back(MakeChild(many, L"f" + std::to_wstring(i) + L".txt")->GetID());
    MakeFolder(MakeFolder(Root(), L"Plain"), L"x"); // "Plain" has a subfolder: a button
    MakeChild(MakeFolder(Root(), L"Some"), L"y.txt"); // "Some": files only, no button
    MakeFolder(Root(), L"Void");
    MakeChild(Root(), L"root.txt");
    const ULONGLONG rootId = Root()->GetID();
    // Writes the catalogue out and opens it again, so the tree works on stored items and not on
    // ones just made. The pointers kept from before serve only for their ids from here on.
    Save();
    Close();
    Open();

    const auto counting = std::make_shared<CCountingISModule>(Module());
    const auto lazy = CGenUITreeISImpl::Create(counting);
    CVQISPtr root;
    // Fetched from the real module, not the counting one, so the test's own load of the root stays
    // out of the counters.
    ASSERT_EQ(Module()->GetIS(rootId, root), S_OK);
    lazy->SetISFilter(root, std::make_shared<CVQISFilterFoldingTypeImpl>(true));
    CGenTreeCtrlMFCImpl tree;
    tree.resize(240, 300);
    tree.InitImageList();
    tree.SetRootItem(lazy);
    CGenUITreeItemPtr rootNode;
    lazy->GetRootItem(rootNode);
    tree.EnsureItemNode(rootNode, true); // as the catalogue's tree opens
    tree.show();
    QApplication::processEvents();

    const QModelIndex top = tree.IndexOfNode(tree.FindNode(CGenUITreeISImpl::MakeTreeItemKey(rootId)));
    ASSERT_TRUE(top.isValid());
    using Row = std::pair<QString, bool>;
    // Sorted by name, without root.txt, which the filter hides. "Files" has a button although it
    // holds no folder, since it is too big to be judged before it is expanded.
    EXPECT_EQ(Rows(tree, top), (std::vector<Row>{{"Discs", true},
                                                  {"Files", true},
                                                  {"Plain", true},
                                                  {"Some", false},
                                                  {"Void", false}}));
    for (const ULONGLONG id : below)
        EXPECT_EQ(counting->loaded.count(id), 0u) << "item " << id << " loaded before its parent was expanded";
    // One read each: the root's button, its children's kinds, their buttons (the big
    // folder's children are not read at all).
    EXPECT_EQ(counting->kindReads, 3);
    // The root has six children (five folders and root.txt), read once for its button and once for
    // their kinds. The five in the last read are three under Discs, one under Plain and one under
    // Some; Void adds none and Files is skipped.
    EXPECT_EQ(counting->kindsRead, 6u + 6u + 5u);
    const std::size_t loadedAtOpen = counting->loaded.size();
    EXPECT_LE(loadedAtOpen, 6u) << "the root and the five folders it shows";

    const QModelIndex discsRow = tree.ItemModel().index(0, 0, top);
    tree.expand(discsRow);
    QApplication::processEvents();
    // One has the subfolder Deep, Two holds just a file and Three is empty, so a single button
    // remains. The rows are in name order, though Two was made before Three.
    EXPECT_EQ(Rows(tree, discsRow), (std::vector<Row>{{"One", true}, {"Three", false}, {"Two", false}}));
    EXPECT_EQ(counting->loaded.count(sub->GetID()), 0u) << "a grandchild of the expanded folder";
    EXPECT_EQ(counting->loaded.size(), loadedAtOpen + 3);
    // Two more reads: the kinds of the three folders, then those of Deep, a.txt and b.txt together
    // for the buttons. Discs' own button was settled when the tree opened.
    EXPECT_EQ(counting->kindReads, 5);

    // The big folder of files: a button before (it has more children than are looked at),
    // none once expanded, and none of its files loaded.
    const QModelIndex filesRow = tree.ItemModel().index(1, 0, top);
    tree.expand(filesRow);
    QApplication::processEvents();
    EXPECT_FALSE(tree.ItemModel().hasChildren(filesRow));
    EXPECT_EQ(counting->loaded.size(), loadedAtOpen + 3) << "files are judged by their kinds, not loaded";
    // One more read, for the kinds of the files. None is a container, so no row is made and no
    // second read for buttons follows.
    EXPECT_EQ(counting->kindReads, 6);
    qbtest::SaveScreenshot(&tree, "nav-item-tree-lazy");
}

} // namespace
