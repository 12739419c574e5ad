/*
 * Checks how an item handles attributes, children, flags and drivers, using doubles for its module
 * and its property drivers. A test builds an item with MakeItem, writes to it, and then compares
 * what is left behind: the value read back, the marks the module double collected and the events
 * an EventLog received. Items with kFlagStored fire events and others do not, so several tests run
 * through both kinds. The marks add up over a whole test and are cleared where only later writes
 * should count. An EventLog listens from its construction on, so it is created after any setup
 * writes it should not see.
 */
#include "model/item/CEvtISViewISChanged2.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/item/CVQISImplEx.h"
#include "model/attributes/ISAttributes.h"
#include "model/events/ItemModelEvents.h"
#include "testsupport/model/CAttrGroupFailingTestDouble.h"
#include "testsupport/model/CCatModuleISTestDouble.h"
#include "testsupport/model/CISPDTestDouble.h"

#include "core/errors/VQError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Mark = CCatModuleISTestDouble::SMark;

// Records the item events in the order they arrive.
struct EventLog : CVQEvent<CISBeforeAttrChangeEvt>::CVQEvtHandler,
                  CVQEvent<CISAfterAttrChangeEvt>::CVQEvtHandler,
                  CVQEvent<CISChangedEvt>::CVQEvtHandler {
    // One received event. The pointers are raw and serve only to compare identity, so an entry
    // does not keep its item or module alive.
    struct Entry {
        std::string what;
        const CVQISI* item = nullptr;
        const CVQCatModuleISI* module = nullptr;
        std::wstring name;
        std::vector<CISChangedEvt::SChange> changes;
    };
    std::vector<Entry> entries;

    bool OnEvent(const CISBeforeAttrChangeEvt& e, CVQCmdCallbackI*) override
    {
        entries.push_back({"before", e.item.get(), e.module.get(), e.attrName, {}});
        return true;
    }
    bool OnEvent(const CISAfterAttrChangeEvt& e, CVQCmdCallbackI*) override
    {
        entries.push_back({"after", e.item.get(), e.module.get(), e.attrName, {}});
        return true;
    }
    bool OnEvent(const CISChangedEvt& e, CVQCmdCallbackI*) override
    {
        // This event speaks for a module and carries a list of changes, so there is no single item
        // or attribute name to record and both stay empty.
        entries.push_back({"changed", nullptr, e.GetModule().get(), L"", e.GetChanges()});
        return true;
    }
    // Reduces the log to its sequence of kinds, so that one comparison checks the number and the
    // order of the events together.
    std::vector<std::string> Kinds() const
    {
        std::vector<std::string> out;
        for (const Entry& e : entries)
            out.push_back(e.what);
        return out;
    }
};

CVQISAttributePtr Text(const std::wstring& name, const std::wstring& value)
{
    auto a = std::make_shared<CVQISAttrString>(name);
    a->SetValue(value);
    return a;
}

CVQISAttributePtr Date(const std::wstring& name, LONGLONG value)
{
    auto a = std::make_shared<CVQISAttrDate>(name);
    a->SetValue(value);
    return a;
}

// Keeps three outcomes apart: a name no group knows gives "<unknown>", a null or non-text
// attribute gives "<null>", and anything else gives its text. An attribute that was never set can
// therefore not be mistaken for one holding an empty string.
std::wstring TextOf(CVQISI& item, const std::wstring& name)
{
    CVQISAttributePtr a;
    if (!item.GetAttribute(name, a))
        return L"<unknown>";
    auto s = std::dynamic_pointer_cast<CVQISAttrString>(a);
    return s && !s->IsNull() ? s->GetValue() : L"<null>";
}

// Both drivers are shared by the items of a test. Their lists pair attribute names with type
// numbers, so a text fits SDAAls and SDARPart, while ModDate takes a date.
struct ItemFixture : ::testing::Test {
    std::shared_ptr<CCatModuleISTestDouble> module = std::make_shared<CCatModuleISTestDouble>();
    std::shared_ptr<CISPDTestDouble> fileDriver = std::make_shared<CISPDTestDouble>(
        L"DrvFSFile", std::vector<std::pair<std::wstring, std::uint32_t>>{{L"FileSize", 7}, {L"ModDate", 2}});
    std::shared_ptr<CISPDTestDouble> scanData = std::make_shared<CISPDTestDouble>(
        L"ScanData", std::vector<std::pair<std::wstring, std::uint32_t>>{{L"SDAAls", 0}, {L"SDARPart", 0}});

