/*
 * Probes a file and keeps the GUID found in it, so GetCatalogGUID speaks for the latest Probe
 * only.
 */
#pragma once
// Recognises engine-2.0 files: SQLite databases whose "tblSettings" holds
// "CatEngineVersion" = "VQRKDBv2_0".

#include "catalog/files/CDWSReaderI.h"

class CDWSReader20Impl : public CDWSReaderI {
public:
    WORD GetVersion() const override;
    GUID GetCatalogGUID() const override { return m_guid; }
    HRESULT Probe(const std::wstring& path) override;

private:
    // Can be set even when the probe then fails on the version text.
    GUID m_guid{};
};

inline constexpr const wchar_t* kSettingEngineVersion = L"CatEngineVersion";
inline constexpr const wchar_t* kSettingCatalogGUID = L"CatalogGUID";
inline constexpr const wchar_t* kEngineVersion20Text = L"VQRKDBv2_0";
