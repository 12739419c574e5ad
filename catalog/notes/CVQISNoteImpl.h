#pragma once
// A note and its stored form (little-endian): code 31, payload length, then the payload:
// version word 0x0100, a reserved 32-bit word written as 0, the text in UTF-16LE and one
// zero unit. The payload length counts UTF-16 units, so a character outside the basic
// plane takes four bytes.

#include "catalog/notes/CVQISNoteI.h"

class CVQISNoteImpl : public CVQISNoteI {
public:
    CVQISNoteImpl(std::uint64_t rowId, std::uint64_t itemId, std::wstring text = {});

    std::wstring GetText() const override { return m_text; }
    void SetText(const std::wstring& text) override { m_text = text; }
    std::uint64_t GetRowID() const override { return m_rowId; }
    std::uint64_t GetISID() const override { return m_itemId; }
    void SetRowID(std::uint64_t rowId) { m_rowId = rowId; }

    void GetBufInfo(SBufInfo& info) const override;
    void SaveToBuf(BYTE* data) const override;
    // A stored length of 0 loads as an empty text; a payload too short for its header, or
    // another record's code, fails and leaves the text as it was.
    bool LoadFromBuf(const SBufInfo* info, const BYTE* data) override;

private:
    std::uint64_t m_rowId;
    std::uint64_t m_itemId;
    std::wstring m_text;
};
