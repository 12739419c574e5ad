/*
 * Moves the preferences between the record and an INI exchange, in either direction: the same line
 * loads a key or stores it, depending on the mode of px. Each group has its own section, and a
 * group whose flag is clear keeps its fields untouched. The key names are the file format, so
 * after a renaming the values already saved load as defaults.
 */
#include "services/settings/CVQAppSettings.h"

#include "core/settings/VQPropExchange.h"

namespace {

// The defaults every key loads when the exchange lacks it: those of a new record.
const CVQAppSettings& Defaults()
{
    // Built on the first call from the member initialisers in the header, so a default is changed
    // there and not here.
    static const CVQAppSettings defaults;
    return defaults;
}

} // namespace

// The flags are tested one by one, so they combine freely: 0x5 exchanges Application and
// CommonScan, and 0 exchanges nothing. A new preference needs both a field with its default in the
// header and a line here; without the line it is neither loaded nor saved.
void CVQAppSettings::Exchange(std::uint32_t groupMask, CVQPropExchangeIni& px)
{
    const CVQAppSettings& d = Defaults();
    if (groupMask & kGroupApplication) {
        CVQPropExchangeIni g = px.GetSection(L"Application");
        PXExchangeBool(g, L"LoadLastCatalog", m_bLoadLastCatalog, d.m_bLoadLastCatalog);
        PX_String(g, L"LastCatalogPath", m_strLastCatalogPath, d.m_strLastCatalogPath);
        PXExchangeBool(g, L"DayTipShowAtStartUp", m_bDayTipShowAtStartUp, d.m_bDayTipShowAtStartUp);
        PX_DWord(g, L"DayTipNextTip", m_dwDayTipNextTip, d.m_dwDayTipNextTip);
        PXExchangeBool(g, L"DoAutoSoftUpdate", m_bDoAutoSoftUpdate, d.m_bDoAutoSoftUpdate);
        // Exchanged even while automatic updating is off, so the chosen period survives switching
        // it off and on again.
        PX_Int(g, L"AutoSoftUpdatePeriod", m_nAutoSoftUpdatePeriod, d.m_nAutoSoftUpdatePeriod);
        PX_String(g, L"FileCachePath", m_strFileCachePath, d.m_strFileCachePath);
        PXExchangeBool(g, L"DisplayISIDTip", m_bDisplayISIDTip, d.m_bDisplayISIDTip);
        PXTime(g, L"LastSoftwareUpdateDate", m_tLastSoftwareUpdateDate, d.m_tLastSoftwareUpdateDate);
    }
    if (groupMask & kGroupUI) {
        CVQPropExchangeIni g = px.GetSection(L"UI");
        PXExchangeBool(g, L"ProcessNestedCategories", m_bProcessNestedCategories, d.m_bProcessNestedCategories);
        PX_String(g, L"CopyActualFilesTargetDir", m_strCopyActualFilesTargetDir, d.m_strCopyActualFilesTargetDir);
        PX_String(g, L"CatImpExpPath", m_strCatImpExpPath, d.m_strCatImpExpPath);
        PX_String(g, L"SkinResourcePath", m_strSkinResourcePath, d.m_strSkinResourcePath);
        PX_String(g, L"SkinIniFileName", m_strSkinIniFileName, d.m_strSkinIniFileName);
        // A file without this key loads 1033, the header's default.
        PX_DWord(g, L"LangID", m_dwLangID, d.m_dwLangID);
        PXExchangeBool(g, L"ExpandTreeOnClick", m_bExpandTreeOnClick, d.m_bExpandTreeOnClick);
    }
    if (groupMask & kGroupCommonScan) {
        CVQPropExchangeIni g = px.GetSection(L"CommonScan");
        PX_Int(g, L"ScanRestriction", m_nScanRestriction, d.m_nScanRestriction);
        PX_Int(g, L"UpdateRestriction", m_nUpdateRestriction, d.m_nUpdateRestriction);
        PX_Int(g, L"UpdateModeFile", m_nUpdateModeFile, d.m_nUpdateModeFile);
        PX_Int(g, L"UpdateModeFolder", m_nUpdateModeFolder, d.m_nUpdateModeFolder);
        // A file without this key loads the header's default token, not an empty list.
        PX_String(g, L"UpdateCleanerExclusions", m_strUpdateCleanerExclusions, d.m_strUpdateCleanerExclusions);
        PXExchangeBool(g, L"EjectMediaOnScan", m_bEjectMediaOnScan, d.m_bEjectMediaOnScan);
        PXExchangeBool(g, L"AutoSaveCatalog", m_bAutoSaveCatalog, d.m_bAutoSaveCatalog);
        PXExchangeBool(g, L"PlaySoundOnScanComplete", m_bPlaySoundOnScanComplete, d.m_bPlaySoundOnScanComplete);
        PXExchangeBool(g, L"DisplayDialogAgain", m_bDisplayDialogAgain, d.m_bDisplayDialogAgain);
        PX_String(g, L"ScanSoundPath", m_strScanSoundPath, d.m_strScanSoundPath);
        PXGuid(g, L"LastSelectedProfile", m_guidLastSelectedProfile, d.m_guidLastSelectedProfile);
        PXExchangeBool(g, L"SuppressWarnings", m_bSuppressWarnings, d.m_bSuppressWarnings);
        PXExchangeBool(g, L"LogScanning", m_bLogScanning, d.m_bLogScanning);
        PX_String(g, L"LastScanPath", m_strLastScanPath, d.m_strLastScanPath);
        PX_Int(g, L"ExtractorSeconds", m_nExtractorSeconds, d.m_nExtractorSeconds);
        // Must follow the exchange of the key, since it tests the value just loaded. Both limits
        // are allowed themselves. A value outside them becomes the default and is not moved to the
        // nearer limit. Storing skips the test and writes the field as it stands.
        if (px.IsLoading() && (m_nExtractorSeconds < VQScan::Extractor::kMinWallSeconds ||
                               m_nExtractorSeconds > VQScan::Extractor::kMaxWallSeconds))
            m_nExtractorSeconds = d.m_nExtractorSeconds;
    }
    if (groupMask & kGroupCatSearch) {
        CVQPropExchangeIni g = px.GetSection(L"CatSearch");
        PX_DWord(g, L"DefaultType", m_dwDefaultType, d.m_dwDefaultType);
        PX_DWord(g, L"TermSearchKind", m_dwTermSearchKind, d.m_dwTermSearchKind);
        PX_DWord(g, L"FieldSearchKind", m_dwFieldSearchKind, d.m_dwFieldSearchKind);
        PX_DWord(g, L"SearchLimit", m_dwSearchLimit, d.m_dwSearchLimit);
        PX_String(g, L"TermProperties", m_strTermProperties, d.m_strTermProperties);
        PXExchangeBool(g, L"ReuseResultView", m_bReuseResultView, d.m_bReuseResultView);
    }
    // This flag is 0x100, not the next free bit after 0x8, so a mask of 0xF covers the four groups
    // above and leaves the log out.
    if (groupMask & kGroupAppLog) {
        CVQPropExchangeIni g = px.GetSection(L"AppLog");
        PX_Int(g, L"LogLevel", m_nLogLevel, d.m_nLogLevel);
        PX_DWord(g, L"MaxLogEntries", m_dwMaxLogEntries, d.m_dwMaxLogEntries);
    }
}
