// The notes and preview models of the focused item over the real notes and preview modules
// of a catalogue opened through the catalogue model.

#include "app/tests/AppModelsFixture.h"

#include "app/events/CEngineEvtISHandlerBase.h"
#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "catalog/module/CatalogGuids.h"
#include "core/files/CVQFileMemImpl.h"

#include <gtest/gtest.h>

namespace {

using namespace VQAppCore;

// Delivers the item-view-changed event to every model at once as 5004, as the engine-event
// queue does when it is fired on the GUI thread.
class CDeliverAsChanged : public CEngineEvtISHandlerBase {
public:
    bool OnISViewISChanged(const CEvtISViewISChanged2& event, CVQCmdCallbackI*) override
    {
        // The count and the kind are recorded before the hook and the delivery, so they are
        // already up to date when a hook runs.
        ++fired;
        kind = static_cast<LONG>(event.GetChangeKind());
        // Lets a test look at the models when the event has been fired but no model has yet
        // received it.
        if (beforeDelivery)
            beforeDelivery();
        CVQMVCMsgISChangedImpl message(event);
        // The message goes to each registered model, including the one that caused the event. That
        // is how a model meets its own announcement again.
        for (const CVQAppModelPtr& model : GetAppModels())
            model->Notify(0, &message);
        if (afterDelivery)
            afterDelivery();
        return true;
    }
    // Counts events, not deliveries to models: one event raises it by one however many models are
    // notified.
    int fired = 0;
    LONG kind = -1;
    // Both hooks may stay empty, and calling an empty std::function throws, which is why they are
    // tested before use.
    std::function<void()> beforeDelivery;
    std::function<void()> afterDelivery;
};

// Works with the models on one side and the catalogue modules on the other. Data stored through a
// module is seen by a model when it next loads, so the tests store first and select afterwards.
class ItemDetailModelsTest : public AppModelsFixture {
protected:
    // The item becomes the focused one and the selection event ends the burst.
    void Select(const SISKey& key)
    {
        view->SetSelection(key, {key}, 0);
        // The event carries no key, so the models have to get the focused one from the view. The
        // selection must therefore be set before the event is fired.
        CVQEvent<CEvtISViewSelChanged>::Fire({});
    }
    // Asks the notes model for its module, so it needs an open catalogue and fails the test
    // without one.
    CVQCatModuleISNotesPtr NotesModule()
    {
        CVQCatModuleISNotesPtr module;
        EXPECT_TRUE(notes->GetNotesModule(module));
        return module;
    }
    // Adds the note first, then sets the text and writes it with the update. This bypasses the
    // notes model, which gets no announcement and shows the note after its next load.
    CVQISNotePtr StoreNote(const CVQISPtr& item, const std::wstring& text)
    {
        CVQISNotePtr note;
        EXPECT_TRUE(NotesModule()->AddISNote(item->GetID(), note));
        note->SetText(text);
        EXPECT_TRUE(NotesModule()->UpdateISNote(note));
        return note;
    }
    // Returns the note the model holds at that position. Tests compare these pointers to see
    // whether the model has loaded its notes again.
    CVQISNotePtr NoteAt(std::size_t index)
    {
        CVQISNotePtr note;
        EXPECT_TRUE(notes->GetNoteAt(index, note));
        return note;
    }
    std::shared_ptr<VQISPreview::CCatModuleI> PreviewModule()
    {
        CVQCatModulePtr module;
        EXPECT_TRUE(catalog->GetCatalog()->GetModule(GUID_CM_ISPreview, &module));
        return VQQueryInterface<VQISPreview::CCatModuleI>(module, IID_VQISPreviewCatModuleI);
    }
    static VQISPreview::CISPreviewDataPtr MakePreview(DWORD type, const std::string& bytes)
    {
        auto file = std::make_shared<CVQFileMemImpl>();
        // The length comes from the string and not from a terminator, so a preview could hold zero
        // bytes.
        file->Write(bytes.data(), static_cast<DWORD>(bytes.size()));
        return std::make_shared<VQISPreview::CISPreviewDataFileImpl>(type, file);
    }
    static std::string Content(const VQISPreview::CISPreviewDataPtr& preview)
    {
        CVQFilePtr file;
        EXPECT_EQ(preview->GetData(file), S_OK);
        LONGLONG size = 0;
        file->GetSize(size);
        std::string bytes(static_cast<std::size_t>(size), '\0');
        // Goes back to the start before reading, because the position need not be there:
        // MakePreview, for one, has just written to its file.
        file->Seek(0, 0);
        file->Read(bytes.data(), static_cast<DWORD>(size));
        return bytes;
    }
};

// Without a catalogue the observers are still told that the selection changed, so they can empty
// their display, while the models themselves stay without an item.
TEST_F(ItemDetailModelsTest, SelectingWithNoCatalogueOpenSends5005AndLoadsNothing)
{
    CMessageLog notesLog(*notes);
    CMessageLog previewLog(*preview);
    Select({42, 0});
    EXPECT_EQ(notesLog.entries, (std::vector<std::pair<DWORD, int>>{{5005, 0}}));
    EXPECT_EQ(previewLog.entries, (std::vector<std::pair<DWORD, int>>{{5005, 0}}));
    EXPECT_FALSE(notes->HasCurrentIS());
    EXPECT_FALSE(preview->HasCurrentIS());
    EXPECT_TRUE(notes->GetCurrentISRef().IsNull());
    EXPECT_TRUE(preview->GetCurrentISRef().IsNull());
    EXPECT_EQ(notes->GetNoteCount(), 0u);
    CVQCatModuleISNotesPtr module;
    EXPECT_FALSE(notes->GetNotesModule(module));
    // Nothing to set either, and nothing is sent.
    notes->SetCurrentIS({42, 0});
    preview->SetCurrentIS({42, 0});
    // The direct calls were silent: each log still holds just the 5005 of the selection.
    EXPECT_EQ(notesLog.entries.size(), 1u);
    EXPECT_EQ(previewLog.entries.size(), 1u);
}

TEST_F(ItemDetailModelsTest, TheFocusedItemsNotesAreLoadedAndTheModuleDroppedOnClose)
{
    OpenCatalog();
    const CVQISPtr a = AddItem(L"A");
    const CVQISPtr b = AddItem(L"B");
    // The note of b is there to show that selecting a loads the two notes of a and not all three.
    StoreNote(a, L"first");
    StoreNote(a, L"second");
    StoreNote(b, L"other");

    Select(KeyOf(a));
    ASSERT_TRUE(notes->HasCurrentIS());
    EXPECT_EQ(notes->GetCurrentISRef(), KeyOf(a));
    ASSERT_EQ(notes->GetNoteCount(), 2u);
    EXPECT_EQ(NoteAt(0)->GetText(), L"first");
    EXPECT_EQ(NoteAt(1)->GetText(), L"second");
    CVQISNotePtr none;
    // With two notes the valid positions are 0 and 1, so 2 is refused.
    EXPECT_FALSE(notes->GetNoteAt(2, none));

    // A selection without a focused item leaves the model without an item.
    view->SetSelection({}, {KeyOf(b)}, 0);
    // Although b is selected, nothing is focused. The notes model follows the focus and does not
    // fall back to the first selected item, as GetSelectionIS of the view does.
    CVQEvent<CEvtISViewSelChanged>::Fire({});
    EXPECT_FALSE(notes->HasCurrentIS());
    EXPECT_EQ(notes->GetNoteCount(), 0u);

    Select(KeyOf(b));
    // The flag is set without an edit, to show below that closing the catalogue clears it together
    // with the item and its notes.
    notes->SetModified();
    EXPECT_TRUE(notes->IsModified());
    ASSERT_EQ(catalog->CloseCatalog(), S_OK);
    EXPECT_FALSE(notes->IsModified());
    EXPECT_FALSE(notes->HasCurrentIS());
    EXPECT_EQ(notes->GetNoteCount(), 0u);
}

// A save reloads the notes and then announces the change, and the announcement comes back to the
// same model. The test tells one reload from two by comparing note pointers.
TEST_F(ItemDetailModelsTest, SavingANoteReloadsTheNotesOnce)
{
    OpenCatalog();
    const CVQISPtr a = AddItem(L"A");
    StoreNote(a, L"old");
    Select(KeyOf(a));
    // The edit is made on the note the model itself holds, so seeing the new text there would not
    // prove a reload. The pointer comparison below does.
    const CVQISNotePtr edited = NoteAt(0);
    edited->SetText(L"new");
    notes->SetModified();

    CDeliverAsChanged queue;
    CVQISNotePtr whenAnnounced;
    CVQISNotePtr afterDelivery;
    // Each hook takes the first note at its own moment: one before the models get the message, the
    // other after all of them have handled it.
    queue.beforeDelivery = [&] { whenAnnounced = NoteAt(0); };
    queue.afterDelivery = [&] { afterDelivery = NoteAt(0); };
    ASSERT_TRUE(notes->SaveNote(edited));

    EXPECT_EQ(queue.fired, 1);
    EXPECT_EQ(queue.kind, CVQAppModelItemNotesImpl::kNotesChanged);
    // Reloaded by the save (new note objects) before the announcement ...
    ASSERT_NE(whenAnnounced, nullptr);
    // A different pointer shows that the model replaced its notes, and the text on the next line
    // shows that the new ones carry the saved edit.
    EXPECT_NE(whenAnnounced, edited);
    EXPECT_EQ(whenAnnounced->GetText(), L"new");
    // ... and not again by the 5004 that the announcement came back as.
    EXPECT_EQ(afterDelivery, whenAnnounced);
    EXPECT_EQ(NoteAt(0), whenAnnounced);
    EXPECT_FALSE(notes->IsModified());

    // The same change announced by someone else reloads them; another change kind does not.
    struct SCase {
        LONG kind;
        bool reloads;
    };
    // Kinds 1 and 3 make the model load again, kind 2 does not. The messages go straight to
    // Notify, not by way of a save, so the model has no announcement of its own to skip.
    for (const SCase& c : {SCase{1, true}, SCase{2, false}, SCase{3, true}}) {
        SCOPED_TRACE(c.kind);
        const CVQISNotePtr before = NoteAt(0);
        // The first record names another key and the current item comes second, so the model has
        // to look past the first record to find its own.
        CVQMVCMsgISChangedImpl changed(SISChangeRecords{{{7, 0}, 0, 1}, {KeyOf(a), 0, c.kind}});
        notes->Notify(0, &changed);
        EXPECT_EQ(NoteAt(0) != before, c.reloads);
    }
}

// Follows two additions and one deletion through the model, the stored notes and the number of
// announcements.
TEST_F(ItemDetailModelsTest, AddingAndDeletingNotesAnnounceTheChange)
{
    OpenCatalog();
    const CVQISPtr a = AddItem(L"A");
    Select(KeyOf(a));
    CDeliverAsChanged queue;

    CVQISNotePtr added;
    ASSERT_TRUE(notes->AddNote(added));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetISID(), a->GetID());
    EXPECT_EQ(notes->GetNoteCount(), 1u);
    // The note handed to the caller is the one the model holds, even after the announcement has
    // come back to it.
    EXPECT_EQ(NoteAt(0), added);
    EXPECT_EQ(queue.fired, 1);

