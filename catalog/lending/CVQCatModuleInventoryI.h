#pragma once
// What the inventory view asks of a catalogue's inventory module: the lending entries of
// the catalogue's discs. No module factory of this program makes such a module; a catalogue
// that has one answers the interface id below through the module's QueryInterface.

#include "catalog/module/CVQCatModuleI.h"
#include "platform/win/Guid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The module and its interface.
inline constexpr GUID GUID_CM_Inventory =
    qbwin::MakeGuid(0x6DA1A20D, 0x7A5A, 0x4B82, {0x90, 0x71, 0xF4, 0xC3, 0x5F, 0x81, 0x60, 0x82});
inline constexpr GUID IID_CVQCatModuleInventoryI =
    qbwin::MakeGuid(0xE96D79B9, 0x8EBC, 0x4906, {0xA6, 0xE3, 0x64, 0x4E, 0xFC, 0x5F, 0x11, 0xF4});

// A disc's lending state.
struct SLendingRecord {
    static constexpr std::int32_t kStatusInPlace = 0;
    static constexpr std::int32_t kStatusIssued = 1;
    static constexpr std::int32_t kStatusLost = 2;

    std::int32_t status = kStatusInPlace;
};

// One entry of the inventory: a disc as the module keeps it.
class CVQInventoryEntryI {
public:
    virtual ~CVQInventoryEntryI() = default;
    virtual const std::wstring& GetDisplayName() const = 0;
};

using CVQInventoryEntryPtr = std::shared_ptr<CVQInventoryEntryI>;

class CVQCatModuleInventoryI : public CVQCatModuleI {
public:
    // The entries of the given disc items, in the order in which they are shown.
    virtual HRESULT GetEntries(const std::vector<ULONGLONG>& discIds, std::vector<CVQInventoryEntryPtr>& entries) = 0;
};
