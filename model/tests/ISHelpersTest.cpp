/*
 * Checks the free helper functions around items: display names, child search, ancestor and root
 * lookups, attribute reads and writes, and conversions between id lists and collections. Each test
 * builds the few items it needs in an in-memory tree and reads the results back through the
 * helpers. The module double behind the tree lets a test make ids fail, count parent lookups and
 * see which items were marked as changed. Much of the checking concerns how a helper reports
 * trouble, since some throw CVQError, some return an HRESULT and some answer false or an empty
 * text.
 */
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISColHelpers.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "model/events/ItemModelEvents.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "model/origins/CVQInfOriginFactory.h"
#include "testsupport/model/CISTreeTestBuilder.h"

#include "core/errors/VQError.h"

#include <gtest/gtest.h>

namespace {

class ISHelpersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterInfOriginFactories(); }

    CISTreeTestBuilder tree;
    CVQISImplExPtr root = tree.Add(0, L"");
};

TEST_F(ISHelpersTest, DisplayNameIsTheAliasElseThePathPartElseTheOriginsRootName)
{
    auto disc = tree.Add(root->GetID(), L"");
    tree.SetOrigin(disc, CVQInfOriginFSImpl(1, 5, L"\\\\server\\photos\\", L"NET"));
    auto file = tree.Add(disc->GetID(), L"a.txt");
    EXPECT_EQ(GetISDisplayName(file), L"a.txt");
    // An empty alias counts as none, so the path part is shown. A real alias changes the display
    // name alone, and GetISPathPart still gives a.txt.
    tree.SetAlias(file, L"");
    EXPECT_EQ(GetISDisplayName(file), L"a.txt");
    tree.SetAlias(file, L"My text");
    EXPECT_EQ(GetISDisplayName(file), L"My text");
    EXPECT_EQ(GetISPathPart(file), L"a.txt");
    EXPECT_EQ(GetISDisplayName(disc), L"photos");
    // No path part and no origin: nothing, and no error.
    EXPECT_EQ(GetISDisplayName(root), L"");
}

TEST_F(ISHelpersTest, ChildrenAreFoundByPathPartIgnoringCase)
{
    auto a = tree.Add(root->GetID(), L"Photos");
    auto b = tree.Add(root->GetID(), L"photos");
    CVQISPtr child;
    // Both children match when case is ignored, and the one added first wins. Blanks are not
    // trimmed, so the name with a trailing blank finds nothing.
    ASSERT_TRUE(FindISChildByName(root, L"PHOTOS", &child));
    EXPECT_EQ(child, a);
    EXPECT_FALSE(FindISChildByName(root, L"Photos ", &child));
    const CVQISColExPtr children = GetISChildrenCol(root);
    ASSERT_EQ(children->GetCount(), 2u);
    EXPECT_EQ(children->GetAt(1), b);

    // A child that cannot be loaded: the search answers false.
    tree.module->failingIds.insert(a->GetID());
    // The second child would match, but the first one cannot be loaded and the search ends there
    // without skipping it. GetISChildrenCol meets the same condition with an exception.
    EXPECT_FALSE(FindISChildByName(root, L"photos"));
    EXPECT_THROW(GetISChildrenCol(root), CVQError);
}

TEST_F(ISHelpersTest, AncestorTestsWalkParentIdsAndStopOnACycle)
{
    auto folder = tree.AddChain(root->GetID(), {L"A", L"B"});
    auto file = tree.Add(folder->GetID(), L"c.txt");
    EXPECT_TRUE(IsISAncestorOrSelf(root, file));
    EXPECT_FALSE(IsISAncestorOrSelf(file, root));
    // The counter is cleared because the calls above have raised it. An item compared with itself
    // must be answered from the ids alone, without a parent lookup.
    tree.module->parentIDCalls = 0;
    EXPECT_TRUE(IsISAncestorOrSelf(file, file));
    EXPECT_EQ(tree.module->parentIDCalls, 0);

    auto loopA = tree.Add(0, L"x");
    auto loopB = tree.Add(loopA->GetID(), L"y");
    // The two items are now each other's parent, so the chain never reaches id 0. Both lookups
    // must notice this and end with a negative answer.
    loopA->SetParentID(loopB->GetID());
    EXPECT_FALSE(IsISAncestorOrSelf(root, loopB));
    UINT kind = 0;
    EXPECT_EQ(GetISRootKind(loopB->GetID(), *tree.module, kind), E_FAIL);
}

TEST_F(ISHelpersTest, RootKindIsTheKindOfTheRootTheChainEndsAt)
{
    auto other = tree.Add(0, L"");
    // Pairs of kind and root id. The chain B, A, other ends at the root listed with 3, so that is
    // the kind of B; a root item gives its own kind.
    tree.module->roots = {{1, root->GetID()}, {2, 999}, {3, other->GetID()}};
    auto below = tree.AddChain(other->GetID(), {L"A", L"B"});
    UINT kind = 0;
    ASSERT_EQ(GetISRootKind(below->GetID(), *tree.module, kind), S_OK);
    EXPECT_EQ(kind, 3);
    ASSERT_EQ(GetISRootKind(root->GetID(), *tree.module, kind), S_OK);
    EXPECT_EQ(kind, 1);
    // This item also ends its chain at parent 0, but it is not in the list of roots, so it has no
    // kind and the lookup fails.
    auto stray = tree.Add(0, L"");
    EXPECT_EQ(GetISRootKind(stray->GetID(), *tree.module, kind), E_FAIL);
}

