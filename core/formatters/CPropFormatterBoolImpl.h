#pragma once
// A boolean as "Yes" or "No".

#include "core/formatters/CPropFormatterI.h"

#include <string>

namespace MLHlpr {

class CPropFormatterBoolImpl : public CPropFormatterI {
public:
    static constexpr DWORD kType = 5001;
    DWORD GetFormatterType() const override { return kType; }
    std::wstring Format(bool value) const;
};

} // namespace MLHlpr
