// The item-view model: current item, selection, deletions, catalogue closing, its signals
// and the selection message it posts.

#include "app/tests/AppModelsFixture.h"

#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/VQISLoadHelpers.h"
#include "core/errors/VQError.h"
#include "model/item/CVQISImplEx.h"
#include "platform/win/Guid.h"

#include <gtest/gtest.h>

namespace {

// Builds count keys with consecutive first parts and a second part of 0, so KeysFrom(100, 3) gives
// {100, 0}, {101, 0} and {102, 0}. No items are added for them, so they suit tests that compare
// keys and load nothing.
SISKeyArray KeysFrom(LONGLONG first, std::size_t count)
{
    SISKeyArray keys;
    for (std::size_t i = 0; i < count; ++i)
        keys.emplace_back(first + static_cast<LONGLONG>(i), 0);
    return keys;
}

class ISViewModelTest : public AppModelsFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the next line already uses view.
        AppModelsFixture::SetUp();
        view->SetSelectionMessage([this] { ++selectionMessages; });
    }
    // Counts the runs of the callback, not the calls of SetSelection. It rises when the executor
    // runs what was posted, so a test has to call RunPending before it reads a new count.
    int selectionMessages = 0;
};

// Follows the three arguments of SetCurrentIS: the item, a value for the observers, and the number
// that comes back as the second half of a log entry.
TEST_F(ISViewModelTest, TheSameCurrentItemTwiceSendsOne5002)
{
    OpenCatalog();
    const CVQISPtr a = AddItem(L"A");
    const CVQISPtr b = AddItem(L"B");
    CMessageLog log(*view);
    int signals = 0;
    view->ConnectCurrentISChanged([&] { ++signals; });

    // The 7 returns in the log as {5002, 7}. The repeat on the next line adds neither an entry nor
    // a signal, so both counts stay at 1.
    view->SetCurrentIS(a, 0, 7);
    view->SetCurrentIS(a, 0, 7);
    EXPECT_EQ(log.entries, (std::vector<std::pair<DWORD, int>>{{5002, 7}}));
    EXPECT_EQ(signals, 1);

    // The caller's value reaches the observers unchanged.
    LONG value = -1;
    // Picks the value out of the set-current message. A message of another type fails the cast and
    // leaves value at -1, which differs from the 1 expected below.
    struct CValueReader : RKMVC::CSimpleObserver {
        LONG* out;
        void Update(RKMVC::CSubjectI*, int, RKMVC::CMessageI* message) override
        {
            if (const auto* current = VQMsgAs<CVQMVCMsgISSetCurrentImpl>(message))
                *out = current->GetValue();
        }
    } reader;
    // The observer writes through a pointer to a local, so value is declared before it and
    // outlives it.
    reader.out = &value;
    reader.SetSubject(view.get());
    view->SetCurrentIS(b, 1, 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(signals, 2);
    CVQISPtr current;
    ASSERT_EQ(view->LoadCurrentIS(current), S_OK);
    EXPECT_EQ(current->GetID(), b->GetID());

    // An item without an id cannot become current.
    const CVQISPtr unsaved = std::make_shared<CVQISImplEx>();
    // The id of 0 is what the refusal below rests on. After the throw the current key is still
    // that of b, so a refused item does not disturb the state.
    ASSERT_EQ(unsaved->GetID(), 0u);
    EXPECT_THROW(view->SetCurrentIS(unsaved, 1, 0), CVQError);
    EXPECT_EQ(view->GetCurrentISRef(), KeyOf(b));
}

// SetSelection returns true when it finds nothing changed. With 10 keys the repeat is recognised
// and stays silent. With 11 the keys are not compared, so the same repeat counts as a change and
// is sent again.
TEST_F(ISViewModelTest, AnIdenticalSelectionIsComparedUpToTenKeys)
{
    struct SCase {
        std::size_t count;
        bool sameAgain;
    };
    for (const SCase& c : {SCase{10, true}, SCase{11, false}}) {
        SCOPED_TRACE(c.count);
        selectionMessages = 0;
        view->SetSelection({}, {}, 0); // start from another selection
        // Runs what the empty selection may have posted. The counter is then cleared, so that the
        // figures below come from the two calls under test alone.
        executor->RunPending();
        selectionMessages = 0;
        CMessageLog log(*view);
        const SISKeyArray keys = KeysFrom(100, c.count);

        // The focused key is {103, 0}, the fourth of the selected ones.
        EXPECT_FALSE(view->SetSelection(keys[3], keys, 5));
        EXPECT_EQ(view->SetSelection(keys[3], keys, 5), c.sameAgain);
        // With 10 keys the first call alone is a change. With 11 both calls are, so two messages
        // and two posted tasks are expected.
        const std::size_t changes = c.sameAgain ? 1 : 2;
        EXPECT_EQ(log.Count(5005), changes);
        // Posted, not run: the view controller coalesces them on the GUI thread.
        EXPECT_EQ(selectionMessages, 0);
        // RunPending returns how many tasks it ran. Each of them raises selectionMessages by one,
        // which the next line confirms.
        EXPECT_EQ(executor->RunPending(), changes);
        EXPECT_EQ(selectionMessages, static_cast<int>(changes));

        // Another focused key is a change whatever the length.
        EXPECT_FALSE(view->SetSelection(keys[4], keys, 5));
        SISKey focused;
        SISKeyArray stored;
        ASSERT_TRUE(view->GetSelection(&focused, &stored));
        EXPECT_EQ(focused, keys[4]);
        EXPECT_EQ(stored, keys);
        // Empties the queue of the post made by the changed focus, so that it cannot run in the
        // next round.
        executor->RunPending();
    }
}

TEST_F(ISViewModelTest, TheSelectionItemIsTheFocusedElseTheFirstSelected)
{
    OpenCatalog();
    const CVQISPtr a = AddItem(L"A");
    const CVQISPtr b = AddItem(L"B");
    CVQISPtr item;
    // The list starts with b while the focus is on a, so getting a shows that the focus wins over
    // the order of the list.
    view->SetSelection(KeyOf(a), {KeyOf(b), KeyOf(a)}, 0);
    ASSERT_TRUE(view->GetSelectionIS(item));
    EXPECT_EQ(item->GetID(), a->GetID());
    view->SetSelection({}, {KeyOf(b), KeyOf(a)}, 0);
    ASSERT_TRUE(view->GetSelectionIS(item));
    EXPECT_EQ(item->GetID(), b->GetID());
    // An unreadable item leaves none, and the selection is still taken.
    EXPECT_FALSE(view->SetSelection({999999, 0}, {{999999, 0}}, 0));
    EXPECT_FALSE(view->GetSelectionIS(item));
    SISKey focused;
    // GetSelection accepts null for a part the caller does not want, here the list of keys.
    EXPECT_TRUE(view->GetSelection(&focused, nullptr));
    EXPECT_EQ(focused, SISKey(999999, 0));
    // Dropping the cache does not bring an item back: the answer stays false.
    view->ResetSelectionCache();
    EXPECT_FALSE(view->GetSelectionIS(item));
}

// One message names a, which is current, focused and selected, and b, which is just selected. Each
// of these places has to let go of its key.
TEST_F(ISViewModelTest, ADeletionNamingTheFocusAndTwoSelectedItemsKeepsTheRestInOrder)
{
    OpenCatalog();
    const CVQISPtr a = AddItem(L"A");
    const CVQISPtr b = AddItem(L"B");
    const SISKey ka = KeyOf(a), kb = KeyOf(b);
    // The keys 901, 903 and 905 have no items added for them. They surround a and b, so the
    // removals fall at positions 1 and 3 and a mistake in closing the gaps would show in the
    // remaining order.
    const SISKeyArray keys{{901, 0}, ka, {903, 0}, kb, {905, 0}};
    view->SetCurrentIS(a, 1, 0);
    view->SetSelection(ka, keys, 0);
    CVQISPtr item;
    // The item is fetched once before the deletion, so the failure at the end is due to the
    // deletion and not to an item that never loaded.
    ASSERT_TRUE(view->GetSelectionIS(item));

    CMessageLog log(*view);
    SISKeyArray seen;
    // The slot copies the keys, because the message is a local object that the signal passes by
    // reference.
    view->ConnectISDeleted([&](const CVQMVCMsgISDeletedImpl& message) { seen = message.GetISRefs(); });
    CVQMVCMsgISDeletedImpl deleted(SISKeyArray{ka, kb});
    view->Notify(0, &deleted);

    EXPECT_EQ(seen, (SISKeyArray{ka, kb}));
    // The view passes the deletion on to its own observers, once for the message and not once for
    // each key.
    EXPECT_EQ(log.Count(5006), 1u);
    SISKey focused;
    SISKeyArray rest;
    ASSERT_TRUE(view->GetSelection(&focused, &rest));
    // The focus becomes the null key. It does not move to a neighbour such as {903, 0}.
    EXPECT_TRUE(focused.IsNull());
    EXPECT_EQ(rest, (SISKeyArray{{901, 0}, {903, 0}, {905, 0}}));
    EXPECT_TRUE(view->GetCurrentISRef().IsNull());
    EXPECT_EQ(view->LoadCurrentIS(item), E_FAIL);
    EXPECT_FALSE(view->GetSelectionIS(item));
}

// Calls Notify directly, with a slot that counts the call and then throws. No catalogue is needed,
// since the record carries a key and nothing is loaded.
TEST_F(ISViewModelTest, ChangedItemsReachTheSignalAndAThrowingSlotStaysInside)
{
    CMessageLog log(*view);
    int calls = 0;
    view->ConnectISChanged([&](const CVQMVCMsgISChangedImpl& message) {
        ++calls;
        EXPECT_EQ(message.GetISRefs().size(), 1u);
        throw CVQError(E_FAIL, L"slot");
    });
    CVQMVCMsgISChangedImpl changed(SISChangeRecords{{{4, 0}, 0, 1}});
    // The exception must not reach the caller of Notify. The observers still get 5004 with the 3
    // passed here, so a failing slot does not cost them the message.
    EXPECT_NO_THROW(view->Notify(3, &changed));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.entries, (std::vector<std::pair<DWORD, int>>{{5004, 3}}));
}

