#include "catalog/module/CatalogGuids.h"
#include "catalog/registry/CCatalogRegistry.h"
#include "scan/startup/CoreObjectsStartup.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "core/archive/VQPropSetHelpers.h"
#include "scan/startup/StartupSteps.h"
#include "scan/provider/CVQSDAProv.h"

#include "model/access/CAccessorFactory.h"
#include "model/attrinfo/CVQAttrInfoProvidersMap.h"
#include "model/displayfields/CVQCoreTables.h"
#include "model/displayfields/DisplayFieldRegistration.h"
#include "model/formatters/CVQAttrFormatterRegistry.h"
#include "model/groups/CAttrGroupFactory.h"
#include "model/groups/CVQAttrGroupBlockImpl.h"
#include "model/groups/CVQAttrGroupNullImpl.h"
#include "model/origins/CVQInfOriginFactFSImpl.h"
#include "model/origins/CVQInfOriginFactory.h"
#include "model/origins/CVQVolumeServiceSystemImpl.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/model/AttrGroupTestProviders.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>

namespace {

class CoreObjectsStartupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SetRCDllFolder(QB_DATA_DIR L"/rcdll"); }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    // Start-up runs once per process, as in the program.
    static const CRKGetPasswordPtr& Started()
    {
        static const CRKGetPasswordPtr prompt = [] {
            auto p = std::make_shared<CRKGetPasswordNoUIImpl>();
            VQVerify(InitCoreObjects(p));
            return p;
        }();
        return prompt;
    }
};

