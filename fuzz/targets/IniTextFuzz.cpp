// The program's INI text (the settings file), as a user may have edited it or another program
// left it: a text that parses is formatted, and the formatted text must parse to the same
// sections and keys. The settings record loaded from it must store and load back the same.

#include "core/errors/VQError.h"
#include "core/settings/CVQIniFile.h"
#include "core/settings/CVQPropExchangeIni.h"
#include "fuzz/support/FuzzSupport.h"
#include "services/settings/CVQAppSettings.h"
#include "services/settings/VQAppSettingsFile.h"

namespace {

CVQAppSettings LoadRecord(CVQIniFile& ini)
{
    CVQAppSettings settings;
    CVQPropExchangeIni px(ini, kAppSettingsSection, true);
    settings.Exchange(CVQAppSettings::kGroupAll, px);
    return settings;
}

CVQIniFile StoreRecord(CVQAppSettings settings)
{
    CVQIniFile ini;
    CVQPropExchangeIni px(ini, kAppSettingsSection, false);
    settings.Exchange(CVQAppSettings::kGroupAll, px);
    return ini;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CVQIniFile ini;
    try {
        ini = CVQIniFile::Parse(text);
    } catch (const CVQError&) {
        return 0; // refused with a clear error
    }
    const std::string formatted = ini.Format();
    CVQIniFile again;
    try {
        again = CVQIniFile::Parse(formatted);
    } catch (const CVQError&) {
        QB_FUZZ_CHECK(!"the INI file's own text is refused");
    }
    QB_FUZZ_CHECK(again == ini);
    QB_FUZZ_CHECK(again.Format() == formatted);

    const CVQAppSettings loaded = LoadRecord(ini);
    CVQIniFile stored = StoreRecord(loaded);
    QB_FUZZ_CHECK(LoadRecord(stored) == loaded);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    CVQAppSettings settings;
    settings.m_dwLangID = 1031;
    settings.m_strLastCatalogPath = L"/home/u/a=b; c\u00e9\nline.qbc";
    settings.m_guidLastSelectedProfile = qbwin::MakeGuid(0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8});
    settings.m_tLastSoftwareUpdateDate = 1765000000;
    sink.Add("written-by-record", StoreRecord(settings).Format());
    sink.Add("hand-edited", std::string("\xEF\xBB\xBF; comment\r\n[settings\\ui]\r\n  LangID = 1031 \r\n"
                                        "bogus line\n[Settings\\Application]\nLoadLastCatalog=yes\n"
                                        "LastSoftwareUpdateDate=2026-02-30 10:00:00\nkey before=%zz%41\n"
                                        "[Settings\\CommonScan]\nLastSelectedProfile={not-a-guid}\n"
                                        "ScanRestriction=-2147483649\n[]\n=empty name\n"));
}
