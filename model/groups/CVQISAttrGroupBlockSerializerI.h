#pragma once
// Writes and reads the block of one attribute group. A serializer is lent by the pool
// for one save or one load and is used by one thread at a time.

#include "model/groups/SAttrDataEntry.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <vector>

class CVQAttrInfoProviderI;

class CVQISAttrGroupBlockSerializerI {
public:
    virtual ~CVQISAttrGroupBlockSerializerI() = default;
    virtual WORD GetVersion() const = 0;
    virtual void Prepare(const std::vector<SAttrDataEntry>& entries, const CVQAttrInfoProviderI& provider) = 0;
    virtual std::uint32_t GetBlockSize() const = 0;
    // dest holds at least GetBlockSize() bytes; valueData holds the entries' bytes.
    virtual void Write(std::uint8_t* dest, const std::uint8_t* valueData) = 0;
    // False for a block that is damaged or names a provider that is not known.
    virtual bool Read(const std::uint8_t* block, std::uint32_t length, std::vector<SAttrDataEntry>& entries,
                      CVQAttrInfoProviderI*& provider, std::vector<std::uint8_t>& valueData) = 0;
};
