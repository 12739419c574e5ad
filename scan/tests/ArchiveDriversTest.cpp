/*
 * Calls the archive scan drivers directly, one step at a time, on small archives and help files
 * that each test writes to a scratch drive. ScanChildrenInfo lists an archive, Member turns a
 * listed element into a tree item plus a queue element, and that element goes back to a driver for
 * the next level. The context from one listing therefore feeds the following step, and dropping it
 * makes the item's accessor open the archive itself. Some tests also set a password prompt in the
 * accessor factory, a singleton, so it must be cleared when a test ends.
 */
#include "scan/drivers/archives/CISPD7ZElemImpl.h"
#include "scan/drivers/archives/CISPD7ZFldImpl.h"
#include "scan/drivers/archives/CISPD7ZImpl.h"
#include "scan/drivers/archives/CISPDCHMImpl.h"

#include "testsupport/database/CChmWriter.h"
#include "testsupport/database/ArchiveTestFiles.h"
#include "testsupport/scan/ScanDiscFixture.h"

#include "scan/queue/CScanCntxContainerStorageHolderImpl.h"
#include "scan/queue/ScanQueueHelpers.h"

#include "model/access/CAccessorFactory.h"
#include "model/attributes/CVQISAttrBoolean.h"
#include "model/attributes/CVQISAttrDate.h"
#include "model/attributes/CVQISAttrUInt64.h"
#include "model/helpers/ISAttrHelpers.h"

#include "core/archive/CVQPropSetImpl.h"
#include "platform/win/StrConv.h"

#include <filesystem>

using namespace VQScan;
using qbtest::EArchiveFormat;

namespace {

// A prompt that counts its questions and always gives the same password.
class CPasswordScript : public CRKGetPasswordI {
public:
    explicit CPasswordScript(std::wstring password) : m_password(std::move(password)) {}
    // Reports S_OK each time, so the caller sees an answered prompt and not a cancelled one. The
    // counter lets a test tell a refused password from a question that was not asked.
    HRESULT GetPassword(const std::wstring&, std::wstring& password) override
    {
        ++asked;
        password = m_password;
        return S_OK;
    }
    // Keeps nothing: the answer stays the one given to the constructor, whatever the caller wants
    // remembered.
    void RememberPassword(const std::wstring&) override {}
    int asked = 0;

private:
    std::wstring m_password;
};

// Holds one driver of each kind and the helpers that lead from a listing to the next driver call.
// The drive, the item tree and the scan params come from the base fixture. The test framework
// builds a new fixture for each test, so driver options and items do not carry over.
class ArchiveDriversTest : public CScanDiscFixture {
protected:
    // The factory outlives the test, so a prompt left in it would answer the next one. Done in the
    // destructor, this also happens when an ASSERT ends the test body early.
    ~ArchiveDriversTest() override { VQAcc::CAccessorFactory::Instance().SetPasswordPrompt(nullptr); }

    // A member item below parent with the element its parent's listing gave.
    std::pair<CVQISImplExPtr, SScanQueueElement> Member(const CVQISPtr& parent, const SNestedElementInfo& listed)
    {
        // An empty accessor code becomes a null pointer, so the item is added without an accessor
        // of its own; "Acc7Z" is passed on as it is.
        CVQISImplExPtr item = tree.Add(parent->GetID(), listed.name,
                                       listed.accessorCode.empty() ? nullptr : listed.accessorCode.c_str());
        SScanQueueElement element = ElementOf(item);
        // The listing's context is appended to those ElementOf supplied. It is how the next driver
        // call reaches the archive that is already open.
        element.contexts->contexts.push_back(listed.context);
        return {item, element};
    }
    // Ties the driver to the item and hands the same item back. The tests do this before
    // elementDriver's Scan, whose results they then read from the item's attributes.
    CVQISImplExPtr Attached(CVQISImplExPtr item, const CVQISPDPtr& driver)
    {
        VQVerify(SUCCEEDED(AttachISPD(*item, driver)));
        return item;
    }
    // Keeps the order of the listing, so comparing with a vector checks the order of the members
    // as well as their names.
    static std::vector<std::wstring> Names(const NestedElementArray& nested)
    {
        std::vector<std::wstring> names;
        for (const auto& n : nested)
            names.push_back(n.name);
        return names;
    }
    // Returns false when the attribute is missing, has another type or is null, and leaves value
    // as it was. The type of value follows from the attribute's GetValue, so a caller with the
    // wrong variable type does not compile.
    template <typename TAttr>
    static bool Read(const CVQISPtr& item, const wchar_t* name, decltype(std::declval<TAttr>().GetValue())& value)
    {
        CVQISAttributePtr attr;
        // The cast gives null for an attribute of another type, which then counts as not found.
        const auto typed = item->GetAttribute(name, attr) ? std::dynamic_pointer_cast<TAttr>(attr) : nullptr;
        if (!typed || typed->IsNull())
            return false;
        value = typed->GetValue();
        return true;
    }

