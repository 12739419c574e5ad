#pragma once
// The one record of user preferences: application behaviour, UI choices, the common scan
// options, the catalogue-search defaults and the log limits. Fields are read and changed
// directly; there is no change notification. Used on the GUI thread only: workers get copies
// of the values they need.
//
// A new record holds the defaults below; loading the settings file keeps them for every key
// the file lacks.

#include <cstdint>
#include <string>

#include "platform/win/Guid.h"
#include "platform/win/WinTypes.h"
#include "scan/sandbox/ExtractorLimits.h"

class CVQPropExchangeIni;

class CVQAppSettings {
public:
    // Group flags for Exchange; -1 (all bits) exchanges every group.
    enum EGroup : std::uint32_t {
        kGroupApplication = 0x1,
        kGroupUI = 0x2,
        kGroupCommonScan = 0x4,
        kGroupCatSearch = 0x8,
        kGroupAppLog = 0x100,
        kGroupAll = 0xFFFFFFFFu,
    };

    // Loads or stores the groups whose flags are set in the mask, in the order Application,
    // UI, CommonScan, CatSearch, AppLog; each group is the sub-section of its name. Loading
    // gives every key the exchange lacks its default below.
    void Exchange(std::uint32_t groupMask, CVQPropExchangeIni& px);

    bool operator==(const CVQAppSettings&) const = default;

    // "Application"
    bool m_bLoadLastCatalog = true;
    std::wstring m_strLastCatalogPath;
    bool m_bDayTipShowAtStartUp = true;
    DWORD m_dwDayTipNextTip = 0;
    bool m_bDoAutoSoftUpdate = false;
    int m_nAutoSoftUpdatePeriod = 1; // 1 one day, 2 seven days, 3 thirty days, else 0 days
    std::wstring m_strFileCachePath;
    bool m_bDisplayISIDTip = false;
    std::int64_t m_tLastSoftwareUpdateDate = 0; // seconds since 1970-01-01 UTC

    // "UI"
    bool m_bProcessNestedCategories = false;
    std::wstring m_strCopyActualFilesTargetDir;
    std::wstring m_strCatImpExpPath;
    std::wstring m_strSkinResourcePath;
    std::wstring m_strSkinIniFileName;
    DWORD m_dwLangID = 1033;
    bool m_bExpandTreeOnClick = false;

    // "CommonScan"
    int m_nScanRestriction = 0;
    int m_nUpdateRestriction = 0;
    int m_nUpdateModeFile = 1;
    int m_nUpdateModeFolder = 2;
    // The kept data of an update: "attr:<name>" and "cleaner:{GUID}" tokens joined by ",";
    // the default keeps the user notes.
    std::wstring m_strUpdateCleanerExclusions = L"cleaner:{B2B7AFFE-862D-497D-A40A-C3AF6F445AA4}";
    bool m_bEjectMediaOnScan = true;
    bool m_bAutoSaveCatalog = true;
    bool m_bPlaySoundOnScanComplete = false;
    bool m_bDisplayDialogAgain = false;
    std::wstring m_strScanSoundPath;
    GUID m_guidLastSelectedProfile{};
    bool m_bSuppressWarnings = true;
    bool m_bLogScanning = false;
    std::wstring m_strLastScanPath;
    // The longest one file's decoding outside the program may take, in seconds (the extractor
    // pool's wall time per request, set at start-up): kMinWallSeconds to kMaxWallSeconds; any
    // other value loads as the default.
    int m_nExtractorSeconds = VQScan::Extractor::kDefaultWallSeconds;

    // "CatSearch"
    DWORD m_dwDefaultType = 1;
    DWORD m_dwTermSearchKind = 0;
    DWORD m_dwFieldSearchKind = 0;
    DWORD m_dwSearchLimit = 100;
    std::wstring m_strTermProperties = L"SDAAls,SDADesc";
    bool m_bReuseResultView = true;

    // "AppLog"
    int m_nLogLevel = 2; // 1 errors, 2 warnings, 4 information
    DWORD m_dwMaxLogEntries = 10000;
};
