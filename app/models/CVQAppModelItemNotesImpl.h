#pragma once
// The notes of the focused item for the notes view: loads them through the open catalogue's
// notes module when the selection changes, adds, saves and deletes notes, and announces each
// of its own changes through the item-view-changed event (value 0, change kind 1), which
// reaches every model and view as 5004. Without an open catalogue (or notes module) it holds
// nothing and does nothing. GUI thread only.

#include "app/models/CVQAppModelItemDetailBase.h"
#include "catalog/notes/CVQCatModuleISNotesI.h"

#include <vector>

// {71E7F944-6DA5-41A2-BFC0-9464AEA9CA1D}
inline constexpr GUID GUID_AppModelItemNotes =
    qbwin::MakeGuid(0x71E7F944, 0x6DA5, 0x41A2, {0xBF, 0xC0, 0x94, 0x64, 0xAE, 0xA9, 0xCA, 0x1D});

class CVQAppModelItemNotesImpl : public CVQAppModelItemDetailBase {
public:
    // The change kind of a notes change in the item-view-changed event and in 5004.
    static constexpr LONG kNotesChanged = kDetailsChanged;

    CVQAppModelItemNotesImpl() = default;

    GUID GetTypeGUID() const override { return GUID_AppModelItemNotes; }
    // The modified flag, while a notes module is held.
    bool IsModified() override;
    void ClearModified() override { m_modified = false; }
    void OnBeforeSave() override { m_modified = false; }

    // 0, and false for every index, without a notes module.
    std::size_t GetNoteCount() const;
    bool GetNoteAt(std::size_t index, CVQISNotePtr& note) const;
    bool GetNotesModule(CVQCatModuleISNotesPtr& module) const;
    // Set by the notes view while a note is being edited. Its observers hear of it once
    // (without a message), so that the main window's modified mark shows at the first edit.
    void SetModified()
    {
        if (m_modified)
            return;
        m_modified = true;
        Notify(0, nullptr);
    }

    // Each answers whether the module did it; a failure leaves the notes as they were.
    // A new note of the current item, appended and handed out.
    bool AddNote(CVQISNotePtr& note);
    // Stores the note; the current item's notes are reloaded when it is one of them.
    bool SaveNote(const CVQISNotePtr& note);
    // Deletes the note and its entry in the list.
    bool DeleteNote(const CVQISNotePtr& note);

    // Fires the item-view-changed event for the item of the key (nothing when it cannot be
    // read).
    static void AnnounceNotesChanged(const SISKey& key);

    // A newly opened catalogue starts unmodified.
    bool OnCatalogOpened(const VQAppCore::CEvtCatOpenCatalog& event, CVQCmdCallbackI* callback) override;

protected:
    std::shared_ptr<void> GetTypedSelf() override { return SelfAs<CVQAppModelItemNotesImpl>(); }
    bool HasModule() const override { return m_module != nullptr; }
    void TakeModule(const CVQCatalog& catalog) override;
    void DropModule() override { m_module.reset(); }
    // The internal error when the module cannot list them.
    void LoadDetails() override;
    void OnSelectionStarts() override { m_notes.clear(); }
    // Reloads the notes unless the model is making that change itself.
    void OnDetailsChanged() override;

private:
    // Runs one of the model's own changes with the busy flag set.
    template <typename Change>
    bool RunOwnChange(Change&& change);

    CVQCatModuleISNotesPtr m_module;
    std::vector<CVQISNotePtr> m_notes;
    bool m_modified = false;
    bool m_busy = false;
};
