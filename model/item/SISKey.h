#pragma once
// The small value key by which views, messages, navigation histories and selections name
// a catalogue item: it stays valid while the item is unloaded and is cheap to copy and
// queue. The extra word is 0 wherever it is set, but it still takes part in equality and
// hashing.

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <vector>

struct SISKey {
    LONGLONG id = 0; // 0: no item
    DWORD extra = 0;

    SISKey() = default;
    SISKey(LONGLONG id, DWORD extra) : id(id), extra(extra) {}

    void Clear()
    {
        id = 0;
        extra = 0;
    }
    int Reset()
    {
        Clear();
        return 0;
    }
    LONGLONG GetID() const { return id; }
    void SetID(LONGLONG value) { id = value; }
    void SetExtra(DWORD value) { extra = value; }
    bool IsNull() const { return id == 0 && extra == 0; }
    bool IsEqual(const SISKey& other) const { return id == other.id && extra == other.extra; }
    bool IsNotEqual(const SISKey& other) const { return !IsEqual(other); }
    bool operator==(const SISKey& other) const { return IsEqual(other); }

    // CRC-32 of the extra word then the id, both little-endian (12 bytes).
    DWORD Hash() const;
};

// For hash maps keyed by item key.
struct SISKeyHash {
    std::size_t operator()(const SISKey& key) const { return key.Hash(); }
};

using SISKeyArray = std::vector<SISKey>;

// Leaves the key as the array's only element.
void MakeSISKeyArray(const SISKey& key, SISKeyArray& keys);
