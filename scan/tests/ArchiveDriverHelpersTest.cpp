/*
 * Tests the helpers for archive files: matching a file name against a type list, naming the
 * content of a single compressed file, listing a container's elements, copying a member's
 * properties to an item and turning archive times into dates. The name helpers are driven by
 * tables of cases. The listing and property tests write a real archive to a temporary folder, open
 * it through C7ZStorageImpl and pass the open storage to the helper. Property tests write into
 * items from MemberItems, whose attributes are then read back.
 */
#include "scan/drivers/archives/ArchiveDriverHelpers.h"

#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/database/CChmWriter.h"
#include "testsupport/model/AttrGroupTestProviders.h"
#include "testsupport/model/CISTreeTestBuilder.h"
#include "testsupport/database/ArchiveTestFiles.h"

#include "scan/queue/CScanCntxContainerStorageHolderImpl.h"

#include "model/attributes/CVQISAttrDate.h"
#include "model/helpers/ISAttrHelpers.h"

#include "database/archives/C7ZStorageImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"

#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace VQScan;
using qbtest::EArchiveFormat;
using qbtest::SArchiveMember;

namespace {

constexpr const wchar_t* kDefaultTypes = L"7z, arj, bz2, cab, cpio, deb, gz, iso, lzh, rar, rpm, tar, z, zip";

// Gives null when the file does not open or its storage is of another class; the EXPECT only
// records a failure, so each caller asserts the result before using it. The callers declare the
// folder before the archive, so the archive is released before the folder goes.
std::shared_ptr<C7ZStorageImpl> OpenArchive(const ScopedTempDir& dir, const std::string& name, const std::string& bytes)
{
    dir.Write(name, bytes);
    std::shared_ptr<CVQStorageI> storage;
    EXPECT_EQ(C7ZStorageImpl::OpenRootStorage(dir.WPath(name), std::make_shared<CRKGetPasswordNoUIImpl>(), storage),
              S_OK);
    return std::dynamic_pointer_cast<C7ZStorageImpl>(storage);
}

// An item that takes the six attributes an archive member gets.
class MemberItems {
public:
    CVQISImplExPtr Make()
    {
        CVQISImplExPtr item = tree.Add(0, L"member");
        std::shared_ptr<CVQAttrGroupI> group;
        VQVerify(SUCCEEDED(m_provider.CreateAttrGroup(group)));
        // The group gives the item the attributes named in m_provider, so it has to be attached
        // before a helper writes to them.
        item->AddAttrGroup(group);
        return item;
    }
    static bool Has(const CVQISPtr& item, const wchar_t* name)
    {
        CVQISAttributePtr attr;
        // An attribute that exists but is null counts as absent, which is how the tests see that a
        // helper wrote nothing.
        return item->GetAttribute(name, attr) && attr && !attr->IsNull();
    }
    static LONGLONG Date(const CVQISPtr& item, const wchar_t* name)
    {
        CVQISAttributePtr attr;
        const auto date = item->GetAttribute(name, attr) ? std::dynamic_pointer_cast<CVQISAttrDate>(attr) : nullptr;
        // A missing, null or differently typed attribute gives -1, so a comparison with a real
        // time fails instead of dereferencing null.
        return date && !date->IsNull() ? date->GetValue() : -1;
    }

    CISTreeTestBuilder tree;

private:
    // The names and types have to agree with those the tests look up; Date, for one, finds a value
    // only in an attribute of the date type.
    attrtest::CTestProvider m_provider{L"ArchiveMember",
                                       0x5A374C45,
                                       {{L"FileSize", ISATTR_UINT64},
                                        {L"PackedSz", ISATTR_UINT64},
                                        {L"CrtDate", ISATTR_DATE},
                                        {L"ModDate", ISATTR_DATE},
                                        {L"RdOnly", ISATTR_BOOLEAN},
                                        {L"AHidden", ISATTR_BOOLEAN}},
                                       0x0100,
                                       false};
};

} // namespace

