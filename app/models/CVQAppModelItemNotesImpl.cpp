/*
 * Holds the current item's notes as a list that mirrors the catalogue's notes module. AddNote,
 * SaveNote and DeleteNote run through RunOwnChange, which changes the module first, then the list,
 * and then announces the change. That announcement returns to this model through Notify, where
 * m_busy keeps it from loading the notes a second time.
 */
#include "app/models/CVQAppModelItemNotesImpl.h"

#include "app/models/VQAppModelHelpers.h"
#include "app/models/VQISLoadHelpers.h"
#include "catalog/module/CatalogGuids.h"
#include "model/item/CEvtISViewISChanged2.h"

#include <algorithm>

bool CVQAppModelItemNotesImpl::IsModified() { return m_module && m_modified; }

void CVQAppModelItemNotesImpl::TakeModule(const CVQCatalog& catalog)
{
    m_module = GetCatalogModuleInterface<CVQCatModuleISNotesI>(catalog, GUID_CM_ISNotes, IID_CVQCatModuleISNotesI);
}

// Needs a held module. The notes are read into a local list first, so a failing read leaves
// m_notes as it was.
void CVQAppModelItemNotesImpl::LoadDetails()
{
    std::vector<CVQISNotePtr> notes;
    VQVerify(m_module->GetISNotes(static_cast<std::uint64_t>(m_current.id), notes));
    m_notes = std::move(notes);
}

// Sends no message of its own: the base class passes the triggering 5004 on to the observers
// afterwards.
void CVQAppModelItemNotesImpl::OnDetailsChanged()
{
    // The model's own changes have loaded the notes already.
    if (!m_busy)
        LoadDetails();
}

// Dropping the module does not empty m_notes, so the module is tested here to report 0 after the
// catalogue closes.
std::size_t CVQAppModelItemNotesImpl::GetNoteCount() const { return m_module ? m_notes.size() : 0; }

bool CVQAppModelItemNotesImpl::GetNoteAt(std::size_t index, CVQISNotePtr& note) const
{
    if (!m_module || index >= m_notes.size())
        return false;
    note = m_notes[index];
    return true;
}

bool CVQAppModelItemNotesImpl::GetNotesModule(CVQCatModuleISNotesPtr& module) const
{
    module = m_module;
    return module != nullptr;
}

template <typename Change>
bool CVQAppModelItemNotesImpl::RunOwnChange(Change&& change)
{
    // The announcement comes back as 5004 while the change runs: the notes are up to date
    // by then, so that message must not load them again.
    m_busy = true;
    const bool done = RunQuietly([&] {
        // Without a module the change is not run and the caller gets false.
        VQVerifyNotNull(m_module);
        change();
    });
    m_busy = false;
    return done;
}

bool CVQAppModelItemNotesImpl::AddNote(CVQISNotePtr& note)
{
    return RunOwnChange([&] {
        CVQISNotePtr added;
        VQVerify(m_module->AddISNote(static_cast<std::uint64_t>(m_current.id), added));
        m_notes.push_back(added);
        note = added;
        AnnounceNotesChanged(m_current);
    });
}

bool CVQAppModelItemNotesImpl::SaveNote(const CVQISNotePtr& note)
{
    return RunOwnChange([&] {
        VQVerify(m_module->UpdateISNote(note));
        // The note may belong to an item that is no longer current: with item 8 current, saving a
        // note of item 7 leaves the list alone.
        if (note->GetISID() == static_cast<std::uint64_t>(m_current.id))
            LoadDetails();
        m_modified = false;
        if (m_current.id != 0)
            AnnounceNotesChanged(m_current);
    });
}

bool CVQAppModelItemNotesImpl::DeleteNote(const CVQISNotePtr& note)
{
    return RunOwnChange([&] {
        VQVerify(m_module->DeleteISNote(note));
        // Matched by row id rather than by pointer, because a reload may have put another object
        // for the same row into the list.
        const auto found = std::find_if(m_notes.begin(), m_notes.end(), [&](const CVQISNotePtr& entry) {
            return entry && entry->GetRowID() == note->GetRowID();
        });
        // The note need not be in the list, and erasing end() would be undefined.
        if (found != m_notes.end())
            m_notes.erase(found);
        m_modified = false;
        AnnounceNotesChanged(m_current);
    });
}

void CVQAppModelItemNotesImpl::AnnounceNotesChanged(const SISKey& key)
{
    CVQISPtr item;
    if (FAILED(LoadISByRef(key, item)))
        return;
    VQAppCore::CEvtISViewISChanged2 event(item, 0);
    // This is the bit that the base class's Notify looks for in the resulting 5004 record.
    event.SetChangeKind(kNotesChanged);
    CVQEvent<VQAppCore::CEvtISViewISChanged2>::Fire(event);
}

bool CVQAppModelItemNotesImpl::OnCatalogOpened(const VQAppCore::CEvtCatOpenCatalog& event, CVQCmdCallbackI* callback)
{
    m_modified = false;
    return CVQAppModelItemDetailBase::OnCatalogOpened(event, callback);
}
