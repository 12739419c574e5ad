#pragma once
// The piecewise reader of a long field value (a document's text read through a filter).
// An object in a VT_UNKNOWN field value answers IID_IFieldValueReader with one of these.

#include "platform/win/Guid.h"
#include "platform/win/WinTypes.h"

#include <cstdint>

namespace RKIdx {

inline constexpr GUID IID_IFieldValueReader =
    qbwin::MakeGuid(0x10033598, 0xA44A, 0x4462, {0x95, 0x51, 0x52, 0x5A, 0x04, 0x72, 0x4A, 0x0B});

class IFieldValueReader {
public:
    virtual ~IFieldValueReader() = default;
    // Up to maxCount characters into buffer; STRSAFE_E_END_OF_FILE when nothing is left.
    virtual HRESULT Read(wchar_t* buffer, std::uint64_t maxCount, std::uint64_t& countRead) = 0;
};

} // namespace RKIdx
