#pragma once
// An audio length in seconds as "MM:SS", with the whole hours in front ("H:MM:SS")
// from one hour on; hours are not wrapped at a day (90061 s is "25:01:01").

#include "core/formatters/CPropFormatterI.h"

#include <string>

namespace MLHlpr {

class CPropFormatterMP3LenImpl : public CPropFormatterI {
public:
    static constexpr DWORD kType = 5002;
    DWORD GetFormatterType() const override { return kType; }
    void Format(DWORD seconds, std::wstring& text) const;
};

} // namespace MLHlpr