TEST_F(ISHelpersTest, PutWritesWithoutEventsAndMarksTheItemChanged)
{
    struct SCounter : CVQEvent<CISChangedEvt>::CVQEvtHandler {
        int count = 0;
        bool OnEvent(const CISChangedEvt&, CVQCmdCallbackI*) override
        {
            ++count;
            return true;
        }
    } counter;
    auto file = tree.Add(root->GetID(), L"f");
    // Removes any marks left from adding the file, so that the flags checked below come from the
    // two Put calls alone.
    tree.module->dirty.clear();
    PutISUInt64Attr(*file, L"FileSize", 4096);
    PutISStringAttr(*file, L"SDADesc", L"text");
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(tree.module->dirty[file->GetID()], CVQCatModuleISI::kDirtyAttrs);
    CVQISAttributePtr attr;
    ASSERT_TRUE(file->GetAttribute(L"FileSize", attr));
    // The cast is unchecked and relies on FileSize being registered as an unsigned 64-bit
    // attribute.
    EXPECT_EQ(std::static_pointer_cast<CVQISAttrUInt64>(attr)->GetValue(), 4096u);
    EXPECT_EQ(GetISStringAttr(file, L"SDADesc"), L"text");
    EXPECT_THROW(PutISLongAttr(*file, L"NoSuchAttr", 1), CVQError);

    // The Set helper raises the change event that the Put helpers leave out. Passing nullopt
    // clears the value, and a cleared text reads as an empty string.
    SetISStringAttr(file, L"SDADesc", std::nullopt);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(GetISStringAttr(file, L"SDADesc"), L"");
    EXPECT_THROW(GetISStringAttr(file, L"FileSize"), CVQError);
}

TEST_F(ISHelpersTest, VariantReadsAnswerInvalidArgForUnknownNames)
{
    auto file = tree.Add(root->GetID(), L"f");
    SetISStringAttr(file, L"SDADesc", std::nullopt);
    VARIANT v;
    EXPECT_EQ(GetISAttrVariant(file, L"NoSuchAttr", &v), E_INVALIDARG);
    // A known attribute without a value is a success with VT_NULL, which keeps it apart from an
    // unknown name. GetISAttrText has no error code to return and gives an empty text for the
    // unknown name.
    ASSERT_EQ(GetISAttrVariant(file, L"SDADesc", &v), S_OK);
    EXPECT_EQ(v.vt, VT_NULL);
    RKAttrVariant rk;
    EXPECT_EQ(GetISAttrRKVariant(file, L"NoSuchAttr", rk), E_INVALIDARG);
    EXPECT_EQ(GetISAttrText(file, L"NoSuchAttr"), L"");
}

TEST_F(ISHelpersTest, CollectionsFromIdsTakeEachItemOnce)
{
    auto a = tree.Add(root->GetID(), L"a");
    auto b = tree.Add(root->GetID(), L"b");
    // The second b is dropped and the order of first appearance is kept, giving b, a and not the
    // order of the ids.
    const CVQISColExPtr col = CreateISColExFromIDs(*tree.module, {b->GetID(), a->GetID(), b->GetID()});
    ASSERT_EQ(col->GetCount(), 2u);
    EXPECT_EQ(col->GetAt(0), b);
    ISIDArray ids;
    ISColToIDArray(*col, ids);
    EXPECT_EQ(ids, (ISIDArray{b->GetID(), a->GetID()}));
    // One id that cannot be resolved makes the whole call throw; the valid id beside it does not
    // lead to a partial result.
    EXPECT_THROW(CreateISColExFromIDs(*tree.module, {a->GetID(), 12345}), CVQError);

    // A plain collection keeps repeated items with Add, while AddUnique refuses them. It holds a,
    // a, b here: index 3 is out of range, and removing index 0 leaves a, b, so the first item is
    // still a.
    CVQISCol plain;
    plain.Add(a);
    plain.Add(a);
    plain.Add(b);
    EXPECT_EQ(CreateISColExFromCol(plain)->GetCount(), 2u);
    EXPECT_FALSE(plain.AddUnique(a));
    EXPECT_FALSE(plain.RemoveAt(3));
    EXPECT_TRUE(plain.RemoveAt(0));
    EXPECT_EQ(plain.GetAt(0), a);
    EXPECT_THROW(plain.GetAt(2), std::out_of_range);

    ISIDSet set;
    // Going through the set sorts and removes repeats: 5, 3, 5, 1 becomes 1, 3, 5. The earlier
    // content of ids is replaced, not extended.
    IDArrayToSet({5, 3, 5, 1}, set);
    IDSetToArray(set, ids);
    EXPECT_EQ(ids, (ISIDArray{1, 3, 5}));
    SISKeyArray keys{{4, 0}, {2, 1}};
    // Both parts of a key have to match: {2, 0} shares its first part with an entry and is still
    // not found.
    EXPECT_TRUE(KeyArrayContains(keys, {2, 1}));
    EXPECT_FALSE(KeyArrayContains(keys, {2, 0}));
}

TEST_F(ISHelpersTest, PathExtensionStartsAtTheDot)
{
    EXPECT_EQ(GetPathExtension(L"/a/song.MP3"), L".MP3");
    // A dot in a folder name does not count; the extension is looked for in the last path part. It
    // is returned with its dot and in its original case.
    EXPECT_EQ(GetPathExtension(L"/a.b/readme"), L"");
}

} // namespace
