#pragma once
// The notes table "tblCM_ISNotes_Data" of the catalogue database: one row per note (the
// rowid is the note's id, ID_IS its item, BIN_Note its stored form). Every value travels
// as a bound parameter. Used by one thread at a time (the catalogue's).

#include "catalog/notes/CISNotesDSI.h"
#include "catalog/workspace/CDSTypeRKDBI.h"

namespace RKDB {
class CRecFinder;
class CCommandI;
} // namespace RKDB

class CISNotesDSRKDBImpl : public CISNotesDSI, public CListenRKDBDSEventsI {
public:
    // Listens to the adapter until destroyed.
    explicit CISNotesDSRKDBImpl(std::shared_ptr<CDSTypeRKDBI> adapter);
    ~CISNotesDSRKDBImpl() override;
    CISNotesDSRKDBImpl(const CISNotesDSRKDBImpl&) = delete;
    CISNotesDSRKDBImpl& operator=(const CISNotesDSRKDBImpl&) = delete;

    bool AddNote(std::uint64_t itemId, const BYTE* data, std::size_t size, std::uint64_t& rowId) override;
    bool UpdateNote(std::uint64_t rowId, std::uint64_t itemId, const BYTE* data, std::size_t size) override;
    bool GetNoteIDs(std::uint64_t itemId, std::vector<std::uint64_t>& rowIds) override;
    bool HasNotes(std::uint64_t itemId) override;
    bool ReadNote(std::uint64_t rowId, std::vector<BYTE>& data) override;
    bool DeleteNote(std::uint64_t rowId) override;
    bool ListNotes(std::vector<std::uint64_t>& rowIds, std::vector<std::uint64_t>& itemIds) override;
    bool GetNoteCount(std::uint64_t& count) override;

    // The table is created when missing.
    void OnAttach(const std::shared_ptr<RKDB::CConnectionI>& connection) override;
    void OnDetach() override;

private:
    void CheckAttached() const;
    // The statement of the text, prepared on first use and kept until the detach.
    RKDB::CCommandI& Prepared(std::shared_ptr<RKDB::CCommandI>& command, const std::wstring& text);

    std::shared_ptr<CDSTypeRKDBI> m_adapter;
    std::shared_ptr<RKDB::CConnectionI> m_connection;
    std::shared_ptr<RKDB::CRecFinder> m_finder;
    std::shared_ptr<RKDB::CCommandI> m_noteIds;
    std::shared_ptr<RKDB::CCommandI> m_hasNotes;
};