TEST(ArchiveDriverHelpers, TypesAreListedWholeWithoutRegardToCase)
{
    // The last suffix has to equal a whole entry: "a.tar.gz" is listed through gz, while "zip" and
    // "trailing." have no suffix to compare. Commas, blanks and tabs all separate, also in runs,
    // so "zip\ttar  ,,gz" holds three types and " , " none.
    struct {
        const wchar_t* list;
        const wchar_t* file;
        bool listed;
    } cases[] = {
        {kDefaultTypes, L"photos.zip", true},   {kDefaultTypes, L"PHOTOS.ZIP", true},
        {kDefaultTypes, L"a.tar.gz", true},     {kDefaultTypes, L"old.Z", true},
        {kDefaultTypes, L"notes.txt", false},   {kDefaultTypes, L"zip", false},
        {kDefaultTypes, L"trailing.", false},   {L"7z, rar", L"old.z", false}, // "z" is no part of "7z"
        {L"7z, rar", L"a.7", false},            {L"ZIP", L"a.zip", true},
        {L"zip\ttar  ,,gz", L"a.tar", true},    {L"zip\ttar  ,,gz", L"a.gz", true},
        {L"", L"a.zip", false},                 {L" , ", L"a.zip", false},
        // A compressed tarball's short form counts as its compression; the compressions the
        // list has no type for are always listed.
        {L"gz", L"a.tgz", true},                {L"tar", L"a.tgz", false},
        {L"bz2", L"a.TBZ2", true},              {L"zip", L"a.taz", false},
        {L"", L"a.tar.xz", true},               {L"", L"a.txz", true},
        {L"", L"notes.zst", true},              {L"", L"a.lz", true},
    };
    // The message names both list and file, because files such as "a.zip" and "a.tgz" occur with
    // several lists.
    for (const auto& c : cases)
        EXPECT_EQ(ArchiveTypeListed(c.list, c.file), c.listed)
            << qbwin::WideToUtf8(c.list) << " / " << qbwin::WideToUtf8(c.file);
}

