#pragma once
// What a memory file holds, as bytes in a string: for comparing what a writer produced.

#include "core/files/CVQFileMemImpl.h"

#include <string>

namespace qbtest {

inline std::string MemFileText(CVQFileMemImpl& f)
{
    LONGLONG size = 0;
    f.GetSize(size);
    const BYTE* p = f.GetData();
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(size)) : std::string();
}

} // namespace qbtest
