#include "services/cddb/CCDDBClientImpl.h"
#include "services/cddb/CConnection.h"
#include "services/startup/ServicesStartup.h"

#include "testsupport/scan/CCDDBClientDouble.h"

#include "scan/cddb/CDDBClient.h"

#include <gtest/gtest.h>

// Start-up puts the program's client in the scan's seam, with the program's defaults.
TEST(ServicesStartup, InstallsTheCDDBClient)
{
    const ScopedCDDBClient restore(nullptr);
    ASSERT_TRUE(InitServiceObjects());
    const VQCDDB::CClientPtr client = VQCDDB::GetCDDBClient();
    ASSERT_NE(std::dynamic_pointer_cast<VQCDDB::CCDDBClientImpl>(client), nullptr);
    VQCDDB::SSettings settings;
    client->SetDefaultSettings(settings);
    EXPECT_EQ(settings.serverHost, L"gnudb.gnudb.org");
    EXPECT_EQ(settings.helloHost, L"localhost");
    EXPECT_EQ(settings.postFlag, 1);
    EXPECT_NE(dynamic_cast<VQCDDB::CConnection*>(client->CreateConnection().get()), nullptr);
}