    CVQISNotePtr kept;
    ASSERT_TRUE(notes->AddNote(kept));
    // The flag is set before the deletion to show that DeleteNote clears it.
    notes->SetModified();
    ASSERT_TRUE(notes->DeleteNote(added));
    ASSERT_EQ(notes->GetNoteCount(), 1u);
    EXPECT_EQ(NoteAt(0), kept);
    EXPECT_FALSE(notes->IsModified());
    // One announcement for each addition and one for the deletion make three.
    EXPECT_EQ(queue.fired, 3);
    std::vector<CVQISNotePtr> stored;
    // Reads from the module, not the model, to show that the deletion reached the stored notes.
    ASSERT_TRUE(NotesModule()->GetISNotes(a->GetID(), stored));
    ASSERT_EQ(stored.size(), 1u);
    // Compares row ids, because the module may return other objects than the model for the same
    // stored note.
    EXPECT_EQ(stored[0]->GetRowID(), kept->GetRowID());

    // Without the module nothing is done and nothing is announced.
    ASSERT_EQ(catalog->CloseCatalog(), S_OK);
    CVQISNotePtr none;
    EXPECT_FALSE(notes->AddNote(none));
    EXPECT_EQ(none, nullptr);
    EXPECT_FALSE(notes->DeleteNote(kept));
    EXPECT_FALSE(notes->SaveNote(kept));
    // The count is unchanged after the three refused calls, so a failure is reported through the
    // return value alone.
    EXPECT_EQ(queue.fired, 3);
}

