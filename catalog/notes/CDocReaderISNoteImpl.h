#pragma once
// A note as a document of the notes index: its row id ("ID_ISNOTE", the key by which the
// document is deleted), the item id ("IS_ID", what a search answers) and the text.

#include "catalog/notes/CVQISNoteI.h"
#include "fulltext/engine/CDocReaderI.h"

#include <array>

inline constexpr const wchar_t* kFieldNoteID = L"ID_ISNOTE";
inline constexpr const wchar_t* kFieldNoteBody = L"IS_NOTE_BODY";

class CDocReaderISNoteImpl : public RKIdx::CDocReaderI {
public:
    explicit CDocReaderISNoteImpl(CVQISNotePtr note);

    std::size_t GetFieldCount() override { return m_fields.size(); }
    const RKIdx::SDocFieldInfo* GetFieldInfo(std::size_t index) override;
    HRESULT GetFieldValue(std::size_t index, VARIANT& value) override;

private:
    CVQISNotePtr m_note;
    std::array<RKIdx::SDocFieldInfo, 3> m_fields;
};
