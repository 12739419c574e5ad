#include "services/startup/ServicesStartup.h"

#include "model/access/CAccessorFactory.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "scan/sandbox/ExtractorRequests.h"
#include "services/settings/CVQAppSettings.h"
#include "services/settings/VQAppSettingsFile.h"
#include "testsupport/ScopedTempDir.h"

#include "database/archives/CRKGetPasswordNoUIImpl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

// The start-up runs once per process: it starts the engine's core objects with the
// program's password prompt.
TEST(ServicesStartupTest, TheStartUpStartsTheCoreObjectsWithThePrompt)
{
    const auto prompt = std::make_shared<CRKGetPasswordNoUIImpl>();
    ASSERT_TRUE(InitServiceObjects(prompt));
    EXPECT_EQ(VQAcc::CAccessorFactory::Instance().GetPasswordPrompt(), prompt);
    EXPECT_NE(GetISPDPool().GetByName(L"DrvFSDirectory"), nullptr);
}

// The settings file's "ExtractorSeconds" becomes the wall time of the pool the scan uses; a
// value the pool cannot take gives the default.
TEST(ServicesStartupTest, TheExtractorPoolTakesItsWallTimeFromTheSettings)
{
    using namespace VQScan::Extractor;
    const struct {
        const char* value;
        std::chrono::milliseconds wallTime;
    } cases[] = {
        {"1", std::chrono::seconds(1)},
        {"600", std::chrono::seconds(600)},
        {"0", std::chrono::seconds(30)},
        {"86400", std::chrono::seconds(30)},
        {"a minute", std::chrono::seconds(30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ScopedTempDir dir;
        std::filesystem::create_directories(dir.Path() / "program");
        dir.Write("program/settings.ini", std::string("[Settings\\CommonScan]\nExtractorSeconds=") + c.value + "\n");
        SAppSettingsPlaces places;
        places.programFolder = dir.WPath("program");
        places.userFolder = dir.WPath("user");
        places.canCreateFileIn = [](const std::wstring&) { return false; };
        CVQAppSettings settings;
        ASSERT_EQ(S_OK, LoadAppSettings(settings, places));
        InstallExtractorPool(settings);
        const SPoolOptions& options = GetExtractorPool()->GetOptions();
        EXPECT_EQ(c.wallTime, options.wallTime);
        EXPECT_EQ(FindExtractorProgram(), options.program);
        EXPECT_EQ(DefaultPoolSize(), options.size);
    }
    // A record changed in the program, not loaded, is held to the same range.
    CVQAppSettings settings;
    settings.m_nExtractorSeconds = -1;
    InstallExtractorPool(settings);
    EXPECT_EQ(std::chrono::milliseconds(std::chrono::seconds(30)), GetExtractorPool()->GetOptions().wallTime);
    SetExtractorPool(nullptr);
}

} // namespace