// Sets the current item, the selection and both folder ids, then closes the catalogue and expects
// each of them to be gone.
TEST_F(ISViewModelTest, ClosingTheCatalogueForgetsItsItemsAndRememberedFolders)
{
    OpenCatalog();
    const CVQISPtr a = AddItem(L"A");
    view->SetCurrentIS(a, 1, 0);
    view->SetSelection(KeyOf(a), {KeyOf(a)}, 0);
    view->SetListFolderID(a->GetID());
    view->SetRememberedTargetID(root->GetID());
    ULONGLONG id = 0;
    // Both ids are read back before the close, so that the failures below can be put down to the
    // closing.
    ASSERT_TRUE(view->GetListFolderID(id));
    ASSERT_TRUE(view->GetRememberedTargetID(id));
    // The log starts after the preparation and so records what closing sends. The view forgets its
    // state without a message to its observers.
    CMessageLog log(*view);

    ASSERT_EQ(catalog->CloseCatalog(), S_OK);
    EXPECT_TRUE(log.entries.empty());
    // Both out pointers may be null, so the return value alone can tell whether there is a
    // selection.
    EXPECT_FALSE(view->GetSelection(nullptr, nullptr));
    SISKeyArray keys;
    EXPECT_FALSE(view->GetSelection(nullptr, &keys));
    CVQISPtr item;
    EXPECT_EQ(view->LoadCurrentIS(item), E_FAIL);
    EXPECT_FALSE(view->GetSelectionIS(item));
    // Ids of the old catalogue would name other items of the next one.
    EXPECT_FALSE(view->GetListFolderID(id));
    // The variable last received the id of root, so 0 shows that a failed call clears it and
    // leaves no stale id behind.
    EXPECT_EQ(id, 0u);
    EXPECT_FALSE(view->GetRememberedTargetID(id));
}

// Uses no fixture: the models are made directly, and neither a catalogue nor an executor takes
// part.
TEST(AppModelGuidsTest, EachModelAnswersItsTypeGuid)
{
    struct SCase {
        std::shared_ptr<CVQAppModelBaseImpl> model;
        const wchar_t* guid;
    };
    const SCase cases[] = {
        {std::make_shared<CVQAppModelISViewImpl>(), L"{F626FE00-D120-4337-B0FA-9E860B30530E}"},
        {std::make_shared<CVQAppModelItemNotesImpl>(), L"{71E7F944-6DA5-41A2-BFC0-9464AEA9CA1D}"},
        {std::make_shared<CVQAppModelItemPreviewImpl>(), L"{7EFC9DA2-E55A-43C8-AD50-3E0CFFB19D17}"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(qbwin::GuidToString(c.model->GetTypeGUID()), c.guid);
        std::shared_ptr<void> out;
        ASSERT_TRUE(c.model->QueryInterface(c.model->GetTypeGUID(), out));
        // A dynamic_cast to void* gives the address of the complete object. The comparison
        // therefore holds whichever base part the shared pointer refers to.
        EXPECT_EQ(out.get(), dynamic_cast<void*>(c.model.get()));
    }
}

} // namespace