TEST_F(ItemDetailModelsTest, FindPreviewAnswersTheFirstOfTwoPreviewsOfAType)
{
    OpenCatalog();
    const CVQISPtr a = AddItem(L"A");
    // The previews are stored before the item is selected, because the model loads them on
    // selection. The two of the same type stand on both sides of the third, so the first and the
    // last can be told apart.
    ASSERT_EQ(PreviewModule()->SetPreviews(a->GetID(),
                                           {MakePreview(VQISPreview::kPreviewJpeg, "one"),
                                            MakePreview(VQISPreview::kPreviewText, "\xEF\xBB\xBFtext"),
                                            MakePreview(VQISPreview::kPreviewJpeg, "two")},
                                           true),
              S_OK);
    CMessageLog log(*preview);
    Select(KeyOf(a));
    EXPECT_EQ(log.Count(5005), 1u);
    ASSERT_TRUE(preview->HasCurrentIS());
    ASSERT_EQ(preview->GetPreviewCount(), 3u);

    VQISPreview::CISPreviewDataPtr found;
    ASSERT_TRUE(preview->FindPreview(VQISPreview::kPreviewJpeg, &found));
    EXPECT_EQ(Content(found), "one");
    ASSERT_TRUE(preview->FindPreview(VQISPreview::kPreviewText, &found));
    // No preview was stored with type 7, so the search ends without a result.
    EXPECT_FALSE(preview->FindPreview(7, &found));
    VQISPreview::CISPreviewDataPtr last;
    // Position 2 is the last of three. It reaches the second JPEG preview, which a search by type
    // does not return.
    ASSERT_EQ(preview->GetPreviewAt(2, last), S_OK);
    EXPECT_EQ(Content(last), "two");
    // The position equals the count, the first one outside the range.
    EXPECT_EQ(preview->GetPreviewAt(3, last), E_INVALIDARG);
    EXPECT_FALSE(preview->IsModified());

    // A change of the item's data loads the previews again and tells the observers.
    ASSERT_EQ(PreviewModule()->SetPreviews(a->GetID(), {MakePreview(VQISPreview::kPreviewText, "\xEF\xBB\xBFx")},
                                           true),
              S_OK);
    // The store was changed behind the model's back, so it still holds three previews until this
    // message names its item.
    CVQMVCMsgISChangedImpl changed(SISChangeRecords{{KeyOf(a), 0, 1}});
    preview->Notify(0, &changed);
    // The first 5005 came from the selection and the second from the reload.
    EXPECT_EQ(log.Count(5005), 2u);
    // The count falls from 3 to 1, so the loaded previews replace the old ones and are not added
    // to them.
    EXPECT_EQ(preview->GetPreviewCount(), 1u);
    EXPECT_FALSE(preview->FindPreview(VQISPreview::kPreviewJpeg, &found));
}