    // Shared pointers, because Attached takes a driver as one.
    std::shared_ptr<CISPD7ZImpl> archiveDriver = std::make_shared<CISPD7ZImpl>();
    std::shared_ptr<CISPD7ZFldImpl> folderDriver = std::make_shared<CISPD7ZFldImpl>();
    std::shared_ptr<CISPD7ZElemImpl> elementDriver = std::make_shared<CISPD7ZElemImpl>();
};

} // namespace

TEST_F(ArchiveDriversTest, ZipBecomesAnItemTreeWithNestedArchivesListed)
{
    // The third field marks a folder. Its name is written with a trailing slash, which the listing
    // drops: "more/" is expected below as "more".
    const std::string inner = qbtest::BuildArchive(EArchiveFormat::Zip, {{"deep.txt", "deep"}, {"more/", "", true}});
    drive.Write("a.zip", qbtest::BuildArchive(EArchiveFormat::Zip, {{"docs/", "", true},
                                                                    {"docs/readme.txt", "hello"},
                                                                    {"b.txt", "bb"},
                                                                    {"inner.zip", inner}}));
    const CVQISImplExPtr zip = ItemAt(L"a.zip");
    NestedElementArray top;
    ASSERT_EQ(archiveDriver->ScanChildrenInfo(ElementOf(zip), params, top), S_OK);
    // Four entries go in and three come out: "docs/readme.txt" lies below "docs" and is listed
    // only when that folder is asked.
    EXPECT_EQ(Names(top), (std::vector<std::wstring>{L"docs", L"b.txt", L"inner.zip"}));
    for (const auto& element : top) {
        EXPECT_EQ(element.accessorCode, L"Acc7Z");
        EXPECT_EQ(element.context, top[0].context) << "one open archive for every member";
    }

    // A folder: the folder icon and its own members, reached through the open archive.
    auto [docs, docsElement] = Member(zip, top[0]);
    // The folder goes to its own driver, which gets the element with the archive's context and not
    // a path on the drive.
    EXPECT_EQ(folderDriver->Scan(docsElement, params), S_OK);
    VARIANT icon;
    ASSERT_EQ(GetISAttrVariant(docs, L"SDAIcon", &icon), S_OK);
    EXPECT_EQ(icon.uiVal, 102);
    NestedElementArray inDocs;
    ASSERT_EQ(folderDriver->ScanChildrenInfo(docsElement, params, inDocs), S_OK);
    // Names are relative to the folder: "readme.txt", not "docs/readme.txt".
    ASSERT_EQ(Names(inDocs), (std::vector<std::wstring>{L"readme.txt"}));
    // Members at the top carry "Acc7Z", those below a folder an empty code, so Member adds the
    // item without an accessor.
    EXPECT_EQ(inDocs[0].accessorCode, L"");

    // A file: size, date and flags from the archive.
    auto [readme, readmeElement] = Member(docs, inDocs[0]);
    Attached(readme, elementDriver);
    ASSERT_EQ(elementDriver->Scan(readmeElement, params), S_OK);
    ULONGLONG size = 0;
    ASSERT_TRUE(Read<CVQISAttrUInt64>(readme, L"FileSize", size));
    // "hello" is five bytes: the size is that of the unpacked content.
    EXPECT_EQ(size, 5u);
    std::int64_t modified = 0;
    ASSERT_TRUE(Read<CVQISAttrDate>(readme, L"ModDate", modified));
    // No entry above names a time, so this is the time the archive writer gives by default.
    EXPECT_EQ(modified, 1262304000);
    // Starts as the opposite of the expected value, so the check passes only on a flag that was
    // really read.
    bool readOnly = true;
    ASSERT_TRUE(Read<CVQISAttrBoolean>(readme, L"RdOnly", readOnly));
    EXPECT_FALSE(readOnly);

    // The nested zip is listed in its turn: extracted inside the archive's temporary folder.
    auto [nested, nestedElement] = Member(zip, top[2]);
    NestedElementArray inNested;
    // The same driver that listed the zip on the drive now gets a member of it; only the element
    // differs.
    ASSERT_EQ(archiveDriver->ScanChildrenInfo(nestedElement, params, inNested), S_OK);
    EXPECT_EQ(Names(inNested), (std::vector<std::wstring>{L"deep.txt", L"more"}));

    // Without a context the member's accessor opens the archive itself.
    auto [alone, aloneElement] = Member(zip, SNestedElementInfo{L"b.txt", L"Acc7Z", nullptr, nullptr});
    // Member has appended the null context of the hand-made element, so the list is emptied to
    // leave no entry at all.
    aloneElement.contexts->contexts.clear();
    Attached(alone, elementDriver);
    ASSERT_EQ(elementDriver->Scan(aloneElement, params), S_OK);
    ASSERT_TRUE(Read<CVQISAttrUInt64>(alone, L"FileSize", size));
    // The variable still held 5 from readme.txt; "bb" makes it 2.
    EXPECT_EQ(size, 2u);
}

