#pragma once
// The reading side of a profile stream over a file, from the current position to its end.
// Every read that asks for more bytes than are left is refused before anything is read
// or allocated; counts and string lengths are checked against what is left.
// Failures throw CVQBadArchiveError. The file is read ahead in blocks (a profile is a few
// hundred small fields): its position afterwards is past what was read ahead.

#include "core/archive/CVQCADataReadI.h"
#include "core/archive/CVQPropSetI.h"
#include "core/files/CVQFileI.h"

#include <array>
#include <memory>
#include <string>

namespace VQScan {

class CProfileStreamInput : public CVQCADataReadI {
public:
    explicit CProfileStreamInput(std::shared_ptr<CVQFileI> file);

    bool Read(void* buffer, DWORD count, DWORD* read) override;

    // A string whose stated length passes the bytes left is refused.
    std::wstring ReadString();
    // A count above max, or one whose items (each at least minItemBytes long) cannot fit
    // in the bytes left.
    DWORD ReadCount(DWORD max, DWORD minItemBytes);
    // A property set, its count checked as above (an id, a tag and a one-byte value at
    // least) and against the properties the stream may still hold.
    void ReadOptions(CVQPropSetI& set);

    ULONGLONG Left() const { return m_left; }

private:
    // Reads the next 32-bit value without taking it: the next Read hands it out again.
    LONG Peek32();
    // Up to count bytes of the file through the read-ahead block.
    bool ReadFile(BYTE* out, DWORD count, DWORD& got);

    std::shared_ptr<CVQFileI> m_file;
    ULONGLONG m_left = 0;
    std::array<BYTE, 4> m_peeked{};
    DWORD m_peekedCount = 0;
    DWORD m_propertiesLeft;
    static constexpr DWORD kBlock = 4096;
    std::array<BYTE, kBlock> m_block{};
    DWORD m_blockAt = 0;
    DWORD m_blockEnd = 0;
    // What the file holds past the read-ahead block.
    ULONGLONG m_fileLeft = 0;
};

} // namespace VQScan
