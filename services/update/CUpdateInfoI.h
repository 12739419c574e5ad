#pragma once
// What the update server answered: a status and, for a newer version, its number, a link,
// a short text and note lines.

#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

namespace RKSoftUpdate {

// Statuses: 0 a reply that is not understood, 1 and 2 no newer version (as the server tells
// them apart), 3 a newer version exists.
inline constexpr DWORD kUpdateStatusNewer = 3;

class CUpdateInfoI {
public:
    virtual ~CUpdateInfoI() = default;
    virtual DWORD GetStatus() const = 0;
    virtual const std::wstring& GetVersion() const = 0;
    virtual const std::wstring& GetSummary() const = 0;
    virtual const std::wstring& GetLink() const = 0;
    virtual std::size_t GetNoteCount() const = 0;
    // index below GetNoteCount().
    virtual const std::wstring& GetNote(std::size_t index) const = 0;
};

using CUpdateInfoPtr = std::shared_ptr<CUpdateInfoI>;

} // namespace RKSoftUpdate
