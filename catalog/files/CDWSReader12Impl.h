#pragma once
// Recognises engine-1.2 files (Jet databases). A Jet file carries no catalogue GUID.
// Engine-1.1 files are reported as of an unknown engine version.

#include "catalog/files/CDWSReaderI.h"
#include "catalog/files/JetCatalogProbe.h"

class CDWSReader12Impl : public CDWSReaderI {
public:
    explicit CDWSReader12Impl(VQCatJet::TableOpener opener = VQCatJet::DefaultTableOpener())
        : m_opener(std::move(opener))
    {
    }

    WORD GetVersion() const override;
    GUID GetCatalogGUID() const override { return GUID_NULL; }
    HRESULT Probe(const std::wstring& path) override;

private:
    VQCatJet::TableOpener m_opener;
};