    // The order of attachment fixes the order of the groups: those of the first driver are asked
    // before those of scanData. A virtual folder gets a driver that answers S_FALSE and brings no
    // group, so it has only the ScanData attributes. The checks are EXPECT and not ASSERT because
    // ASSERT needs a function returning void.
    std::shared_ptr<CVQISImplEx> MakeItem(ULONGLONG id, bool stored, bool virtualFolder = false)
    {
        auto item = std::make_shared<CVQISImplEx>();
        item->SetID(id);
        item->SetModule(module);
        if (stored)
            item->SetISFlags(CVQISI::kFlagStored);
        if (virtualFolder)
            EXPECT_EQ(AttachISPD(*item, std::make_shared<CISPDTestDouble>(
                                            L"DrvVD", std::vector<std::pair<std::wstring, std::uint32_t>>{}, S_FALSE)),
                      S_FALSE);
        else
            EXPECT_EQ(AttachISPD(*item, fileDriver), S_OK);
        EXPECT_EQ(AttachISPD(*item, scanData), S_OK);
        return item;
    }
};

TEST_F(ItemFixture, StoredItemFiresBeforeAfterAndChangedInThatOrder)
{
    auto item = MakeItem(42, true);
    EventLog log;
    // The item carries kFlagStored, so this one write has to give all three events and one mark.
    ASSERT_TRUE(item->SetAttribute(Date(L"ModDate", 1000)));

    ASSERT_EQ(log.Kinds(), (std::vector<std::string>{"before", "after", "changed"}));
    // Only the first two entries name an item and an attribute; the changed entry is compared
    // separately through its change list.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(log.entries[i].item, item.get());
        EXPECT_EQ(log.entries[i].module, module.get());
        EXPECT_EQ(log.entries[i].name, L"ModDate");
    }
    EXPECT_EQ(log.entries[2].module, module.get());
    // The change pairs the item's id with the bits of what changed, here 42 and 4, and the module
    // is marked with the same pair.
    EXPECT_EQ(log.entries[2].changes, (std::vector<CISChangedEvt::SChange>{{42, 4}}));
    EXPECT_EQ(module->marks, (std::vector<Mark>{{42, 4}}));
}

TEST_F(ItemFixture, DecliningBeforeHandlerDoesNotStopTheChange)
{
    // Constructed ahead of the log. Its false answer keeps the before event from reaching the log,
    // which is why only "after" and "changed" are expected below, while the write itself goes
    // through.
    struct Decliner : CVQEvent<CISBeforeAttrChangeEvt>::CVQEvtHandler {
        bool OnEvent(const CISBeforeAttrChangeEvt&, CVQCmdCallbackI*) override { return false; }
    } decliner;
    auto item = MakeItem(9, true);
    EventLog log;
    ASSERT_TRUE(item->SetAttribute(Text(L"SDAAls", L"kept")));
    EXPECT_EQ(TextOf(*item, L"SDAAls"), L"kept");
    EXPECT_EQ(log.Kinds(), (std::vector<std::string>{"after", "changed"}));
}

// Without kFlagStored the write is silent, but the module still has to learn of it through the
// mark {7, 4}.
TEST_F(ItemFixture, NewItemFiresNothingAndIsMarkedDirty)
{
    auto item = MakeItem(7, false);
    EventLog log;
    ASSERT_TRUE(item->SetAttribute(Text(L"SDAAls", L"Holiday photos")));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(module->marks, (std::vector<Mark>{{7, 4}}));
    EXPECT_EQ(TextOf(*item, L"SDAAls"), L"Holiday photos");
}

