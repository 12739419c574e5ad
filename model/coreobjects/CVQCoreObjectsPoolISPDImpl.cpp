/*
 * Finds the driver for a file name while asking as few drivers as it can. Register splits drivers
 * into those judged by extension alone and the rest; FindForFile gets the first match of the
 * former, usually remembered, then asks only the others registered before it. Indices here and in
 * the base pool must agree, so both grow together in Register.
 */
#include "model/coreobjects/CVQCoreObjectsPoolISPDImpl.h"

#include "core/text/VQStrHelpers.h"

namespace {

// The extension as the drivers' tests compare it: from the last dot, folded; empty for a
// name without a dot (which no extension list holds).
std::wstring ExtensionKey(const std::wstring& fileName)
{
    const std::size_t dot = fileName.rfind(L'.');
    if (dot == std::wstring::npos)
        return std::wstring();
    std::wstring key = fileName.substr(dot);
    for (wchar_t& c : key)
        c = FoldCase(c);
    return key;
}

} // namespace

bool CVQCoreObjectsPoolISPDImpl::Register(const CVQISPDPtr& driver)
{
    if (!CVQCoreObjectsVersionedPoolImpl<CVQISPDI>::Register(driver))
        return false;
    const bool byExtension = driver->IsFileTestByExtension() && !driver->HasSecondFileTest();
    // Pushed before m_byExtension grows, so its size is still the new driver's own index.
    if (!byExtension)
        m_others.push_back(m_byExtension.size());
    m_byExtension.push_back(byExtension);
    const std::lock_guard lock(m_lock);
    // A new driver may accept an extension remembered as kNone.
    m_remembered.clear();
    return true;
}

bool CVQCoreObjectsPoolISPDImpl::Passes(const CVQISPDPtr& driver, const std::wstring& fileName) const
{
    return driver->AcceptsFile(fileName) &&
           (!driver->HasSecondFileTest() || driver->PassesSecondFileTest(fileName));
}

std::size_t CVQCoreObjectsPoolISPDImpl::FirstByExtension(const std::wstring& fileName) const
{
    std::wstring key = ExtensionKey(fileName);
    {
        const std::lock_guard lock(m_lock);
        const auto found = m_remembered.find(key);
        if (found != m_remembered.end())
            return found->second;
    }
    std::size_t first = kNone;
    for (std::size_t i = 0; i < m_byExtension.size() && first == kNone; ++i) {
        if (m_byExtension[i] && At(i)->AcceptsFile(fileName))
            first = i;
    }
    const std::lock_guard lock(m_lock);
    // The lock was free while the drivers were asked, so another thread may have stored the key
    // already; emplace then keeps that entry.
    if (m_remembered.size() < kMaxRemembered)
        m_remembered.emplace(std::move(key), first);
    return first;
}

HRESULT CVQCoreObjectsPoolISPDImpl::FindForFile(const std::wstring& fileName, CVQISPDPtr& driver) const
{
    const std::size_t first = FirstByExtension(fileName);
    // The drivers asked for every file come first where they were registered first.
    for (const std::size_t other : m_others) {
        // With first 2 and others 1 and 4, only 1 is asked; kNone is the largest size_t, so it
        // never stops the loop.
        if (other > first)
            break;
        if (Passes(At(other), fileName)) {
            driver = At(other);
            return S_OK;
        }
    }
    if (first == kNone)
        return E_FAIL;
    driver = At(first);
    return S_OK;
}
