/*
 * Supplies attribute providers whose content a test chooses, with ready declaration lists and
 * codes for two of them and helpers that make attribute values. A provider fills its list and its
 * name map once, from the declarations, and then announces itself by an event; its destructor
 * fires the matching one. The groups it creates are built from the provider itself.
 */
#pragma once
// Providers for the attribute-group tests: a described list of attributes with given
// types, entered in the process-wide providers map for the life of the object.

#include "model/groups/CVQAttrGroupBlockImpl.h"
#include "model/attrinfo/CVQAttrInfoProviderI.h"
#include "model/attrinfo/CVQAttrInfoProvidersMap.h"
#include "model/attributes/ISAttributes.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace attrtest {

struct SAttrDecl {
    std::wstring name;
    std::uint32_t type;
    std::uint32_t flags = 0;
};

// The events carry the object's address, so it must stay in place from construction to
// destruction. With announce false neither event is fired.
class CTestProvider : public CVQAttrInfoProviderI {
public:
    CTestProvider(std::wstring name, std::optional<std::uint32_t> code, const std::vector<SAttrDecl>& attrs,
                  WORD version = 0x0100, bool announce = true)
        : m_name(std::move(name)), m_code(code), m_version(version), m_announced(announce)
    {
        for (const SAttrDecl& d : attrs) {
            SProvAttrInfo info;
            info.type = d.type;
            info.fixedSize = GetISAttrTypeSize(d.type);
            info.name = d.name;
            info.caption = L"Caption of " + d.name;
            info.description = L"About " + d.name;
            info.flags = d.flags;
            // The index is the position in the declarations, 0 for the first and 1 for the next,
            // so the order a test gives is the order of the list.
            info.index = static_cast<std::uint32_t>(m_list.size());
            m_list.push_back(info);
            // For two equal names emplace keeps the first, while the list holds both.
            m_map.emplace(d.name, info);
        }
        // Announced as the program's providers do; the map must exist first, as it does
        // after the start-up registration.
        if (m_announced) {
            GetAttrInfoProvidersMap();
            CVQEvent<CAttrInfoProviderCreatedEvt>::Fire(CAttrInfoProviderCreatedEvt{this});
        }
    }
    ~CTestProvider() override
    {
        // Fired in the destructor's body, while the members still exist, so a listener can still
        // read the name or the code.
        if (m_announced)
            CVQEvent<CAttrInfoProviderDestroyedEvt>::Fire(CAttrInfoProviderDestroyedEvt{this});
    }

    const ProvAttrInfoMap& GetAttrInfoMap() const override { return m_map; }
    const ProvAttrInfoList& GetAttrInfoList() const override { return m_list; }
    HRESULT CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group) override
    {
        group = CVQAttrGroupBlockImpl::CreateEmpty(*this);
        return S_OK;
    }
    const wchar_t* GetName() const override { return m_name.c_str(); }
    bool GetCode(std::uint32_t* code) const override
    {
        // A provider made without a code answers false and leaves the output alone. A null pointer
        // is accepted and just asks whether there is a code.
        if (!m_code)
            return false;
        if (code)
            *code = *m_code;
        return true;
    }
    WORD GetVersion() const override { return m_version; }

private:
    std::wstring m_name;
    std::optional<std::uint32_t> m_code;
    WORD m_version;
    bool m_announced;
    ProvAttrInfoMap m_map;
    ProvAttrInfoList m_list;
};

// The file-system file provider's attributes, in block order.
inline std::vector<SAttrDecl> FileAttrs()
{
    return {{L"FileSize", ISATTR_UINT64}, {L"CrtDate", ISATTR_DATE}, {L"ModDate", ISATTR_DATE},
            {L"RdOnly", ISATTR_BOOLEAN}, {L"AHidden", ISATTR_BOOLEAN}};
}

// The scan-data provider's attributes, in block order, with its flags.
inline std::vector<SAttrDecl> ScanDataAttrs()
{
    // Position decides the index a provider assigns: SDAAls gets 0, SDACtg 2 and SDACRC 7.
    return {{L"SDAAls", ISATTR_STRING, 4},  {L"SDADesc", ISATTR_STRING, 2},   {L"SDACtg", ISATTR_BLOB, 9},
            {L"SDAIcon", ISATTR_WORD, 1},   {L"SDARPart", ISATTR_STRING, 0},  {L"SDAInfOr", ISATTR_BLOB, 1},
            {L"SDAScanDate", ISATTR_DATE, 0}, {L"SDACRC", ISATTR_DWORD, 1}};
}

// The letters run from the lowest byte up: 0x46 is F, 0x47 G, 0x45 E and 0x4E N.
inline constexpr std::uint32_t kFileCode = 0x4E454746;     // "FGEN"
inline constexpr std::uint32_t kScanDataCode = 0x41534441; // "ADSA"

// The caller names T and V follows from the argument; T needs a constructor taking the name and a
// SetValue that accepts V.
template <typename T, typename V>
CVQISAttributePtr MakeAttr(const std::wstring& name, V value)
{
    auto a = std::make_shared<T>(name);
    a->SetValue(value);
    return a;
}

// A blob is set from a pointer and a 32-bit length, a shape MakeAttr does not cover.
inline CVQISAttributePtr MakeBlob(const std::wstring& name, const std::vector<std::uint8_t>& bytes)
{
    auto a = std::make_shared<CVQISAttrBLOB>(name);
    a->SetData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return a;
}

} // namespace attrtest