// Notes and preview models must give up an item that was deleted, even when the same message names
// other items as well.
TEST_F(ItemDetailModelsTest, DeletingTheCurrentItemLeavesBothModelsWithoutOne)
{
    OpenCatalog();
    const CVQISPtr a = AddItem(L"A");
    const CVQISPtr b = AddItem(L"B");
    Select(KeyOf(a));
    ASSERT_TRUE(notes->HasCurrentIS());
    ASSERT_TRUE(preview->HasCurrentIS());

    // Another item's deletion changes nothing.
    CVQMVCMsgISDeletedImpl other(SISKeyArray{KeyOf(b)});
    // The message goes to all registered models, as a real deletion would, and not just to the two
    // under test.
    for (const CVQAppModelPtr& model : GetAppModels())
        model->Notify(0, &other);
    EXPECT_TRUE(notes->HasCurrentIS());

    // The current item is the second key, so a model that looked at the first one alone would keep
    // a deleted item.
    CVQMVCMsgISDeletedImpl deleted(SISKeyArray{KeyOf(b), KeyOf(a)});
    for (const CVQAppModelPtr& model : GetAppModels())
        model->Notify(0, &deleted);
    EXPECT_FALSE(notes->HasCurrentIS());
    EXPECT_FALSE(preview->HasCurrentIS());
    EXPECT_TRUE(notes->GetCurrentISRef().IsNull());
}

} // namespace
