#pragma once
// Items for report tests in a real catalogue: drivers under the names the item groups look
// for, with the attributes report fields read (registered once per process, beside the
// item fixture's own):
//  - "DrvMp3": MpTitle, MpArt, MpAlb, MpGnr (texts), MpYr (Long), MpCmt (BLOB), MpLen (Dword);
//    type text "MP3 audio";
//  - "DrvTestReportFile": FileSize (64-bit), ModDate (date); type text "Document";
//  - "DrvTestLinkAttrs": WLnkURL (text), carried by web links beside "DrvWLnk";
//  - "DrvImg": ImgX, ImgY, ImgBPP (words), type text "Picture";
//  - "DrvDSVid": VidLen (Dword), ImgX, ImgY (words), type text "Video";
//  - "DrvCDATrack": MpTitle, MpAlb, MpArt (texts), MpLen (Dword), MpBtr (Long), type text
//    "Audio CD track".

#include "testsupport/catalog/ItemCatalogFixture.h"

#include "core/resources/VQResources.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/formatters/AttrFormatterRegistration.h"
#include "model/item/CVQISImpl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

void RegisterReportTestDrivers();

// The modification time that the report tests give their files: 2023-11-14 22:13:20 UTC.
inline constexpr std::int64_t kReportTestModified = 1700000000;

// A new item below the parent with the alias, the driver and (for "DrvWLnk") the link
// attributes' driver; fill sets further attributes before the item is attached.
CVQISPtr MakeReportTestItem(ItemCatalogFixture& catalog, const CVQISPtr& parent, const std::wstring& alias,
                            const wchar_t* driver, const std::function<void(CVQISImpl&)>& fill = {});

#ifdef QB_DATA_DIR
// A test over a real catalogue (every module real), with the shipped resource store, the
// attribute descriptions and formatters registered, and the report drivers. QB_DATA_DIR is
// the test's own.
class ReportCatalogTest : public ::testing::Test, public ItemCatalogFixture {
protected:
    ReportCatalogTest() : ItemCatalogFixture(std::vector<GUID>{}) { RegisterReportTestDrivers(); }
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterISAttributes();
        RegisterAttrFormatters();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }
};
#endif
