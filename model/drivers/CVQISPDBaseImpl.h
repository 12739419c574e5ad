#pragma once
// The common part of every item-kind driver: name, four-letter code and version, and the
// descriptions of the attributes the driver owns, built from a static table of
// {attribute key, flags} entries (type and texts from the attribute registry, fixed size
// from the type, index = position in the table). A driver without attributes keeps no
// group (CreateAttrGroup answers S_FALSE); a driver that owns attributes overrides it and
// hands out a block group with one empty slot per attribute (CreateBlockGroup).
//
// Other names of the same operations: GetProviderCode = GetCode, GetAttrInfos =
// GetAttrInfoList, GetTypeName = GetTypeText.

#include "model/coreobjects/CVQCoreObjectBaseImpl.h"
#include "model/groups/AttrGroupHelpers.h"
#include "model/item/CVQISPDI.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The 32-bit code whose bytes in memory are the four letters in order ("VDIR").
constexpr std::uint32_t MakeISPDCode(const char (&letters)[5])
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(letters[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(letters[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(letters[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(letters[3])) << 24;
}

class CVQISPDBaseImpl : public CVQCoreObjectBaseImpl<CVQISPDI> {
public:
    CVQISPDBaseImpl(std::wstring name, std::uint32_t code, WORD version);

    const ProvAttrInfoMap& GetAttrInfoMap() const override { return m_map; }
    const ProvAttrInfoList& GetAttrInfoList() const override { return m_list; }
    // S_FALSE: the driver keeps no group of its own.
    HRESULT CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group) override;
    bool GetCode(std::uint32_t* code) const override;

protected:
    // Fills the attribute descriptions from the table; every key must be registered
    // (CVQError "Internal error occured." otherwise). Called once, by the constructor of
    // the driver that owns the attributes.
    void SetAttrTable(const SProvAttrTableEntry* table, std::size_t count);
    // A block group with one empty slot per attribute of the table, this driver its provider.
    std::shared_ptr<CVQAttrGroupI> CreateBlockGroup();

private:
    std::uint32_t m_code;
    ProvAttrInfoMap m_map;
    ProvAttrInfoList m_list;
};