TEST_F(CoreObjectsStartupTest, RegistersWhatExists)
{
    const CRKGetPasswordPtr& prompt = Started();

    // Tables, display fields and the accessor factory's prompt.
    EXPECT_EQ(GetCoreTables().GetVersion(), 0x0200);
    const SVQISPropDispInfo* field = nullptr;
    ASSERT_TRUE(GetCoreTables().GetDispInfoStorage()->Find(kFieldAlias, field));
    EXPECT_EQ(field->title, L"Name");
    ASSERT_TRUE(GetCoreTables().GetDispInfoStorage()->Find(kFieldBitRate, field));
    EXPECT_EQ(VQAcc::CAccessorFactory::Instance().GetPasswordPrompt(), prompt);

    // Group kinds: 1 a null group, 3 none, 2 a block group; any other is unknown.
    CAttrGroupFactory& groups = GetAttrGroupFactory();
    EXPECT_NE(std::dynamic_pointer_cast<CVQAttrGroupNullImpl>(groups.CreateObject(1)), nullptr);
    EXPECT_EQ(groups.CreateObject(3), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<CVQAttrGroupBlockImpl>(groups.CreateObject(2)), nullptr);
    EXPECT_THROW(groups.CreateObject(4), std::exception);

    // Formatters by attribute name.
    for (const wchar_t* name : {L"FileSize", L"PackedSz", L"CrtDate", L"ModDate", L"MpLen", L"VidLen", L"MpBtr", L"MpYr"}) {
        std::shared_ptr<CVQISAttrFormatterI> formatter;
        EXPECT_TRUE(GetAttrFormatterRegistry().Find(name, formatter)) << name;
    }

    // The providers map exists before any provider and hears those made afterwards.
    {
        attrtest::CTestProvider provider(L"Late", 0x5445534C, {{L"FileSize", ISATTR_UINT64}});
        EXPECT_EQ(GetAttrInfoProvidersMap().FindByCode(0x5445534C), &provider);
    }
    EXPECT_EQ(GetAttrInfoProvidersMap().FindByCode(0x5445534C), nullptr);

    // Origins: the machine's volumes serve them and the file-system kind is taken.
    EXPECT_NE(std::dynamic_pointer_cast<CVQVolumeServiceSystemImpl>(GetVolumeService()), nullptr);
    EXPECT_FALSE(CVQInfOriginFactory::Instance().Register(std::make_shared<CVQInfOriginFactFSImpl>()));

    // The drivers of the item kinds that exist, in pool order: the file-system folder and
    // file first, then virtual folders, audio files and web links, the archives of both
    // families, the network container, the audio CD, pictures and videos, and last the kinds
    // of file-system entries that hold no data (links, FIFOs, sockets, devices).
    const wchar_t* const drivers[] = {L"DrvFSDirectory", L"DrvFSGenericFile", L"DrvVD",      L"DrvMp3",
                                      L"DrvWLnk",        L"7Z",               L"7ZF",        L"7ZE",
                                      L"DrvCHM",         L"CHMF",             L"CHME",       L"DrvWNet",
                                      L"DrvCDARoot",     L"DrvCDATrack",      L"DrvImg",     L"DrvDSVid",
                                      L"DrvFSLink",      L"DrvFSFifo",        L"DrvFSSocket", L"DrvFSBlockDev",
                                      L"DrvFSCharDev"};
    ASSERT_EQ(GetISPDPool().GetCount(), std::size(drivers));
    for (std::size_t i = 0; i < std::size(drivers); ++i)
        EXPECT_EQ(std::wstring(GetISPDPool().GetAt(i)->GetName()), drivers[i]);
    // The media drivers can be switched off in a profile, which shows their texts.
    for (const wchar_t* name : {L"DrvMp3", L"DrvImg", L"DrvDSVid"}) {
        const CVQISPDPtr driver = GetISPDPool().GetByName(name);
        ASSERT_NE(driver, nullptr) << qbwin::WideToUtf8(name);
        bool switchable = false;
        EXPECT_TRUE(GetPropBool(driver->GetProps(), kCOPropSwitchable, switchable) && switchable);
        for (PropID text : {kCOPropDisplayName, kCOPropDescription}) {
            std::wstring value;
            EXPECT_TRUE(GetPropString(driver->GetProps(), text, value) && !value.empty())
                << qbwin::WideToUtf8(name) << " " << text;
        }
    }

    // The scan services that exist, in the order a space runs them: descriptions first.
    const wchar_t* const services[] = {L"SS_DescRtrv", L"SS_CDA", L"SS_CRC", L"SS_ISPreviewRtrv", L"SS_ISFTIndex"};
    ASSERT_EQ(GetScanSvcPool().GetCount(), std::size(services));
    for (std::size_t i = 0; i < std::size(services); ++i) {
        EXPECT_EQ(std::wstring(GetScanSvcPool().GetAt(i)->GetName()), services[i]);
        // Each has its name and description in the language resources.
        for (PropID text : {kCOPropDisplayName, kCOPropDescription}) {
            std::wstring value;
            EXPECT_TRUE(GetPropString(GetScanSvcPool().GetAt(i)->GetProps(), text, value) && !value.empty())
                << qbwin::WideToUtf8(services[i]) << " " << text;
        }
    }

    // The accessors of every code.
    for (const wchar_t* code : {L"AccFS", L"AccVirt", L"AccCDA", L"AccWNet", L"Acc7Z", L"AccCHM"}) {
        VQAcc::CAccessorPtr accessor;
        EXPECT_TRUE(VQAcc::CAccessorFactory::Instance().CreateAccessor(code, nullptr, accessor)) << code;
        EXPECT_EQ(accessor ? std::wstring(accessor->GetName()) : L"", code);
    }

    // The scan spaces, each found by its accessor code, and the scan-data provider, which
    // the providers map heard of.
    for (const wchar_t* code : {L"AccFS", L"AccWNet", L"Acc7Z", L"AccCDA", L"AccCHM"}) {
        CVQISPDSpacePtr space;
        EXPECT_EQ(GetISPDSpacePool().FindByAccessorName(code, space), S_OK) << code;
    }
    EXPECT_EQ(GetISPDSpacePool().GetCount(), 5u);
    EXPECT_EQ(GetAttrInfoProvidersMap().FindByCode(CVQSDAProv::kCode), &GetSDAProvider());

    // The document-reader factories: the filters before plain text.
    ASSERT_EQ(GetDocReaderFactPool().GetCount(), 2u);
    EXPECT_STREQ(GetDocReaderFactPool().GetAt(0)->GetName(), L"FTDocRdrFactIFlt");
    EXPECT_STREQ(GetDocReaderFactPool().GetAt(1)->GetName(), L"FTDocRdrFactPT");

    // The preview creators in the order they are offered an item.
    const wchar_t* const creators[] = {L"ISPreviewCrtImg", L"ISPreviewCrtPT", L"ISPreviewCrtDSVideo"};
    ASSERT_EQ(GetISPreviewCrtPool().GetCount(), std::size(creators));
    for (std::size_t i = 0; i < std::size(creators); ++i)
        EXPECT_EQ(std::wstring(GetISPreviewCrtPool().GetAt(i)->GetName()), creators[i]);

    // The catalogue's module factories.
    EXPECT_NE(CCatalogRegistry::Instance().FindModuleFactory(GUID_CM_AppStg), nullptr);
    EXPECT_NE(CCatalogRegistry::Instance().FindModuleFactory(GUID_CM_ISBase), nullptr);
    EXPECT_NE(CCatalogRegistry::Instance().FindModuleFactory(GUID_CM_ISCtg), nullptr);
    EXPECT_NE(CCatalogRegistry::Instance().FindModuleFactory(GUID_CM_ISPreview), nullptr);
    EXPECT_NE(CCatalogRegistry::Instance().FindModuleFactory(GUID_CM_ISFTIndex), nullptr);
    std::vector<CDSDataConverterPtr> converters;
    CCatalogRegistry::Instance().GetConvertersPool().FindConverters(GUID_DS_ISBase, 0x0200, converters);
    EXPECT_EQ(converters.size(), 1u);
}

