#pragma once
// A byte count as a short size text: "532 bytes", "1.50 KB", "12.0 MB", "123 GB", with
// three significant digits (cut, not rounded) and units up to EB; never longer than
// 19 characters.

#include "core/formatters/CPropFormatterI.h"

#include <cstdint>
#include <string>

namespace MLHlpr {

class CPropFormatterFileSizeImpl : public CPropFormatterI {
public:
    static constexpr DWORD kType = 5004;
    DWORD GetFormatterType() const override { return kType; }
    void Format(std::uint64_t bytes, std::wstring& text) const;
};

} // namespace MLHlpr
