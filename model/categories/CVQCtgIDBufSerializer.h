#pragma once
// An array of signed 64-bit ids in buffer form: format code 4, data length 8 x n, the ids
// little-endian in order: an item's categories ("SDACtg"). The items data source writes its
// child and driver lists in the same form through its own class (catalog/items); the two
// names differ so that a program linking both has one definition of each.

#include "core/archive/CVQBufSerializable.h"

#include <vector>

class CVQCtgIDBufSerializer : public CVQBufSerializable {
public:
    static constexpr LONG kFormatCode = 4;

    void Add(LONGLONG id) { m_ids.push_back(id); }
    const std::vector<LONGLONG>& GetIDs() const { return m_ids; }

    void GetBufInfo(SBufInfo& info) const override;
    void SaveToBuf(BYTE* data) const override;
    // False, the array emptied, for another format code; otherwise the whole ids of the
    // stated length (a remainder under 8 bytes stays unread) and true. The caller vouches
    // that the stated length of bytes is there (LoadBufSerializable checks it).
    bool LoadFromBuf(const SBufInfo* info, const BYTE* data) override;

private:
    std::vector<LONGLONG> m_ids;
};
