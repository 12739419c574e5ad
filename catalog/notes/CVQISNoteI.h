#pragma once
// One note on a catalogue item: free text kept in a row of the notes table and indexed for
// searches. The row id is 0 until the row exists.

#include "core/archive/CVQBufSerializable.h"

#include <cstdint>
#include <memory>
#include <string>

class CVQISNoteI : public CVQBufSerializable {
public:
    // The format code of a stored note.
    static constexpr LONG kRecordCode = 31;

    ~CVQISNoteI() override = default;
    virtual std::wstring GetText() const = 0;
    virtual void SetText(const std::wstring& text) = 0;
    virtual std::uint64_t GetRowID() const = 0;
    virtual std::uint64_t GetISID() const = 0;
    LONG GetRecordCode() const { return kRecordCode; }
};

using CVQISNotePtr = std::shared_ptr<CVQISNoteI>;