// Neither driver lists MpTitle. For a stored item the before event goes out ahead of the refusal,
// so a listener can see "before" with no "after" following it.
TEST_F(ItemFixture, AttributeNoGroupAcceptsIsRefusedAndMarksNothing)
{
    for (bool stored : {false, true}) {
        // Both rounds share the fixture's module, so marks from the first would otherwise be
        // counted in the second.
        module->marks.clear();
        auto item = MakeItem(5, stored);
        EventLog log;
        EXPECT_FALSE(item->SetAttribute(Text(L"MpTitle", L"x")));
        EXPECT_TRUE(module->marks.empty());
        EXPECT_EQ(log.Kinds(), stored ? std::vector<std::string>{"before"} : std::vector<std::string>{});
    }
}

TEST_F(ItemFixture, ValueOfAnotherTypeIsRefusedAndTheOldValueStays)
{
    // "ModDate" is registered as a Date: a text under that name would shift the block.
    for (bool stored : {false, true}) {
        auto item = MakeItem(6, stored);
        // Gives the attribute a value to lose. The marks are cleared and the log is created only
        // after this, so both show the refused write alone.
        ASSERT_TRUE(item->SetAttribute(Date(L"ModDate", 1234)));
        module->marks.clear();
        EventLog log;
        EXPECT_FALSE(item->SetAttribute(Text(L"ModDate", L"yesterday")));
        EXPECT_TRUE(module->marks.empty()) << stored;
        EXPECT_EQ(log.Kinds(), stored ? std::vector<std::string>{"before"} : std::vector<std::string>{});
        CVQISAttributePtr a;
        ASSERT_TRUE(item->GetAttribute(L"ModDate", a));
        // Ends the test if the type is wrong, because the static cast in the next check is valid
        // only for a date attribute.
        ASSERT_EQ(a->GetType(), ISATTR_DATE);
        EXPECT_EQ(std::static_pointer_cast<CVQISAttrDate>(a)->GetValue(), 1234);
    }
}

TEST_F(ItemFixture, ReadingAgainAfterSetGivesTheNewValue)
{
    for (bool stored : {false, true}) {
        auto item = MakeItem(3, stored);
        ASSERT_TRUE(item->SetAttribute(Date(L"ModDate", 100)));
        CVQISAttributePtr first;
        // Reading between the two writes matters: if the item handed out a value kept from this
        // read, the second read would give 100 and not 200.
        ASSERT_TRUE(item->GetAttribute(L"ModDate", first));
        ASSERT_TRUE(item->SetAttribute(Date(L"ModDate", 200)));
        CVQISAttributePtr second;
        ASSERT_TRUE(item->GetAttribute(L"ModDate", second));
        ASSERT_TRUE(second);
        EXPECT_EQ(std::static_pointer_cast<CVQISAttrDate>(second)->GetValue(), 200) << "stored " << stored;
    }
}

TEST_F(ItemFixture, UnknownAttributeReadsFalseAndEmpty)
{
    auto item = MakeItem(3, false);
    // Starts out non-null, so the check after the failed read proves that GetAttribute empties the
    // output and does not merely leave it alone.
    CVQISAttributePtr a = Text(L"x", L"y");
    EXPECT_FALSE(item->GetAttribute(L"MpTitle", a));
    EXPECT_FALSE(a);
    // A known attribute never set reads as a null value of its type.
    ASSERT_TRUE(item->GetAttribute(L"FileSize", a));
    EXPECT_TRUE(a->IsNull());
    EXPECT_EQ(a->GetType(), 7u);
    // Names compare case-sensitively.
    EXPECT_FALSE(item->GetAttribute(L"filesize", a));
}

// On the folder one alias write sets two attributes, SDAAls and SDARPart, and so leaves the mark
// {10, 4} twice. The plain item keeps its own SDARPart, "file.txt", and gets a single mark.
TEST_F(ItemFixture, AliasOfVirtualFolderAlsoSetsPathPart)
{
    auto folder = MakeItem(10, false, true);
    auto plain = MakeItem(11, false);
    ASSERT_TRUE(plain->SetAttribute(Text(L"SDARPart", L"file.txt")));
    // Drops the mark of the setup write to the plain item, which would otherwise head the expected
    // list.
    module->marks.clear();

    ASSERT_TRUE(folder->SetAttribute(Text(L"SDAAls", L"Scans 2024")));
    ASSERT_TRUE(plain->SetAttribute(Text(L"SDAAls", L"My file")));
    EXPECT_EQ(TextOf(*folder, L"SDARPart"), L"Scans 2024");
    EXPECT_EQ(TextOf(*plain, L"SDARPart"), L"file.txt");
    EXPECT_EQ(module->marks, (std::vector<Mark>{{10, 4}, {10, 4}, {11, 4}}));
}

