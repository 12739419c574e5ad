#pragma once
// The pool of item-kind drivers, keyed by name and version: the catalogue finds the
// drivers of stored items by name (and version), the scan spaces the driver of a file.

#include "model/coreobjects/CVQCoreObjectsVersionedPoolImpl.h"
#include "model/item/CVQISPDI.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class CVQCoreObjectsPoolISPDImpl : public CVQCoreObjectsVersionedPoolImpl<CVQISPDI> {
public:
    bool Register(const CVQISPDPtr& driver) override;
    // The first driver in registration order whose file test accepts the name and that
    // has no second test or passes it too: S_OK with it; E_FAIL when none does. The
    // drivers whose test goes by the extension are asked once per extension.
    HRESULT FindForFile(const std::wstring& fileName, CVQISPDPtr& driver) const;

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // At most this many extensions are remembered (a medium of made-up names cannot
    // grow the map without end); the others are asked every time.
    static constexpr std::size_t kMaxRemembered = 4096;

    // The index of the first driver going by the extension that accepts the name, or kNone.
    std::size_t FirstByExtension(const std::wstring& fileName) const;
    bool Passes(const CVQISPDPtr& driver, const std::wstring& fileName) const;

    std::vector<bool> m_byExtension; // per driver, in registration order
    std::vector<std::size_t> m_others; // the drivers whose test is asked for every file
    mutable std::mutex m_lock;
    mutable std::unordered_map<std::wstring, std::size_t> m_remembered; // folded extension: index
};
