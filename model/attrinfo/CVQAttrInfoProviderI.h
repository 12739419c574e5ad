#pragma once
// An attribute-information provider: the owner of a fixed, ordered set of attributes
// (the scan-data provider and the item-kind drivers). Its attribute groups store the
// values in the provider's order, and a stored block names the provider by its code
// (or by its name when it has none), so the order and the types must never change.

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CVQAttrGroupI;

// One attribute of a provider, in the provider's own order.
struct SProvAttrInfo {
    std::uint32_t type = 0;      // registered type code
    std::uint32_t fixedSize = 0; // raw size of fixed-size types; 0 for String, BLOB and unknown codes
    std::wstring name;
    std::wstring caption;
    std::wstring description;
    std::uint32_t flags = 0;     // the provider's own flags; groups only hand them on
    std::uint32_t index = 0;     // position in the provider's list, 0 first
};

using ProvAttrInfoMap = std::unordered_map<std::wstring, SProvAttrInfo>;
using ProvAttrInfoList = std::vector<SProvAttrInfo>;

class CVQAttrInfoProviderI {
public:
    virtual ~CVQAttrInfoProviderI() = default;
    virtual const ProvAttrInfoMap& GetAttrInfoMap() const = 0;
    virtual const ProvAttrInfoList& GetAttrInfoList() const = 0;
    // S_OK with a new empty group; S_FALSE when the provider keeps no group; E_FAIL where
    // the provider does not make groups this way.
    virtual HRESULT CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group) = 0;
    // The provider's name, owned by the provider and valid while it lives; never null
    // (empty for a provider without one). A driver is a core object too, and its
    // core-object name is this same name: both interfaces declare GetName (and
    // GetVersion) with one signature, so a driver's single override answers for both.
    virtual const wchar_t* GetName() const = 0;
    // False when the provider has no code; code may be null to ask only whether it has one.
    virtual bool GetCode(std::uint32_t* code) const = 0;
    virtual WORD GetVersion() const = 0;
};