// Children are kept as a plain list of ids with no check for duplicates: adding item 2 twice gives
// {2, 2}, and RemoveChild(2) takes out one entry and leaves {2}. Each successful call marks the
// parent with 2 and then the child with 64.
TEST_F(ItemFixture, ChildrenKeepCallOrderAndMarkParentThenChild)
{
    auto parent = MakeItem(1, true);
    auto child = MakeItem(2, true);
    ASSERT_TRUE(parent->AddChild(child));
    ASSERT_TRUE(parent->AddChild(child));
    EXPECT_EQ(parent->GetChildIDs(), (ISIDArray{2, 2}));
    EXPECT_EQ(child->GetParentID(), 1u);
    EXPECT_EQ(module->marks, (std::vector<Mark>{{1, 2}, {2, 64}, {1, 2}, {2, 64}}));

    module->marks.clear();
    // An id that is not among the children is answered with false, before anything is marked.
    EXPECT_FALSE(parent->RemoveChild(99));
    EXPECT_TRUE(module->marks.empty());
    EXPECT_TRUE(parent->RemoveChild(2));
    EXPECT_EQ(parent->GetChildIDs(), (ISIDArray{2}));
    EXPECT_EQ(module->marks, (std::vector<Mark>{{1, 2}, {2, 64}}));
}

TEST_F(ItemFixture, ChildMustBeTheModulesItemClass)
{
    auto parent = MakeItem(1, false);
    // A CVQISImpl, not the CVQISImplEx the parent needs. The error has to come before the child
    // list or the marks are touched, as the checks below show.
    auto foreign = std::make_shared<CVQISImpl>();
    foreign->SetID(5);
    EXPECT_THROW(parent->AddChild(foreign), CVQError);
    EXPECT_TRUE(parent->GetChildIDs().empty());
    EXPECT_TRUE(module->marks.empty());
}