TEST(ArchiveDriverHelpers, ASingleCompressedFileHoldsItsNameWithoutTheSuffix)
{
    // Only the last suffix is taken off, whatever its case, and the rest keeps its spelling:
    // "ls.1.gz" gives "ls.1". The result is empty for ".gz", where no name would remain, for "gz",
    // which has no suffix, and for "a.tgz", although its long form "a.tar.gz" would be a
    // compressed stream.
    const struct {
        const wchar_t* file;
        const wchar_t* content; // empty: no single compressed stream
    } cases[] = {
        {L"ls.1.gz", L"ls.1"},        {L"notes.txt.BZ2", L"notes.txt"}, {L"a.tar.xz", L"a.tar"},
        {L"data.zst", L"data"},       {L"old.Z", L"old"},               {L"x.lzma", L"x"},
        {L"y.lz", L"y"},              {L"a.tgz", L""},                  {L"a.zip", L""},
        {L".gz", L""},                {L"gz", L""},                     {L"notes.txt", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompressedStreamContentName(c.file), c.content) << qbwin::WideToUtf8(c.file);
}

TEST(ArchiveDriverHelpers, ElementsAreListedWithTheirFolderAsContext)
{
    ScopedTempDir dir;
    const auto archive =
        OpenArchive(dir, "a.zip",
                    qbtest::BuildArchive(EArchiveFormat::Zip, {{"docs/", "", true}, {"docs/a.txt", "a"}, {"b.txt", "bb"}}));
    ASSERT_NE(archive, nullptr);
    // Starts with five blank elements, so the size of 2 below also shows that the call replaces
    // what the array held instead of appending to it.
    NestedElementArray nested(5);
    ListContainerElements(archive, nullptr, L"Acc7Z", EArchiveNames::All, nested);
    // Only direct elements are listed: "docs/a.txt" lies inside docs and must not appear beside
    // it.
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(nested[0].name, L"docs");
    EXPECT_EQ(nested[1].name, L"b.txt");
    for (const auto& element : nested) {
        EXPECT_EQ(element.accessorCode, L"Acc7Z");
        const auto context = VQQueryInterface<CScanCntxContainerStorageHolderImpl>(element.context,
                                                                                   IID_CScanCntxContainerStorageHolder);
        ASSERT_NE(context, nullptr);
        std::shared_ptr<CVQStorageI> folder;
        context->Get(nullptr, &folder);
        // Compares pointers: the context must hold the very storage that was listed, not another
        // one opened on the same file.
        EXPECT_EQ(folder, archive);
    }
}

TEST(ArchiveDriverHelpers, HelpFilesLeaveTheirOwnEntriesOut)
{
    ScopedTempDir dir;
    qbtest::CChmWriter chm;
    // The two entries starting with "/#" and "/$" are the ones WithoutInternal has to drop; the
    // other names show that ordinary content stays.
    chm.Add("/#SYSTEM", "sys");
    chm.Add("/$FIftiMain", "index");
    chm.Add("/index.html", "<html/>");
    chm.Add("/pics/", "");
    chm.Add("/pics/a.png", "png");
    const auto help = OpenArchive(dir, "help.chm", chm.Build());
    ASSERT_NE(help, nullptr);
    NestedElementArray nested;
    ListContainerElements(help, nullptr, L"AccCHM", EArchiveNames::WithoutInternal, nested);
    std::vector<std::wstring> names;
    for (const auto& element : nested)
        names.push_back(element.name);
    // Comparing the whole list also fails on an extra element or another order. "a.png" is missing
    // because it lies below pics.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"index.html", L"pics"}));
}

TEST(ArchiveDriverHelpers, MemberPropertiesComeFromTheArchiveAndMissingTimesWriteNothing)
{
    ScopedTempDir dir;
    const std::string content(1000, 'x');
    const auto archive = OpenArchive(dir, "a.zip",
                                     qbtest::BuildArchive(EArchiveFormat::Zip, {{"docs/", "", true},
                                                                                {"docs/readme.txt", content}}));
    ASSERT_NE(archive, nullptr);
    MemberItems items;

    std::shared_ptr<CVQStorageI> docs;
    // The member is reached through the storage of its folder, so the name passed to the helper is
    // relative to docs.
    ASSERT_EQ(archive->CreateStorage(L"docs", VQSTG_OPEN_EXISTING, docs), S_OK);
    const auto readme = items.Make();
    RetrieveArchiveElemProperties(dynamic_cast<C7ZStorageImpl&>(*docs), L"readme.txt", *readme);
    VARIANT value;
    ASSERT_EQ(GetISAttrVariant(readme, L"FileSize", &value), S_OK);
    // The size is that of the content, 1000 bytes, not what it takes up in the zip.
    EXPECT_EQ(value.ullVal, 1000u);
    EXPECT_FALSE(MemberItems::Has(readme, L"PackedSz")) << "libarchive lists no packed sizes";
    EXPECT_EQ(MemberItems::Date(readme, L"ModDate"), 1262304000);

    // A zip always holds a modification time; a 7z member may hold none.
    const auto timeless = OpenArchive(dir, "t.7z", qbtest::BuildArchive(EArchiveFormat::SevenZip,
                                                                        {{"notime.txt", "abc", false, std::nullopt}}));
    ASSERT_NE(timeless, nullptr);
    const auto notime = items.Make();
    RetrieveArchiveElemProperties(*timeless, L"notime.txt", *notime);
    // The size shows that the member was found and read, so the missing dates below come from the
    // archive holding none and not from a failed lookup.
    EXPECT_TRUE(MemberItems::Has(notime, L"FileSize"));
    EXPECT_FALSE(MemberItems::Has(notime, L"ModDate")) << "never the scan time as a file date";
    EXPECT_FALSE(MemberItems::Has(notime, L"CrtDate"));

    const auto missing = items.Make();
    // A name the archive does not hold is an error to the caller, not an item left without values.
    EXPECT_THROW(RetrieveArchiveElemProperties(*archive, L"none.txt", *missing), CVQError);
}

TEST(ArchiveDriverHelpers, ArchiveTimesBecomeDatesAndEmptyOnesNothing)
{
    // A recognisable start value: it must still be 7 after both refused conversions, which shows
    // that a failure leaves the output alone.
    LONGLONG date = 7;
    VARIANT empty;
    EXPECT_FALSE(ArchiveTimeToDate(empty, date));
    VARIANT text = qbwin::MakeVariantBstr(L"2010-01-01");
    EXPECT_FALSE(ArchiveTimeToDate(text, date));
    EXPECT_EQ(date, 7);

    VARIANT fileTime;
    fileTime.vt = VT_FILETIME;
    // The 64-bit file time travels in ullVal. The conversion has to undo TimeTToFileTime and come
    // back to the same count of seconds since 1970.
    fileTime.ullVal = static_cast<std::uint64_t>(qbwin::FileTimeToInt64(qbwin::TimeTToFileTime(1262304000)));
    ASSERT_TRUE(ArchiveTimeToDate(fileTime, date));
    EXPECT_EQ(date, 1262304000);

    // A member's time is its local time read back, as the C library reads it back, also in the
    // hour a change of offset reads twice (every ten minutes around the autumn change of 2024).
    ScopedEnv tz("TZ", std::string("Europe/Berlin"));
    int readTwice = 0;
    // The middle value is 01:00 UTC on 27 October 2024, when Berlin's clocks go from 03:00 back to
    // 02:00. The loop covers three hours on either side, and the odd 7 seconds show that seconds
    // survive the conversion.
    for (std::time_t t = 1729990800 - 3 * 3600 + 7; t <= 1729990800 + 3 * 3600; t += 600) {
        std::tm local{};
        ASSERT_TRUE(::localtime_r(&t, &local));
        // With -1 mktime has to work out the offset itself. 00:30 and 01:30 UTC both read 02:30 in
        // Berlin, so one of them comes back an hour off; keeping the flag from localtime_r would
        // hide that.
        local.tm_isdst = -1;
        const std::time_t readBack = std::mktime(&local);
        readTwice += readBack != t;
        fileTime.ullVal = static_cast<std::uint64_t>(qbwin::FileTimeToInt64(qbwin::TimeTToFileTime(t)));
        ASSERT_TRUE(ArchiveTimeToDate(fileTime, date));
        EXPECT_EQ(date, readBack) << t;
    }
    // Guards the loop itself: if the time zone did not take effect, each time would read back
    // unchanged and the comparisons would never meet the doubled hour.
    EXPECT_GT(readTwice, 0);
    // The type is still VT_FILETIME here, so it is the value with all bits set that must be
    // refused.
    fileTime.ullVal = static_cast<std::uint64_t>(-1); // no file time
    EXPECT_FALSE(ArchiveTimeToDate(fileTime, date));
}
