/*
 * Tests what the common base of the drivers answers when a derived driver adds next to nothing:
 * extension matching, the default results of the optional calls, and the type text of an item. The
 * fixture pairs such a plain driver with a tree builder that supplies the items.
 */
#include "model/drivers/CVQISPDBaseImpl.h"
#include "scan/base/SScanParams.h"
#include "scan/queue/SScanQueueElement.h"
#include "testsupport/model/CISTreeTestBuilder.h"

#include "core/resources/VQResources.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

namespace {

// A driver of the base alone: what every driver answers unless it says otherwise.
class CPlainDriver : public CVQISPDBaseImpl {
public:
    // The code can be passed in so that a test can also make a driver without one.
    explicit CPlainDriver(std::uint32_t code = MakeISPDCode("PLAN")) : CVQISPDBaseImpl(L"DrvPlain", code, 0x0100) {}
    HRESULT Scan(const VQScan::SScanQueueElement&, const VQScan::SScanParams&) override { return S_OK; }
    bool IsContainer() const override { return false; }
};

class CVQISPDBaseImplTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SetRCDllFolder(QB_DATA_DIR L"/rcdll"); }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    // Makes a fresh item on each call, since the type text is derived from an item's name.
    std::wstring TypeOf(const std::wstring& pathPart) { return driver.GetTypeText(tree.Add(0, pathPart)); }

    CISTreeTestBuilder tree;
    CPlainDriver driver;
};

TEST_F(CVQISPDBaseImplTest, FileExtensionInListIgnoresCaseAndNeedsAnExtension)
{
    // Entries carry their dot and the list ends with a null pointer, which is how the search knows
    // where to stop.
    static const wchar_t* const kExtensions[] = {L".mp3", L".jpeg", nullptr};
    // The extension starts at the last dot, so "a.b.Jpeg" matches while "mp3" has none. A name
    // that is nothing but ".mp3" still counts. The whole extension must agree: ".mp" and ".mp3x"
    // both fail.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"song.mp3", true}, {L"SONG.MP3", true},   {L"a.b.Jpeg", true}, {L"mp3", false},
        {L"song.mp", false}, {L"song.mp3x", false}, {L"", false},        {L".mp3", true},
    };
    for (const auto& [name, accepted] : cases)
        EXPECT_EQ(CVQISPDBaseImpl::FileExtensionInList(name, kExtensions), accepted) << qbwin::WideToUtf8(name);
    EXPECT_FALSE(CVQISPDBaseImpl::FileExtensionInList(L"song.mp3", nullptr));
}

TEST_F(CVQISPDBaseImplTest, SlotsTheBaseAnswersForEveryDriver)
{
    const VQScan::SScanQueueElement element;
    const VQScan::SScanParams params;
    // Starts with three elements to show that the call empties the array and doesn't just leave it
    // alone.
    VQScan::NestedElementArray nested(3);
    EXPECT_EQ(driver.ScanChildrenInfo(element, params, nested), S_OK);
    EXPECT_TRUE(nested.empty());
    std::shared_ptr<VQAcc::CAccessorI> accessor;
    std::shared_ptr<CVQStorageI> storage;
    EXPECT_EQ(driver.OpenContainerStorage(element, accessor, storage),
              E_UNEXPECTED);
    EXPECT_FALSE(driver.AcceptsFile(L"a.txt"));
    EXPECT_FALSE(driver.HasSecondFileTest());
    EXPECT_EQ(driver.GetLevel(), kISPDLevelContent);
    std::uint32_t code = 0;
    EXPECT_TRUE(driver.GetCode(&code));
    EXPECT_EQ(code, MakeISPDCode("PLAN"));
    // A driver without a code answers false, so callers must check the result before they use the
    // number.
    EXPECT_FALSE(CPlainDriver(kNoISPDCode).GetCode(&code));
    std::shared_ptr<CVQAttrGroupI> group;
    // S_FALSE is a success code: a caller that tests with FAILED alone would go on with an empty
    // group.
    EXPECT_EQ(driver.CreateAttrGroup(group), S_FALSE);
    EXPECT_EQ(group, nullptr);
}

TEST_F(CVQISPDBaseImplTest, TypeTextIsTheDesktopsNameOfTheExtensionElseFile)
{
    const std::wstring generic = LoadResStringOrThrow(CVQISPDBaseImpl::kGenericTypeTextId);
    const std::wstring text = TypeOf(L"notes.txt");
    EXPECT_FALSE(text.empty());
    // The wording belongs to the desktop and its language, so the texts are compared with one
    // another and never with a fixed string.
    EXPECT_NE(text, generic);
    EXPECT_EQ(TypeOf(L"PHOTO.JPG"), TypeOf(L"photo.jpg"));
    EXPECT_NE(TypeOf(L"photo.jpg"), text);
    // An unregistered extension, no extension and an empty name all fall back to the generic text.
    for (const wchar_t* unknown : {L"data.qbzz", L"README", L""})
        EXPECT_EQ(TypeOf(unknown), generic) << qbwin::WideToUtf8(unknown);
}

} // namespace
