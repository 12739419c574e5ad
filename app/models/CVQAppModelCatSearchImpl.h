#pragma once
// The catalogue-search model: the parameters of catalogue searches that the search form,
// the search pages and the search commands share. It mirrors the "CatSearch" group of the
// settings record: LoadFromSettings copies the record's values in, SaveToSettings copies
// them back and writes the settings file. Setters store the value as given and tell no
// observer. GUI thread only.

#include "app/models/CVQAppModelBaseImpl.h"
#include "services/settings/VQAppSettingsFile.h"

#include <memory>
#include <string>

class CVQAppSettings;

// {6B24B748-DBA7-4F1A-98E1-3A5DE7CF1487}
inline constexpr GUID GUID_AppModelCatSearch =
    qbwin::MakeGuid(0x6B24B748, 0xDBA7, 0x4F1A, {0x98, 0xE1, 0x3A, 0x5D, 0xE7, 0xCF, 0x14, 0x87});

class CVQAppModelCatSearchImpl : public CVQAppModelBaseImpl {
public:
    // The settings record and where its file is written.
    explicit CVQAppModelCatSearchImpl(std::shared_ptr<CVQAppSettings> settings,
                                      SAppSettingsPlaces places = GetAppSettingsPlaces());

    GUID GetTypeGUID() const override { return GUID_AppModelCatSearch; }

    bool GetReuseResultView() const { return m_reuseResultView; }
    void SetReuseResultView(bool reuse) { m_reuseResultView = reuse; }
    DWORD GetSearchType() const { return m_searchType; }
    void SetSearchType(DWORD type) { m_searchType = type; }
    DWORD GetTermSearchKind() const { return m_termSearchKind; }
    void SetTermSearchKind(DWORD kind) { m_termSearchKind = kind; }
    DWORD GetFieldSearchKind() const { return m_fieldSearchKind; }
    void SetFieldSearchKind(DWORD kind) { m_fieldSearchKind = kind; }
    DWORD GetSearchLimit() const { return m_searchLimit; }
    void SetSearchLimit(DWORD limit) { m_searchLimit = limit; }
    // Attribute names joined by ",".
    std::wstring GetTermProperties() const { return m_termProperties; }
    void SetTermProperties(const std::wstring& properties) { m_termProperties = properties; }

    // The record's "CatSearch" values into the model.
    void LoadFromSettings();
    // The model's values into the record, then the settings file written: its result.
    HRESULT SaveToSettings();

protected:
    std::shared_ptr<void> GetTypedSelf() override { return SelfAs<CVQAppModelCatSearchImpl>(); }

private:
    std::shared_ptr<CVQAppSettings> m_settings;
    SAppSettingsPlaces m_places;

    bool m_reuseResultView = true;
    DWORD m_searchType = 0;
    DWORD m_termSearchKind = 0;
    DWORD m_fieldSearchKind = 0;
    DWORD m_searchLimit = 0;
    std::wstring m_termProperties;
};
