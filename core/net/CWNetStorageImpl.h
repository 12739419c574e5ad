#pragma once
// The network neighbourhood as a read-only storage: a resource (a workgroup, a server, a
// share) is a storage whose elements are the resources below it. Files are not offered.
// The network is asked once per storage object: later listings come from its cache.

#include "core/net/CNetworkResourcesI.h"
#include "core/storage/CVQStorageI.h"

#include <memory>
#include <vector>

namespace VQNet {

inline constexpr GUID IID_CWNetStorageImpl =
    qbwin::MakeGuid(0x135645E5, 0x776E, 0x4D2D, {0x9E, 0xF5, 0xEF, 0x29, 0xA2, 0x9C, 0x68, 0x94});

class CWNetStorageImpl : public CVQStorageI, public std::enable_shared_from_this<CWNetStorageImpl> {
public:
    CWNetStorageImpl(std::shared_ptr<CNetworkResourceInformation> resource, CNetworkResourcesPtr provider);

    // IID_CVQStorageI and IID_CWNetStorageImpl give the storage; nothing else.
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    HRESULT CreateFile(const std::wstring&, DWORD, DWORD, std::shared_ptr<CVQFileI>&) override { return E_FAIL; }
    // Only disposition 4 (else E_INVALIDARG): the first listed child of that exact name;
    // E_FAIL when none (also before the children were listed).
    HRESULT CreateStorage(const std::wstring& name, DWORD disposition, std::shared_ptr<CVQStorageI>& storage) override;
    // Every child as a storage element (size and times 0), in enumeration order.
    void GetElementsInfo(DWORD flags, SElementInfoExList& list) override;
    bool GetElementInfo(const std::wstring&, DWORD, SElementInfoEx*) override { return false; }
    bool SetElementInfo(const std::wstring&, DWORD, const SElementInfoEx*) override { return false; }
    HRESULT DeleteElement(const std::wstring&) override { return E_FAIL; }
    HRESULT RenameElement(const std::wstring&, const std::wstring&) override { return E_FAIL; }
    std::wstring GetSeparator() override { return std::wstring(); }
    bool ConvertSeparators(const std::wstring&, const std::wstring&, std::wstring&) override { return false; }

    // The resource's record (comment, provider) for the network driver.
    const CNetworkResourceInformation& GetResource() const { return *m_resource; }

private:
    std::shared_ptr<CNetworkResourceInformation> m_resource;
    CNetworkResourcesPtr m_provider;
    std::vector<std::shared_ptr<CNetworkResourceInformation>> m_children;
    bool m_listed = false;
};

// Opens the resource at a UNC path (a trailing backslash is ignored) as a storage. The
// provider's error when there is no such resource.
HRESULT GetNetResourceInfo(const std::wstring& uncPath, const CNetworkResourcesPtr& provider,
                           std::shared_ptr<CVQStorageI>& storage);

} // namespace VQNet
