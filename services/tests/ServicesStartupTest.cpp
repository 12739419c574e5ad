#include "services/startup/ServicesStartup.h"

#include "services/cddb/CCDDBClientImpl.h"
#include "services/cddb/CConnection.h"

#include "catalog/sessions/ReadISMediaFiles.h"
#include "scan/cddb/CDDBClient.h"

#include "core/uicontext/CVQUICntxBaseImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"

#include "testsupport/scan/CCDDBClientDouble.h"

#include <gtest/gtest.h>

namespace {

class CNoSession : public CVQISMediaReaderCallbackI {
public:
    bool OnItemRead(const CVQISPtr&, const SISReadingRecord&) override { return true; }
    HRESULT EndSession(const VQReadISMedia::CSessionInfo&) override { return S_OK; }
    HRESULT CancelSession() override { return S_OK; }
};

// The start-up runs once per process, so one test looks at everything it installs: the
// media-reading walk into the media-reading module's slot, and the program's CDDB client with
// its defaults into the scan's seam.
TEST(ServicesStartupTest, TheStartUpInstallsTheWalkAndTheCDDBClient)
{
    CNoSession callback;
    VQReadISMedia::CSessionInfo info(1);
    const auto ui = std::make_shared<CVQUICntxBaseImpl>();
    ASSERT_EQ(ReadISMediaFiles(nullptr, ui, nullptr, callback, info), E_NOTIMPL);
    const ScopedCDDBClient restore(nullptr);

    ASSERT_TRUE(InitServiceObjects(std::make_shared<CRKGetPasswordNoUIImpl>()));

    // The walk refuses a missing root: it is the one installed now.
    const HRESULT hr = ReadISMediaFiles(nullptr, ui, nullptr, callback, info);
    EXPECT_NE(hr, E_NOTIMPL);
    EXPECT_TRUE(FAILED(hr));
    std::uint32_t files = 0;
    EXPECT_FALSE(info.GetFilesScanned(files));
    SetReadISMediaFiles(nullptr);

    const VQCDDB::CClientPtr client = VQCDDB::GetCDDBClient();
    ASSERT_NE(std::dynamic_pointer_cast<VQCDDB::CCDDBClientImpl>(client), nullptr);
    VQCDDB::SSettings settings;
    client->SetDefaultSettings(settings);
    EXPECT_EQ(settings.serverHost, L"gnudb.gnudb.org");
    EXPECT_EQ(settings.helloHost, L"localhost");
    EXPECT_EQ(settings.postFlag, 1);
    EXPECT_NE(dynamic_cast<VQCDDB::CConnection*>(client->CreateConnection().get()), nullptr);
}

} // namespace
