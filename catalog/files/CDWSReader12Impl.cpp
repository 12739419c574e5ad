/*
 * Accepts a Jet file only when its version text maps to engine 1.2; an unreadable file and a 1.1
 * file fail with different codes.
 */
#include "catalog/files/CDWSReader12Impl.h"

#include "catalog/module/CatalogCodes.h"
#include "catalog/schema/CatalogVersions.h"

WORD CDWSReader12Impl::GetVersion() const { return kVerCatEngine12; }

HRESULT CDWSReader12Impl::Probe(const std::wstring& path)
{
    WORD version = 0;
    if (!VQCatJet::ProbeJetCatalog(path, version, m_opener))
        return E_FAIL;
    return version == kVerCatEngine12 ? S_OK : VQ_E_CAT_UNKNOWN_ENGINE;
}