TEST_F(ArchiveDriversTest, TheProfilesTypeListDecidesWhichArchivesAreListed)
{
    drive.Write("a.zip", qbtest::BuildArchive(EArchiveFormat::Zip, {{"x.txt", "x"}}));
    drive.Write("b.7z", qbtest::BuildArchive(EArchiveFormat::SevenZip, {{"y/", "", true}, {"y/z.txt", "z"}}));
    // A null list means the driver's defaults. Otherwise entries are separated by commas, with or
    // without a blank, compared without regard to case and matched whole: "z" does not match a .7z
    // file. The count is of top-level members, so b.7z gives 1 for "y" and does not count
    // "y/z.txt".
    struct {
        const wchar_t* types;
        const wchar_t* file;
        std::size_t listed;
    } cases[] = {
        {nullptr, L"a.zip", 1}, {nullptr, L"b.7z", 1}, {L"7z, rar", L"a.zip", 0},
        {L"ZIP", L"a.zip", 1},  {L"z", L"b.7z", 0},    {L"tar,7z", L"b.7z", 1},
    };
    for (const auto& c : cases) {
        // A new driver for each case, since options applied for one list would still hold in the
        // next, and the null case needs a driver that never got any.
        auto driver = std::make_shared<CISPD7ZImpl>();
        if (c.types) {
            auto options = std::make_shared<CVQPropSetImpl>();
            options->SetValue(CISPD7ZImpl::kOptTypes, PropValue(std::wstring(c.types)));
            driver->ApplyProps(options);
        }
        NestedElementArray nested;
        // A type outside the list is no error: the call succeeds and the listing stays empty.
        EXPECT_EQ(driver->ScanChildrenInfo(ElementOf(ItemAt(c.file)), params, nested), S_OK);
        EXPECT_EQ(nested.size(), c.listed) << (c.types ? qbwin::WideToUtf8(c.types) : "default") << " "
                                           << qbwin::WideToUtf8(c.file);
    }
    // Decided from the name alone, as neither file exists on the drive. This driver has had no
    // options applied, so its default list is what counts.
    EXPECT_TRUE(archiveDriver->AcceptsFile(L"BIG.ZIP"));
    EXPECT_FALSE(archiveDriver->AcceptsFile(L"page.chm"));
}

TEST_F(ArchiveDriversTest, EncryptedZipWithAWrongPasswordIsUnreadable)
{
    const std::string inner = qbtest::BuildArchive(EArchiveFormat::Zip, {{"deep.txt", "deep"}});
    drive.Write("secret.zip", qbtest::BuildArchive(EArchiveFormat::Zip, {{"inner.zip", inner}}, "right"));
    auto prompt = std::make_shared<CPasswordScript>(L"wrong");
    VQAcc::CAccessorFactory::Instance().SetPasswordPrompt(prompt);

    const CVQISImplExPtr zip = ItemAt(L"secret.zip");
    NestedElementArray top;
    // Zip encryption covers the content of the members and not their names, so the outer listing
    // succeeds even though the password is wrong.
    ASSERT_EQ(archiveDriver->ScanChildrenInfo(ElementOf(zip), params, top), S_OK);
    ASSERT_EQ(Names(top), (std::vector<std::wstring>{L"inner.zip"}));
    auto [nested, nestedElement] = Member(zip, top[0]);
    NestedElementArray inNested;
    // Listing the nested zip needs its content, and here the wrong password counts. The cast is
    // needed because the literal is too large for a signed 32-bit value.
    EXPECT_EQ(archiveDriver->ScanChildrenInfo(nestedElement, params, inNested), static_cast<HRESULT>(0x80840066));
    EXPECT_TRUE(inNested.empty());
    // At least once: how often a driver asks again after a wrong password is left open.
    EXPECT_GE(prompt->asked, 1);
}