TEST_F(CoreObjectsStartupTest, ShuttingDownRaisesNoDeadReference)
{
    // Every process-wide object made by the start-up is destroyed at exit in reverse
    // order of creation; none may reach one that is already gone.
    EXPECT_EXIT(
        {
            Started();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(StartupSteps, AFailingStepStopsTheRestAndIsLogged)
{
    ScopedTempDir dir;
    CRKLog::Instance().Open(L"startup.log", dir.WPath() + L"/");
    std::vector<std::wstring> ran;
    const std::vector<SStartupStep> steps = {
        {L"first", [&] { ran.push_back(L"first"); }},
        {L"second", [&] {
             ran.push_back(L"second");
             throw CVQError(E_ACCESSDENIED, L"The second step cannot go on.");
         }},
        {L"third", [&] { ran.push_back(L"third"); }},
    };
    EXPECT_FALSE(RunStartupSteps(L"InitCoreObjects", steps));
    CRKLog::Instance().Close();
    EXPECT_EQ(ran, (std::vector<std::wstring>{L"first", L"second"}));
    EXPECT_EQ(CVQErrorGlobal::Snapshot().GetDescription(), L"The second step cannot go on.");
    const std::string log = ScopedTempDir::Read(dir.Path() / "startup.log");
    EXPECT_NE(log.find("\"second\" failed"), std::string::npos) << log;
    EXPECT_NE(log.find("The second step cannot go on."), std::string::npos) << log;

    // Other exceptions are not the start-up's to judge: they pass.
    const std::vector<SStartupStep> throwing = {{L"bad", [] { throw std::runtime_error("out of order"); }}};
    EXPECT_THROW(RunStartupSteps(L"InitCoreObjects", throwing), std::runtime_error);
    EXPECT_TRUE(RunStartupSteps(L"InitCoreObjects", {{L"fine", [] {}}}));

    // A missing resource names the step it stopped.
    const std::vector<SStartupStep> missing = {{L"attribute keys", [] { throw CVQRCError(); }}};
    EXPECT_FALSE(RunStartupSteps(L"InitCoreObjects", missing));
    const std::wstring text = CVQErrorGlobal::Snapshot().GetDescription();
    EXPECT_NE(text.find(L"resources is missing (attribute keys)"), std::wstring::npos) << qbwin::WideToUtf8(text);
}

TEST_F(CoreObjectsStartupTest, AMissingTextIsAClearError)
{
    // A resource folder whose string table lacks the title of the alias field.
    ScopedTempDir dir;
    const std::string source = ScopedTempDir::Read(std::filesystem::path(QB_DATA_DIR) / "rcdll" / "strings-1033.xml");
    const std::string broken = std::regex_replace(source, std::regex("  <string id=\"5061\">[^<]*</string>\n"), "");
    ASSERT_NE(broken, source);
    std::ofstream(dir.Path() / "strings-1033.xml") << broken;
    std::filesystem::copy_file(std::filesystem::path(QB_DATA_DIR) / "rcdll" / "strings-common.xml",
                               dir.Path() / "strings-common.xml");
    const std::wstring folder = dir.WPath();
    // A fresh process: the start-up runs once per process (its drivers are registered once).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetRCDllFolder(folder);
            LoadResourceModules();
            const bool ok = InitCoreObjects(std::make_shared<CRKGetPasswordNoUIImpl>());
            std::fprintf(stderr, "started: %d; %s\n", ok ? 1 : 0,
                         qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription()).c_str());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "started: 0; The text 5061 of display field 1 is missing");
}

} // namespace
