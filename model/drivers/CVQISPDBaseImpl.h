#pragma once
// The common part of every item-kind driver: name, four-letter code and version, and the
// descriptions of the attributes the driver owns, built from a static table of
// {attribute key, flags} entries (type and texts from the attribute registry, fixed size
// from the type, index = position in the table). A driver without attributes keeps no
// group (CreateAttrGroup answers S_FALSE); a driver that owns attributes overrides it and
// hands out a block group with one empty slot per attribute (CreateBlockGroup).
//
// The base answers for the slots most drivers share: no nested elements, no container
// storage, no file accepted, the content level, and the type text of the item's file
// extension as the desktop names it (else the language string 5003).
//
// Other names of the same operations: GetProviderCode = GetCode, GetAttrInfos =
// GetAttrInfoList, GetTypeName = GetTypeText, RegisterAttrDescriptors = SetAttrTable,
// CreateNullAttrGroupBlock = CreateBlockGroup; a descriptor table row (SAttrDescriptor)
// is an SProvAttrTableEntry.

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

// The code of a driver that has none (it is then stored by its name).
inline constexpr std::uint32_t kNoISPDCode = 0xFFFFFFFFu;

class CVQISPDBaseImpl : public CVQCoreObjectBaseImpl<CVQISPDI> {
public:
    CVQISPDBaseImpl(std::wstring name, std::uint32_t code, WORD version);

    const ProvAttrInfoMap& GetAttrInfoMap() const override { return m_map; }
    const ProvAttrInfoList& GetAttrInfoList() const override { return m_list; }
    // S_FALSE: the driver keeps no group of its own.
    HRESULT CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group) override;
    // False for a driver made with kNoISPDCode.
    bool GetCode(std::uint32_t* code) const override;

    // Empties nested, S_OK.
    HRESULT ScanChildrenInfo(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                             VQScan::NestedElementArray& nested) override;
    // E_UNEXPECTED.
    HRESULT OpenContainerStorage(const VQScan::SScanQueueElement& element, std::shared_ptr<VQAcc::CAccessorI>& accessor,
                                 std::shared_ptr<CVQStorageI>& storage) override;
    LONG GetLevel() const override { return kISPDLevelContent; }
    // The desktop's name of the type of the "SDARPart" extension; string 5003 when it has none.
    std::wstring GetTypeText(const std::shared_ptr<CVQISI>& item) override;
    bool AcceptsFile(const std::wstring& fileName) override;
    // False: a driver overriding AcceptsFile says how its test decides.
    bool IsFileTestByExtension() override { return false; }
    bool HasSecondFileTest() override { return false; }
    bool PassesSecondFileTest(const std::wstring& fileName) override;

    static constexpr UINT kGenericTypeTextId = 5003;

    // Whether the name's extension (with its dot) equals one of the null-terminated table's
    // extensions (written with their dots), ignoring case; false on any failure.
    static bool FileExtensionInList(const std::wstring& fileName, const wchar_t* const* extensions);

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