// The attribute writers: a change the catalogue refuses reaches the caller with the
// catalogue's own words and changes nothing; an attribute no group takes is an internal error,
// never the words some earlier failure left behind.
TEST_F(ItemFixture, AWriteTheCatalogueRefusesThrowsItsOwnWords)
{
    // Refuses by throwing from SetISDirty, the call through which an item reports a change. With
    // an empty refusal it records marks like its base, so the setup write can succeed before the
    // refusals begin.
    struct RefusingModule : CCatModuleISTestDouble {
        void SetISDirty(ULONGLONG id, UINT changes) override
        {
            if (!refusal.empty())
                throw CVQError(E_ACCESSDENIED, refusal);
            CCatModuleISTestDouble::SetISDirty(id, changes);
        }
        std::wstring refusal;
    };
    const std::wstring readOnly = L"The catalog is read-only: the file may not be written by this user.";
    // One failing write: the words the module refuses with, the call to make, and the code and
    // text the caller must receive.
    struct Case {
        const char* what;
        std::wstring refusal;
        std::function<void(const CVQISPtr&)> write;
        HRESULT code;
        std::wstring words;
    };
    // The first three rows fail in the module and must pass on its code and text. In the last the
    // refusal is empty, so the failure comes only from the missing group and gives E_FAIL with the
    // internal error text. A nullopt value clears a text.
    const Case cases[] = {
        {"rename", readOnly, [](const CVQISPtr& item) { SetISAlias(item, L"renamed"); }, E_ACCESSDENIED, readOnly},
        {"text", readOnly, [](const CVQISPtr& item) { SetISStringAttr(item, L"SDARPart", L"part"); }, E_ACCESSDENIED,
         readOnly},
        {"cleared text", readOnly, [](const CVQISPtr& item) { SetISStringAttr(item, L"SDAAls", std::nullopt); },
         E_ACCESSDENIED, readOnly},
        {"attribute no group takes", L"", [](const CVQISPtr& item) { SetISStringAttr(item, L"MpTitle", L"x"); }, E_FAIL,
         kInternalErrorText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto refusing = std::make_shared<RefusingModule>();
        // MakeItem takes the module from the fixture, so the replacement has to be in place before
        // the item is made.
        module = refusing;
        auto item = MakeItem(8, true);
        ASSERT_TRUE(item->SetAttribute(Text(L"SDAAls", L"kept")));
        refusing->refusal = c.refusal;
        refusing->marks.clear();
        // Plants a stale global error. If a writer took its text from there, the last row would
        // report these words.
        CVQErrorGlobal::Store(CVQError(E_FAIL, L"words of an earlier failure"));
        try {
            c.write(item);
            ADD_FAILURE() << "the write did not fail";
        } catch (const CVQError& e) {
            EXPECT_EQ(e.GetCode(), c.code);
            EXPECT_EQ(e.GetDescription(), c.words);
        }
        // The value set before the refusal must still be readable and no mark may remain, so a
        // failed write leaves neither the item nor the module half changed.
        EXPECT_TRUE(refusing->marks.empty());
        EXPECT_EQ(TextOf(*item, L"SDAAls"), L"kept");
    }
}

TEST_F(ItemFixture, ItemWhoseModuleIsGoneGivesErrorAndChangesNothing)
{
    // The item does not keep its module alive: once the fixture lets go of it, GetModule gives an
    // empty pointer.
    auto item = MakeItem(4, true);
    auto child = MakeItem(5, false);
    ASSERT_TRUE(item->AddChild(child));
    module.reset(); // the catalogue was closed; the items outlive it
    child->SetModule(nullptr);

    EventLog log;
    EXPECT_FALSE(item->GetModule());
    EXPECT_THROW(item->SetAttribute(Text(L"SDAAls", L"late")), CVQError);
    EXPECT_THROW(item->AddChild(child), CVQError);
    EXPECT_THROW(item->RemoveChild(5), CVQError);
    // The item is stored, so an ordinary write would fire "before". The missing module has to be
    // noticed ahead of that event, and ahead of any change to the child list or the value.
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(item->GetChildIDs(), (ISIDArray{5}));
    EXPECT_EQ(TextOf(*item, L"SDAAls"), L"<null>");
}

// The driver's answer decides what is attached: S_OK gives the driver and its group, S_FALSE the
// driver alone, and a failure code neither. The answer itself is handed back to the caller
// unchanged.
TEST_F(ItemFixture, AttachISPDAttachesByAnswer)
{
    struct Case {
        HRESULT answer;
        std::size_t drivers;
        std::size_t groups;
    };
    const Case cases[] = {{S_OK, 1, 1}, {S_FALSE, 1, 0}, {E_FAIL, 0, 0}, {E_UNEXPECTED, 0, 0}};
    for (const Case& c : cases) {
        CVQISImplEx item;
        auto driver = std::make_shared<CISPDTestDouble>(
            L"Drv", std::vector<std::pair<std::wstring, std::uint32_t>>{{L"FileSize", 7}}, c.answer);
        EXPECT_EQ(AttachISPD(item, driver), c.answer);
        EXPECT_EQ(item.GetISPDs().size(), c.drivers) << std::hex << c.answer;
        EXPECT_EQ(item.GetAttrGroupCount(), c.groups) << std::hex << c.answer;
    }
}

TEST_F(ItemFixture, AttributeDescriptionsComeFromAllGroupsInOrder)
{
    auto item = MakeItem(1, false);
    std::vector<SAttrInfo> infos;
    item->EnumAttrInfo(infos);
    // Two descriptions from each of the two drivers.
    ASSERT_EQ(infos.size(), 4u);
    // The first driver's group comes first, but the order of names within a group is not relied
    // on, so the pair is sorted before it is compared.
    std::vector<std::wstring> firstGroup{infos[0].pszKey, infos[1].pszKey};
    std::sort(firstGroup.begin(), firstGroup.end());
    EXPECT_EQ(firstGroup, (std::vector<std::wstring>{L"FileSize", L"ModDate"}));

    SAttrInfo info;
    ASSERT_TRUE(item->GetAttrInfo(L"SDARPart", info));
    EXPECT_EQ(std::wstring(info.pszKey), L"SDARPart");
    EXPECT_EQ(info.dwType, 0u);
    EXPECT_FALSE(item->GetAttrInfo(L"MpTitle", info));
}

TEST_F(ItemFixture, GroupErrorsEndLookUpsQuietly)
{
    auto item = MakeItem(1, true);
    // Added last, so the two regular groups are asked first. MpTitle gets past them to the failing
    // group, whose error must come out as a plain false and not as an exception.
    item->AddAttrGroup(std::make_shared<CAttrGroupFailingTestDouble>());
    CVQISAttributePtr a;
    EXPECT_FALSE(item->GetAttribute(L"MpTitle", a));
    std::vector<SAttrInfo> infos;
    item->EnumAttrInfo(infos);
    EXPECT_EQ(infos.size(), 4u); // what the groups before the failing one gave
    SAttrInfo info;
    EXPECT_FALSE(item->GetAttrInfo(L"MpTitle", info));
    EXPECT_FALSE(item->SetAttribute(Text(L"MpTitle", L"x")));
    // Attributes of the groups before it still work.
    EXPECT_TRUE(item->SetAttribute(Date(L"ModDate", 5)));
}

// An item without an accessor code gives a null pointer, not an empty string, so a caller has to
// test for null before reading it. Setting null takes the code away again.
TEST_F(ItemFixture, AccessorCodeIsNullWhenEmpty)
{
    CVQISImpl item;
    EXPECT_EQ(item.GetAccCode(), nullptr);
    item.SetAccCode(L"AccFS");
    EXPECT_EQ(std::wstring(item.GetAccCode()), L"AccFS");
    item.SetAccCode(nullptr);
    EXPECT_EQ(item.GetAccCode(), nullptr);
}

TEST_F(ItemFixture, ClassKindsAndConversion)
{
    CVQISPtr ex = std::make_shared<CVQISImplEx>();
    CVQISPtr plain = std::make_shared<CVQISImpl>();
    EXPECT_EQ(ex->GetClassKind(), 5);
    EXPECT_EQ(plain->GetClassKind(), 6);
    // Stays empty when the conversion fails. When it succeeds it points to the same object, not a
    // copy.
    CVQISImplExPtr out;
    EXPECT_FALSE(AsISImplEx(plain, out));
    EXPECT_FALSE(out);
    EXPECT_TRUE(AsISImplEx(ex, out));
    EXPECT_EQ(out.get(), ex.get());
}

TEST_F(ItemFixture, FlagsSetAsWholeOrByBits)
{
    CVQISImpl item;
    item.SetISFlags(0x46);
    // SetISFlags adds bits to those already there: 0x46 and 0x200 give 0x246.
    item.SetISFlags(0x200);
    EXPECT_EQ(item.GetFlags(), 0x246u);
    // SetFlags replaces the whole value, so it is the way to clear a bit. Taking kFlagStored out
    // of 0x246 leaves 0x46.
    item.SetFlags(item.GetFlags() & ~CVQISI::kFlagStored);
    EXPECT_EQ(item.GetFlags(), 0x46u);
}

TEST_F(ItemFixture, ViewChangedEventTakesModuleFromItem)
{
    auto item = MakeItem(8, true);
    // Only the item and the value are passed in. The event gets its module from the item, and the
    // change kind stays 0 until it is set.
    VQAppCore::CEvtISViewISChanged2 evt(item, 3);
    EXPECT_EQ(evt.GetModule(), module);
    EXPECT_EQ(evt.GetValue(), 3u);
    EXPECT_EQ(evt.GetChangeKind(), 0u);
    evt.SetChangeKind(1);
    EXPECT_EQ(evt.GetChangeKind(), 1u);
}

} // namespace
