#pragma once
// The item-notes module as its callers use it (the notes view, the description-file scan
// service): any number of notes per item, each kept in the notes table and, once it has
// text, in the notes index for searches.

#include "catalog/module/CVQCatModuleI.h"
#include "catalog/notes/CVQISNoteI.h"

#include <vector>

class CVQCatModuleISNotesI : public CVQCatModuleI {
public:
    // A new empty note of the item, stored (its row id set); it is indexed at its first update.
    virtual bool AddISNote(std::uint64_t itemId, CVQISNotePtr& note) = 0;
    // Stores the note's text and re-indexes it; false (nothing changed) when its row is gone.
    virtual bool UpdateISNote(const CVQISNotePtr& note) = 0;
    virtual bool DeleteISNote(const CVQISNotePtr& note) = 0;
    // All notes of the item in the order the table gives them; the vector is left as it
    // was when the notes cannot be listed.
    virtual bool GetISNotes(std::uint64_t itemId, std::vector<CVQISNotePtr>& notes) = 0;
    virtual bool DeleteISNotes(std::uint64_t itemId) = 0;
    virtual bool HasISNotes(std::uint64_t itemId) = 0;
    // The ids of the items that have notes, ascending, each once (one pass over the notes
    // table); false when the notes cannot be listed.
    virtual bool GetNotedISIDs(std::vector<std::uint64_t>& itemIds) = 0;
};

using CVQCatModuleISNotesPtr = std::shared_ptr<CVQCatModuleISNotesI>;
