/*
 * Runs the checksum service on items of a temporary disc and reads the result back from the item's
 * attribute. The return code and the attribute are checked together: S_OK with a value for a
 * regular file, S_OK without one for a folder, S_FALSE without one where the service passes an
 * entry over or the scan is stopped, and a failure code for an entry that is not on the disc. The
 * service also has to describe itself as a switch with nothing to configure.
 */
#include "scan/drivers/fs/CVQISPDFSDirImpl.h"
#include "scan/base/SScanParams.h"
#include "scan/services/CVQScanSvcCRCImpl.h"
#include "testsupport/scan/ScanDiscFixture.h"

#include "core/uicontext/CVQUICntxBaseImpl.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/stat.h>

using namespace VQScan;

namespace {

// Reports a stop from the very first question, so a scan using it is already broken off when the
// service starts.
class CSetBreaker : public CVQBreakerI {
public:
    bool IsBroken() override { return true; }
};

class CVQScanSvcCRCImplTest : public CScanDiscFixture {
protected:
    // The stop test casts this context back to its concrete type to give it a breaker.
    CVQScanSvcCRCImplTest() { params.uiContext = std::make_shared<CVQUICntxBaseImpl>(); }

    HRESULT Process(const CVQISPtr& item) { return service.Process(ElementOf(item), queue, kScanSvcModeAdd, params); }
    // Keeps "no checksum" apart from a checksum of 0, which is the valid result for an empty file.
    static std::optional<DWORD> Crc(const CVQISPtr& item)
    {
        CVQISAttributePtr attr;
        if (!item->GetAttribute(L"SDACRC", attr) || !attr || attr->IsNull())
            return std::nullopt;
        return std::dynamic_pointer_cast<CVQISAttrDword>(attr)->GetValue();
    }

    CVQScanSvcCRCImpl service;
};

TEST_F(CVQScanSvcCRCImplTest, ChecksumOfEveryRegularFile)
{
    drive.Write("check", "123456789");
    drive.Write("empty", "");
    // 0xCBF43926 is the published check value of CRC-32 for the nine digits "123456789"; no input
    // at all gives 0.
    const std::pair<const wchar_t*, DWORD> cases[] = {{L"check", 0xCBF43926u}, {L"empty", 0u}};
    for (const auto& [name, crc] : cases) {
        auto item = tree.Add(disc->GetID(), name);
        EXPECT_EQ(Process(item), S_OK);
        EXPECT_EQ(Crc(item), crc);
    }
}

TEST_F(CVQScanSvcCRCImplTest, FoldersSpecialFilesAndStoppedScansGetNone)
{
    std::filesystem::create_directories(drive.Path() / "dir");
    auto folder = tree.Add(disc->GetID(), L"dir");
    ASSERT_EQ(AttachISPD(*folder, std::make_shared<CVQISPDFSDirImpl>()), S_OK);
    EXPECT_EQ(Process(folder), S_OK);
    EXPECT_FALSE(Crc(folder));

    // Nobody writes to the FIFO: opening it would block the scan. Links are entries of
    // their own, whether they lead to a file, nowhere or round in a loop.
    ASSERT_EQ(::mkfifo((drive.Path() / "pipe").c_str(), 0644), 0);
    std::filesystem::create_symlink("pipe", drive.Path() / "link");
    drive.Write("target", "123456789");
    std::filesystem::create_symlink("target", drive.Path() / "to-file");
    std::filesystem::create_symlink("nowhere", drive.Path() / "dangling");
    std::filesystem::create_symlink("loop-b", drive.Path() / "loop-a");
    std::filesystem::create_symlink("loop-a", drive.Path() / "loop-b");
    for (const wchar_t* name : {L"pipe", L"link", L"to-file", L"dangling", L"loop-a"}) {
        SCOPED_TRACE(qbwin::WideToUtf8(name));
        auto item = tree.Add(disc->GetID(), name);
        // S_FALSE, not a failure: the entry exists but has no content of its own to sum.
        EXPECT_EQ(Process(item), S_FALSE);
        EXPECT_FALSE(Crc(item));
    }

    auto missing = tree.Add(disc->GetID(), L"missing");
    EXPECT_TRUE(FAILED(Process(missing)));
    EXPECT_FALSE(Crc(missing));

    drive.Write("data", "123456789");
    auto stopped = tree.Add(disc->GetID(), L"data");
    // Has to come last, as params serves the whole test and every later Process would be stopped
    // too. The file has the content that gives a checksum in the test above, so only the breaker
    // can account for the missing one.
    std::static_pointer_cast<CVQUICntxBaseImpl>(params.uiContext)->SetBreaker(std::make_shared<CSetBreaker>());
    EXPECT_EQ(Process(stopped), S_FALSE);
    EXPECT_FALSE(Crc(stopped));
}

TEST_F(CVQScanSvcCRCImplTest, ASwitchWithoutOptions)
{
    EXPECT_EQ(std::wstring(service.GetName()), L"SS_CRC");
    EXPECT_EQ(service.GetVersion(), 0x0100);
    EXPECT_FALSE(service.HasPreprocess());
    const CVQPropSetPtr props = service.GetProps();
    // Both start as the opposite of what is expected, so a getter that leaves them untouched fails
    // the test.
    bool configurable = true, switchable = false;
    ASSERT_TRUE(props->GetValueBool(kCOPropConfigurable, configurable));
    ASSERT_TRUE(props->GetValueBool(kCOPropSwitchable, switchable));
    EXPECT_FALSE(configurable);
    EXPECT_TRUE(switchable);
    std::wstring name;
    ASSERT_TRUE(props->GetValueString(kCOPropDisplayName, name));
    EXPECT_FALSE(name.empty());
}

} // namespace
