#pragma once
// A list of 64-bit ids in buffer form (code 4, length 8 x n, the ids as signed little-endian
// values): an item's child list and its driver list in the item table. It either owns its
// ids or refers to a list the caller keeps (an item's children), so that a list is written
// without copying; a load always leaves it with ids of its own.

#include "core/archive/CVQBufSerializable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CVQIDBufSerializer : public CVQBufSerializable {
public:
    static constexpr LONG kCode = 4;

    CVQIDBufSerializer() = default;
    // Refers to ids, which must outlive the serializer (or the next load).
    explicit CVQIDBufSerializer(const std::vector<std::uint64_t>& ids) : m_external(&ids) {}

    void GetBufInfo(SBufInfo& info) const override;
    void SaveToBuf(BYTE* data) const override;
    // Refuses another code or a length that is not a multiple of 8 (the list is then left as
    // it was); otherwise replaces the list with the stored ids.
    bool LoadFromBuf(const SBufInfo* info, const BYTE* data) override;

    void Append(std::uint64_t id);
    const std::vector<std::uint64_t>& GetIDs() const { return m_external ? *m_external : m_ids; }
    std::vector<std::uint64_t> TakeIDs();

    // The whole buffer form (header and ids) into out.
    void SaveTo(std::vector<BYTE>& out) const;
    // The buffer form of size bytes: false for a buffer shorter than its header, another
    // code, a length that is not a multiple of 8 or that runs past the buffer.
    bool LoadFrom(const BYTE* buffer, std::size_t size);
    // A list as a catalogue column holds it: no bytes (NULL or empty) is a list without ids,
    // anything else as LoadFrom.
    bool LoadStored(const BYTE* buffer, std::size_t size);

private:
    std::vector<std::uint64_t> m_ids;
    const std::vector<std::uint64_t>* m_external = nullptr;
};
