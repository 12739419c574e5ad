/*
 * Copies the search parameters between the model and the shared settings record, field by field in
 * both directions. The constructor does not load, so LoadFromSettings has to run before
 * SaveToSettings, or the model's defaults overwrite the stored values.
 */
#include "app/models/CVQAppModelCatSearchImpl.h"

#include "core/errors/VQError.h"
#include "services/settings/CVQAppSettings.h"

CVQAppModelCatSearchImpl::CVQAppModelCatSearchImpl(std::shared_ptr<CVQAppSettings> settings,
                                                   SAppSettingsPlaces places)
    : m_settings(std::move(settings)), m_places(std::move(places))
{
    VQVerifyNotNull(m_settings);
}

void CVQAppModelCatSearchImpl::LoadFromSettings()
{
    const CVQAppSettings& settings = *m_settings;
    m_searchType = settings.m_dwDefaultType;
    m_termSearchKind = settings.m_dwTermSearchKind;
    m_fieldSearchKind = settings.m_dwFieldSearchKind;
    m_searchLimit = settings.m_dwSearchLimit;
    m_termProperties = settings.m_strTermProperties;
    m_reuseResultView = settings.m_bReuseResultView;
}

HRESULT CVQAppModelCatSearchImpl::SaveToSettings()
{
    CVQAppSettings& settings = *m_settings;
    settings.m_dwDefaultType = m_searchType;
    settings.m_dwTermSearchKind = m_termSearchKind;
    settings.m_dwFieldSearchKind = m_fieldSearchKind;
    settings.m_dwSearchLimit = m_searchLimit;
    settings.m_strTermProperties = m_termProperties;
    settings.m_bReuseResultView = m_reuseResultView;
    // The record is updated before the file is written, so when the write fails the new values
    // still stand in memory and only the result tells of it.
    return SaveAppSettings(settings, m_places);
}
