#pragma once
// What a profile picker shows of one profile, and where the profile is kept.

#include "platform/win/Guid.h"
#include "scan/profiles/CProfile.h"

#include <memory>
#include <string>

namespace VQScan {

struct SProfileInfo {
    std::wstring name;
    std::wstring description;
    DWORD version = 0; // the stream's format version, as its reader set it
    GUID guid{};
    std::wstring streamName; // the element in the storage; empty until first written
    std::shared_ptr<CProfile> profile; // empty until loaded
};

} // namespace VQScan
