/*
 * Makes catalogue items whose attributes come from test drivers. Drivers are registered once per
 * process, both in the global pool and in a map by name; the item builder looks them up, attaches
 * them to a new item, sets the attributes and only then attaches the item to its parent.
 */
#include "testsupport/services/ReportTestItems.h"

#include "model/attributes/ISAttributes.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/item/CVQISImplEx.h"
#include "testsupport/model/CISPDTestDouble.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace {

// Created on first use and shared by the whole process.
std::map<std::wstring, CVQISPDPtr>& ReportDrivers()
{
    static std::map<std::wstring, CVQISPDPtr> drivers;
    return drivers;
}

void Register(const wchar_t* name, const std::vector<std::pair<std::wstring, std::uint32_t>>& attrs,
              const wchar_t* typeText)
{
    auto driver = std::make_shared<CISPDTestDouble>(name, attrs, S_OK);
    driver->typeText = typeText;
    GetISPDPool().Register(driver);
    ReportDrivers()[name] = driver;
}

} // namespace

void RegisterReportTestDrivers()
{
    // Runs on each call, outside the guard, so it has to bear repeated calls.
    RegisterItemTestObjects();
    static std::once_flag once;
    std::call_once(once, [] {
        Register(L"DrvMp3",
                 {{L"MpTitle", ISATTR_STRING},
                  {L"MpArt", ISATTR_STRING},
                  {L"MpAlb", ISATTR_STRING},
                  {L"MpGnr", ISATTR_STRING},
                  {L"MpYr", ISATTR_LONG},
                  {L"MpCmt", ISATTR_BLOB},
                  {L"MpLen", ISATTR_DWORD}},
                 L"MP3 audio");
        Register(L"DrvTestReportFile", {{L"FileSize", ISATTR_UINT64}, {L"ModDate", ISATTR_DATE}}, L"Document");
        Register(L"DrvTestLinkAttrs", {{L"WLnkURL", ISATTR_STRING}}, L"Web link");
        // The types here must agree with the setters the tests use: ImgX is a word and is set with
        // PutISWordAttr.
        Register(L"DrvImg", {{L"ImgX", ISATTR_WORD}, {L"ImgY", ISATTR_WORD}, {L"ImgBPP", ISATTR_WORD}}, L"Picture");
        Register(L"DrvDSVid", {{L"VidLen", ISATTR_DWORD}, {L"ImgX", ISATTR_WORD}, {L"ImgY", ISATTR_WORD}}, L"Video");
        Register(L"DrvCDATrack",
                 {{L"MpTitle", ISATTR_STRING}, {L"MpAlb", ISATTR_STRING}, {L"MpArt", ISATTR_STRING},
                  {L"MpLen", ISATTR_DWORD}, {L"MpBtr", ISATTR_LONG}},
                 L"Audio CD track");
    });
}

CVQISPtr MakeReportTestItem(ItemCatalogFixture& catalog, const CVQISPtr& parent, const std::wstring& alias,
                            const wchar_t* driver, const std::function<void(CVQISImpl&)>& fill)
{
    RegisterReportTestDrivers();
    CVQISPtr item;
    // EXPECT is used throughout because ASSERT needs a function returning void; after a failure
    // the building therefore goes on.
    EXPECT_EQ(catalog.Module()->CreateIS(item), S_OK);
    CVQISImplExPtr impl;
    EXPECT_TRUE(AsISImplEx(item, impl));
    const std::wstring name = driver;
    CVQISPDPtr found = GetItemTestDriver(name);
    // The item fixture's own drivers come first. The count check keeps operator[] from adding an
    // empty entry for an unknown name.
    if (!found && ReportDrivers().count(name))
        found = ReportDrivers()[name];
    EXPECT_TRUE(found) << "no test driver of that name";
    EXPECT_TRUE(SUCCEEDED(AttachISPD(*impl, found)));
    // The second driver brings WLnkURL, and it is attached before fill so that fill can set the
    // address.
    if (name == L"DrvWLnk") {
        EXPECT_TRUE(SUCCEEDED(AttachISPD(*impl, ReportDrivers()[L"DrvTestLinkAttrs"])));
    }
    PutISStringAttr(*impl, L"SDAAls", alias);
    PutISStringAttr(*impl, L"SDARPart", alias);
    // Runs after the alias is stored, so fill can also override it.
    if (fill)
        fill(*impl);
    EXPECT_EQ(catalog.Module()->AttachIS(parent, item), S_OK);
    return item;
}