TEST_F(ArchiveDriversTest, MemberNamesNeverLeaveTheTemporaryFolder)
{
    const std::string inner = qbtest::BuildArchive(EArchiveFormat::Zip, {{"deep.txt", "deep"}});
    // One name climbs a single level and the other two. The first is itself a zip, so that listing
    // it as a nested archive calls for its content.
    drive.Write("evil.zip", qbtest::BuildArchive(EArchiveFormat::Zip, {{"../x.zip", inner}, {"../../y.txt", "y"}}));
    const CVQISImplExPtr zip = ItemAt(L"evil.zip");
    NestedElementArray top;
    ASSERT_EQ(archiveDriver->ScanChildrenInfo(ElementOf(zip), params, top), S_OK);
    for (const auto& element : top) {
        auto [member, memberElement] = Member(zip, element);
        NestedElementArray listed;
        // The result is ignored on purpose: a member may be listed or refused, and only the places
        // where files turn up matter.
        archiveDriver->ScanChildrenInfo(memberElement, params, listed);
    }
    // The folders looked at are the drive's own, the one above it and, for the name with two steps
    // up, the one above that.
    const std::filesystem::path outside = drive.Path().parent_path();
    EXPECT_FALSE(std::filesystem::exists(drive.Path() / "x.zip"));
    EXPECT_FALSE(std::filesystem::exists(outside / "x.zip"));
    EXPECT_FALSE(std::filesystem::exists(outside / "y.txt"));
    EXPECT_FALSE(std::filesystem::exists(outside.parent_path() / "y.txt"));
}

TEST_F(ArchiveDriversTest, HelpFilesListTheirPagesWithoutAskingAndTheirAccessorsOpenFolders)
{
    // Holds two entries whose names start with # or $, one page, and one folder with a file in it.
    qbtest::CChmWriter chm;
    chm.Add("/#SYSTEM", "sys");
    chm.Add("/$FIftiMain", "index");
    chm.Add("/index.html", "<html/>");
    chm.Add("/pics/", "");
    chm.Add("/pics/a.png", "png");
    drive.Write("help.chm", chm.Build());
    auto prompt = std::make_shared<CPasswordScript>(L"never");
    VQAcc::CAccessorFactory::Instance().SetPasswordPrompt(prompt);

    const CVQISImplExPtr help = ItemAt(L"help.chm");
    // A plain local object will do, since this driver is not attached to an item.
    CISPDCHMImpl driver;
    EXPECT_TRUE(driver.AcceptsFile(L"Manual.CHM"));
    NestedElementArray top;
    ASSERT_EQ(driver.ScanChildrenInfo(ElementOf(help), params, top), S_OK);
    // Five entries become two names: those starting with # and $ are left out, and "a.png" waits
    // below "pics".
    EXPECT_EQ(Names(top), (std::vector<std::wstring>{L"index.html", L"pics"}));
    EXPECT_EQ(top[0].accessorCode, L"AccCHM");
    EXPECT_EQ(prompt->asked, 0);

    // The accessor of a top-level member opens the help file's root, of a deeper one its folder.
    const CVQISImplExPtr page = tree.Add(help->GetID(), L"index.html", L"AccCHM");
    const CVQISImplExPtr pics = tree.Add(help->GetID(), L"pics", L"AccCHM");
    // Added without an accessor code; the loop below names the accessor kind itself when it
    // creates one.
    const CVQISImplExPtr picture = tree.Add(pics->GetID(), L"a.png");
    struct {
        CVQISPtr item;
        std::vector<std::wstring> names;
    } cases[] = {{page, {L"index.html", L"pics"}}, {picture, {L"a.png"}}};
    for (const auto& c : cases) {
        VQAcc::CAccessorPtr accessor;
        ASSERT_TRUE(VQAcc::CAccessorFactory::Instance().CreateAccessor(VQAcc::kAccCHM, c.item, accessor));
        EXPECT_FALSE(accessor->IsDirectMedium());
        std::shared_ptr<CVQStorageI> folder;
        // What opens is the storage around the item and not the item: for "index.html" that is the
        // root with both names, for "a.png" the folder "pics".
        ASSERT_EQ(accessor->OpenParentStorage(folder), S_OK);
        SElementInfoExList list;
        folder->GetElementsInfo(0, list);
        // Names starting with # and $ are skipped here, so the result can be compared with what
        // the driver lists.
        std::vector<std::wstring> names;
        for (const auto& e : list)
            if (e.name[0] != L'#' && e.name[0] != L'$')
                names.push_back(e.name);
        EXPECT_EQ(names, c.names);
    }
    // Counted again, because opening the storages must not ask for a password either.
    EXPECT_EQ(prompt->asked, 0);
}
