// Whole scans of archives and audio CDs into a real catalogue.
#include "testsupport/fulltext/FullTextTestSupport.h"
#include "testsupport/model/ISAttrTestValue.h"
#include "testsupport/database/ArchiveTestFiles.h"
#include "testsupport/scan/CCDDBClientDouble.h"
#include "testsupport/scan/CCDTocSourceFake.h"
#include "testsupport/scan/ScannerFixture.h"

#include "scan/cdaudio/CVQCDAudioInfo.h"
#include "scan/drivers/archives/CISPD7ZImpl.h"
#include "scan/profiles/CActiveProfile.h"
#include "scan/base/CScanStat.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/previews/CCatModuleI.h"

#include "fulltext/service/CVQSearchEngine.h"

#include "model/attributes/CVQISAttrBoolean.h"
#include "model/attributes/CVQISAttrDate.h"
#include "model/attributes/CVQISAttrDword.h"
#include "model/attributes/CVQISAttrString.h"
#include "model/attributes/CVQISAttrUInt64.h"
#include "model/attributes/CVQISAttrWord.h"

#include "core/archive/CVQPropSetImpl.h"
#include "core/uicontext/CVQUICntxBaseImpl.h"
#include "platform/win/StrConv.h"

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

using namespace VQScan;
using qbtest::EArchiveFormat;
using NameList = std::vector<std::wstring>;

namespace {

// Expected wherever an entry below names no time of its own.
constexpr std::int64_t kMemberTime = 1262304000; // the archive writer's default

// Runs whole scans of the folder "arc" and looks at the catalogue items that result, so the
// drivers are reached through the profile and the scan and not called directly.
class ArchiveScanTest : public CScannerFixture {
protected:
    // The default profile with the archive driver's type list (option 1) replaced.
    void UseArchiveTypes(const std::wstring& types)
    {
        // Works on a copy, so the fixture's default profile stays unchanged for later calls.
        auto profile = std::make_shared<CProfile>();
        profile->CopyFrom(*profiles.GetDefaultProfile());
        SServiceEntry entry;
        // In a helper this ASSERT ends only the helper and not the calling test; params would then
        // keep the profile it had.
        ASSERT_TRUE(profile->FindServiceEntry(L"7Z", entry));
        auto options = std::make_shared<CVQPropSetImpl>();
        options->SetValue(CISPD7ZImpl::kOptTypes, PropValue(types));
        // Replaces the entry's whole option set, so the type list is the only option it has
        // afterwards.
        entry.options = options;
        // The entry was filled into a local variable, so the change reaches the profile only by
        // adding it again.
        profile->AddServiceEntry(L"", entry);
        // The next Scan works from params, so this helper has to run before ScanArchive.
        params.profile = std::make_shared<CActiveProfile>(profile);
    }
    // The item of the archive "arc/<name>" after a scan of the folder "arc".
    CVQISPtr ScanArchive(const std::string& name)
    {
        std::uint64_t entryId = 0;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. Callers check the returned item for null instead.
        EXPECT_EQ(Scan({At("arc")}, entryId), S_OK);
        // Reading an archive without a password must not put a question to the user.
        EXPECT_TRUE(answers->asked.empty());
        return Walk(Item(entryId), {L"arc", qbwin::Utf8ToWide(name)});
    }
};

} // namespace

TEST_F(ArchiveScanTest, AZipWithFoldersAndANestedZipBecomesAnItemTree)
{
    const std::string inner = qbtest::BuildArchive(EArchiveFormat::Zip, {{"deep.txt", "deep"}, {"more/", "", true}});
    // A zip member always holds a time; a 7z member may hold none.
    const std::string timeless =
        qbtest::BuildArchive(EArchiveFormat::SevenZip, {{"notime.txt", "abc", false, std::nullopt}});
    // Holds a folder, a plain file and two archives of different types, so one scan covers each
    // way a member can be handled.
    const std::string zip = qbtest::BuildArchive(EArchiveFormat::Zip, {{"docs/", "", true},
                                                                      {"docs/readme.txt", "hello"},
                                                                      {"b.txt", "bb"},
                                                                      {"inner.zip", inner},
                                                                      {"t.7z", timeless}});
    drive.Write("arc/a.zip", zip);
    const CVQISPtr archive = ScanArchive("a.zip");
    ASSERT_NE(archive, nullptr);
    // The archive gets children but is still catalogued as a file with its own size on the drive.
    EXPECT_EQ(ISAttrTestValue<CVQISAttrUInt64>(archive, L"FileSize"), zip.size());
    // The children are expected in the order in which the entries were written.
    EXPECT_EQ(ChildNames(archive), (NameList{L"docs", L"b.txt", L"inner.zip", L"t.7z"}));

    const CVQISPtr readme = Walk(archive, {L"docs", L"readme.txt"});
    ASSERT_NE(readme, nullptr);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrUInt64>(readme, L"FileSize"), 5u);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrDate>(readme, L"ModDate"), kMemberTime);
    // The attribute has to be there with the value false; a missing one would read as an empty
    // optional and fail.
    EXPECT_EQ(ISAttrTestValue<CVQISAttrBoolean>(readme, L"RdOnly"), false);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrBoolean>(readme, L"AHidden"), false);

    // A member without a time gets no date at all, never the time of the scan.
    const CVQISPtr notime = Walk(archive, {L"t.7z", L"notime.txt"});
    ASSERT_NE(notime, nullptr);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrUInt64>(notime, L"FileSize"), 3u);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrDate>(notime, L"ModDate"), std::nullopt);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrDate>(notime, L"CrtDate"), std::nullopt);

    // The nested archives are members with its own members below it.
    const CVQISPtr nested = Child(archive, L"inner.zip");
    ASSERT_NE(nested, nullptr);
    // The size of the unpacked zip, not the space it takes inside the outer one.
    EXPECT_EQ(ISAttrTestValue<CVQISAttrUInt64>(nested, L"FileSize"), inner.size());
    EXPECT_EQ(ChildNames(nested), (NameList{L"deep.txt", L"more"}));
    EXPECT_EQ(ISAttrTestValue<CVQISAttrUInt64>(Child(nested, L"deep.txt"), L"FileSize"), 4u);

    // Saved, the tree loads again from the file.
    ASSERT_EQ(catalog->Save(), S_OK);
    // Fetched anew by its ID, because readme still points to the object from before the save.
    EXPECT_EQ(ISAttrTestValue<CVQISAttrDate>(Item(readme->GetID()), L"ModDate"), kMemberTime);
}

TEST_F(ArchiveScanTest, ADescriptionListInAnArchiveDescribesItsMembers)
{
    // The list is found among the members the archive listed, in any case, at its top
    // level only; a member folder's own list describes that folder's members.
    drive.Write("arc/a.zip", qbtest::BuildArchive(EArchiveFormat::Zip, {{"DESCRIPT.ION", "a.txt A heron\r\n"},
                                                                      {"a.txt", "a"},
                                                                      {"b.txt", "b"},
                                                                      {"sub/", "", true},
                                                                      {"sub/descript.ion", "c.txt A curlew\r\n"},
                                                                      {"sub/c.txt", "c"}}));
    // A neighbour with a member of the same name and no list of its own: it shows that the
    // description of a.txt stays within its own archive.
    drive.Write("arc/plain.zip", qbtest::BuildArchive(EArchiveFormat::Zip, {{"a.txt", "a"}}));
    const CVQISPtr archive = ScanArchive("a.zip");
    ASSERT_NE(archive, nullptr);
    // A missing item would otherwise be dereferenced. Here it gives nullopt, and the EXPECT_NE
    // still fails the test in those cases where nullopt is the expected description.
    const auto description = [](const CVQISPtr& item) {
        EXPECT_NE(item, nullptr);
        return item ? ISAttrTestValue<CVQISAttrString>(item, L"SDADesc") : std::nullopt;
    };
    // In a line of the list the first word is the member's name and the rest its description:
    // "a.txt A heron" gives "A heron".
    EXPECT_EQ(description(Child(archive, L"a.txt")), L"A heron");
    EXPECT_EQ(description(Child(archive, L"b.txt")), std::nullopt);
    EXPECT_EQ(description(Walk(archive, {L"sub", L"c.txt"})), L"A curlew");
    // Goes up from a.zip to the folder "arc" and down into the neighbour, so both archives come
    // from the same scan.
    EXPECT_EQ(description(Walk(Item(archive->GetParentID()), {L"plain.zip", L"a.txt"})), std::nullopt);
}

TEST_F(ArchiveScanTest, TextMembersAtEveryDepthGetTheirPreviewAndTheirTextIndexed)
{
    // Each member's word is found in its text and in its preview only; the archives inside
    // archives are read after the members of the archive around them are done. The readers
    // of one member (preview, text) share its extracted copy, each from its start.
    struct Member {
        std::string archive;
        std::vector<std::wstring> path; // below the archive's item
        const char* word;
    };
    // Each word occurs in one member only, so a search names the member it came from. The file
    // "z-last.txt" follows the nested zip in its archive and shows that the outer one is still
    // read to its end.
    const Member members[] = {
        {"nested.zip", {L"top.txt"}, "heron"},
        {"nested.zip", {L"inner.zip", L"deep.txt"}, "kestrel"},
        {"nested.zip", {L"inner.zip", L"innermost.7z", L"deeper.txt"}, "plover"},
        {"nested.zip", {L"z-last.txt"}, "curlew"},
        {"notes.tar.gz", {L"first.txt"}, "dunlin"},
        {"notes.tar.gz", {L"sub", L"second.txt"}, "godwit"},
        {"notes.tar.gz", {L"third.txt"}, "redshank"},
    };
    // Built from the inside out, as the bytes of one archive are an entry of the next:
    // innermost.7z goes into inner.zip, and that into nested.zip.
    const std::string innermost = qbtest::BuildArchive(EArchiveFormat::SevenZip, {{"deeper.txt", "plover"}});
    const std::string inner =
        qbtest::BuildArchive(EArchiveFormat::Zip, {{"deep.txt", "kestrel"}, {"innermost.7z", innermost}});
    drive.Write("arc/nested.zip", qbtest::BuildArchive(EArchiveFormat::Zip, {{"top.txt", "heron"},
                                                                            {"inner.zip", inner},
                                                                            {"z-last.txt", "curlew"}}));
    // There is no entry for "sub" itself, yet the path "sub/second.txt" must produce a folder
    // item. Three members in one compressed stream also show that reading one does not spoil those
    // after it.
    drive.Write("arc/notes.tar.gz", qbtest::BuildArchive(EArchiveFormat::TarGz, {{"first.txt", "dunlin"},
                                                                                {"sub/second.txt", "godwit"},
                                                                                {"third.txt", "redshank"}}));
    // Both modules are loaded before the scan, which is what fills the index and the previews
    // checked below.
    ASSERT_EQ(catalog->LoadModule(GUID_CM_ISFTIndex), S_OK);
    ASSERT_EQ(catalog->LoadModule(GUID_CM_ISPreview), S_OK);
    std::uint64_t entryId = 0;
    ASSERT_EQ(Scan({At("arc")}, entryId), S_OK);
    EXPECT_TRUE(answers->asked.empty());
    ASSERT_EQ(catalog->Save(), S_OK);

    CVQCatModulePtr module;
    ASSERT_TRUE(catalog->GetModule(GUID_CM_ISPreview, &module));
    // GetModule hands out the general module type, so the preview interface needs a cast; a null
    // result means the module does not offer it.
    const auto previews = std::dynamic_pointer_cast<VQISPreview::CCatModuleI>(module);
    ASSERT_NE(previews, nullptr);
    for (const Member& m : members) {
        SCOPED_TRACE(m.word);
        const CVQISPtr archive = Walk(Item(entryId), {L"arc", qbwin::Utf8ToWide(m.archive)});
        ASSERT_NE(archive, nullptr);
        const CVQISPtr item = Walk(archive, m.path);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(previews->HasPreviews(item->GetID()));
        // Each field is searched by itself, so text that reached only one of the two readers is
        // noticed. A reader that went on where the other had stopped would find no word.
        for (const wchar_t* field : {L"IS_DOCUMENT_BODY", L"IS_PREVIEW_BODY"}) {
            std::set<std::uint64_t> found;
            ASSERT_EQ(CVQSearchEngine::Instance().SearchAll(fttest::TextQuery(qbwin::Utf8ToWide(m.word), field),
                                                            nullptr, found),
                      S_OK);
            // The set must match exactly: neither the archives around the member nor another
            // member may be found for its word.
            EXPECT_EQ(found, std::set<std::uint64_t>{item->GetID()}) << qbwin::WideToUtf8(field);
        }
    }
}

TEST_F(ArchiveScanTest, TheProfilesTypeListDecidesWhichArchivesGetChildren)
{
    drive.Write("arc/a.zip", qbtest::BuildArchive(EArchiveFormat::Zip, {{"x.txt", "x"}}));
    // A blank separates types as well as a comma does, case does not matter, and "zi" shows that
    // the beginning of a type is not enough.
    const struct {
        const wchar_t* types;
        std::size_t children;
    } cases[] = {{L"7z, rar", 0}, {L"ZIP", 1}, {L"tar zip", 1}, {L"zi", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(qbwin::WideToUtf8(c.types));
        // The same file is scanned again in each round. ScanArchive walks down from the entry its
        // own scan returned, so items from earlier rounds do not disturb the count.
        UseArchiveTypes(c.types);
        const CVQISPtr archive = ScanArchive("a.zip");
        ASSERT_NE(archive, nullptr);
        // With zip in the list the one child is x.txt; otherwise the archive is catalogued as a
        // file without children.
        EXPECT_EQ(archive->GetChildIDs().size(), c.children);
        EXPECT_TRUE(ISAttrTestValue<CVQISAttrUInt64>(archive, L"FileSize").has_value()) << "catalogued all the same";
    }
}

namespace {

// Answers the questions of a scan in order and keeps the scan's state at each.
class CStateQuestioner : public CVQUIQuestionerI {
public:
    explicit CStateQuestioner(std::shared_ptr<CScanStat> status) : m_status(std::move(status)) {}
    void Ask(const SUIQuestion& question, SUIAnswer& answer) override
    {
        asked.push_back(question.id);
        // Read at the moment of the question, since the scan moves on to another state afterwards
        // and the status object keeps only the current one.
        states.push_back(m_status->GetState());
        // With no answers left the reply is Cancel, so a question too many ends in a visible
        // failure and front() is not called on an empty queue.
        answer.answer = answers.empty() ? UIANSWER_CANCEL : answers.front();
        if (!answers.empty())
            answers.pop_front();
    }
    std::deque<UINT> answers;
    // Runs parallel to states: the same index in both belongs to the same question.
    std::vector<UINT> asked;
    std::vector<std::int32_t> states;

private:
    std::shared_ptr<CScanStat> m_status;
};

// Replaces the drive's table of contents and the title server with doubles, so a scan of an audio
// CD needs neither a disc nor a network.
class AudioCDScanIntoCatalogTest : public CScannerFixture {
protected:
    void SetUp() override
    {
        // Comes first, because the drive, the volumes and params used below belong to the base
        // fixture.
        CScannerFixture::SetUp();
        volumes.SetDrive(
            {drive.WPath(), L"DISC", 0x1234ABCD, CVQVolumeServiceI::kDriveCdrom, CVQVolumeServiceI::kDriveCdrom});
        // The three numbers in the list stand for the three tracks that the scans below must
        // produce.
        toc->SetDisc(drive.WPath(), CCDTocSourceFake::AudioDisc({150, 15095, 28530}, 45000));
        // The disc can be opened only once the fake holds it. Its ID is then used to register the
        // match, so the titles belong to exactly this disc.
        ASSERT_EQ(disc.Open(drive.WPath()), S_OK);
        cddb->AddMatch(L"rock", disc.GetDiscId(),
                       CCDDBClientDouble::MakeDisc(L"Band / Album", L"Rock", 1999, {L"One", L"Two", L"Three"}));
        // Shares the status object that the scan itself gets in params; with another one the
        // recorded states would tell nothing about the scan.
        questioner = std::make_shared<CStateQuestioner>(params.status);
        std::dynamic_pointer_cast<CVQUICntxBaseImpl>(params.uiContext)->SetQuestioner(questioner);
    }

    // The order of these members matters: the doubles must exist before the scoped objects and the
    // disc that are built from them, and destruction in reverse order ends the scopes first.
    std::shared_ptr<CCDTocSourceFake> toc = std::make_shared<CCDTocSourceFake>();
    ScopedCDTocSource scopedToc{toc};
    std::shared_ptr<CCDDBClientDouble> cddb = std::make_shared<CCDDBClientDouble>();
    ScopedCDDBClient scopedClient{cddb};
    CVQCDAudioInfo disc{toc};
    std::shared_ptr<CStateQuestioner> questioner;
};

} // namespace

TEST_F(AudioCDScanIntoCatalogTest, TheDiscIsScannedTrackByTrackWithItsTitles)
{
    // The server answers the second hello: question 9 once, asked while the disc is looked up.
    cddb->connectFailures = 1;
    // A single answer for a single failure: Retry leads to the second attempt, which succeeds. A
    // second question would get Cancel.
    questioner->answers = {UIANSWER_RETRY};
    std::uint64_t entryId = 0;
    ASSERT_EQ(Scan({drive.WPath() + L"/"}, entryId), S_OK);
    EXPECT_EQ(questioner->asked, std::vector<UINT>{9});
    // The question falls into the look-up state, and the next line checks that the scan has left
    // that state by its end.
    EXPECT_EQ(questioner->states, std::vector<std::int32_t>{CScanStat::kStateAudioCD});
    EXPECT_EQ(params.status->GetState(), CScanStat::kStateScanning);
    // Only the look-up that got through sends a query; the failed connection adds none.
    ASSERT_EQ(cddb->queries.size(), 1u);

    const CVQISPtr entry = Item(entryId);
    EXPECT_EQ(ChildNames(entry), (NameList{L"Track01.cda", L"Track02.cda", L"Track03.cda"}));
    const CVQISPtr second = Child(entry, L"Track02.cda");
    ASSERT_NE(second, nullptr);
    DWORD seconds = 0, start = 0;
    // Tracks are counted from 0 here, so index 1 is the second one, whose item is named
    // "Track02.cda" and holds track number 2.
    ASSERT_TRUE(disc.GetTrackInfo(1, seconds, start));
    EXPECT_EQ(ISAttrTestValue<CVQISAttrString>(second, L"SDAAls"), L"CD audio track #02");
    EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(second, L"SDAIcon"), 127);
    // The expected length comes from the same disc object instead of a number written down, so it
    // follows the table of contents set in SetUp.
    EXPECT_EQ(ISAttrTestValue<CVQISAttrDword>(second, L"MpLen"), seconds);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(second, L"MpTr"), 2);
    EXPECT_EQ(ISAttrTestValue<CVQISAttrString>(second, L"MpTitle"), L"Two");
    // The server gives one title for the disc, "Band / Album", which must arrive split at the
    // slash into artist and album.
    EXPECT_EQ(ISAttrTestValue<CVQISAttrString>(second, L"MpArt"), L"Band");
    EXPECT_EQ(ISAttrTestValue<CVQISAttrString>(second, L"MpAlb"), L"Album");
    EXPECT_TRUE(std::filesystem::is_empty(drive.Path())) << "nothing is made on the drive";
}

TEST_F(AudioCDScanIntoCatalogTest, CancellingTheLookUpEndsTheScanBeforeAnyItem)
{
    cddb->connectFailures = -1;
    ASSERT_EQ(catalog->Save(), S_OK);
    // Counted after a save, as is the later count, so the two can be compared.
    const DWORD before = ItemCount();
    // Cancel has to come first: the Ignore case adds items, and the count from before the loop
    // would no longer fit.
    struct {
        UINT answer;
        HRESULT scanned;
    } cases[] = {{UIANSWER_CANCEL, E_ABORT}, {UIANSWER_IGNORE, S_OK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Replaces the queue, so nothing left over from the case before can answer this one.
        questioner->answers = {c.answer};
        std::uint64_t entryId = 0;
        EXPECT_EQ(Scan({drive.WPath() + L"/"}, entryId), c.scanned);
        if (FAILED(c.scanned)) {
            // No entry ID was handed out, so the variable still has its starting value.
            EXPECT_EQ(entryId, 0u);
            ASSERT_EQ(catalog->Save(), S_OK);
            EXPECT_EQ(ItemCount(), before);
            continue;
        }
        // Ignore: the tracks without titles.
        const CVQISPtr first = Child(Item(entryId), L"Track01.cda");
        ASSERT_NE(first, nullptr);
        // Without the server the title is missing altogether and not empty, while the track number
        // is still there because it does not depend on the look-up.
        EXPECT_EQ(ISAttrTestValue<CVQISAttrString>(first, L"MpTitle"), std::nullopt);
        EXPECT_EQ(ISAttrTestValue<CVQISAttrWord>(first, L"MpTr"), 1);
    }
}

namespace {

// What one compressed file becomes: the names of its children, the size of a single
// stream's member, the word whose text is indexed under the member (or found nowhere), and
// the text the scan log gives the file (none: it is not logged).
struct SCompressedCase {
    std::string file;
    std::string bytes;
    // Empty for a file that is expected to stay a plain one.
    NameList children;
    // Set only where the file holds one compressed stream; the tar archives leave it out.
    std::optional<ULONGLONG> memberSize;
    // A word needs at least one child, since the search result is compared with the first child's
    // ID.
    const char* word;
    const wchar_t* logged;
};

} // namespace

TEST_F(ArchiveScanTest, CompressedFilesAreReadForWhatTheyHoldAndTheRestStayPlainFilesQuietly)
{
    using qbtest::CompressStream;
    using qbtest::ECompression;
    // Gives a whole sentence around the word, so the unpacked size can be worked out: for "egret"
    // it is 21 + 5 + 12 = 38 bytes.
    const auto text = [](const char* word) { return std::string("some notes about the ") + word + " seen today\n"; };
    const std::string gzipNotes = CompressStream(ECompression::Gzip, text("egret"));
    const std::string manPage = CompressStream(ECompression::Gzip, ".TH LS 1\n.SH NAME\nls \\- wren\n");
    // A single stream yields one member named after the file without its last suffix, so
    // notes.txt.gz holds notes.txt. A compressed tar yields its members directly, with no "a.tar"
    // level between. The list is not const because the zstd cases may be added below.
    std::vector<SCompressedCase> cases = {
        {"notes.txt.gz", gzipNotes, {L"notes.txt"}, text("egret").size(), "egret", nullptr},
        {"notes.txt.bz2", CompressStream(ECompression::Bzip2, text("ibis")), {L"notes.txt"}, text("ibis").size(), "ibis", nullptr},
        {"notes.txt.xz", CompressStream(ECompression::Xz, text("crane")), {L"notes.txt"}, text("crane").size(), "crane", nullptr},
        // A manual page: no reader takes what it holds, so it is not unpacked.
        {"ls.1.gz", manPage, {}, std::nullopt, nullptr, nullptr},
        {"a.tar.xz", qbtest::BuildArchive(EArchiveFormat::TarXz, {{"inside.txt", "a heron"}}), {L"inside.txt"}, std::nullopt, "heron", nullptr},
        {"b.txz", qbtest::BuildArchive(EArchiveFormat::TarXz, {{"inside.txt", "a plover"}}), {L"inside.txt"}, std::nullopt, "plover", nullptr},
        {"c.tgz", qbtest::BuildArchive(EArchiveFormat::TarGz, {{"inside.txt", "a curlew"}}), {L"inside.txt"}, std::nullopt, "curlew", nullptr},
        // Cut off halfway, and a text file under a compressed file's name: real failures.
        {"cut.txt.gz", gzipNotes.substr(0, gzipNotes.size() / 2), {}, std::nullopt, nullptr,
         L"The archive or compressed file is damaged or incomplete."},
        {"plain.txt.gz", text("stilt"), {}, std::nullopt, nullptr,
         L"The file is not an archive or a compressed file of a type the program reads."},
    };
    // zstd where this libarchive writes it.
    if (const std::string zstd = CompressStream(ECompression::Zstd, text("stork")); !zstd.empty()) {
        // An empty result of CompressStream means that zstd cannot be written. Both zstd cases are
        // then left out, as their empty bytes would stop the test at the check below.
        cases.push_back({"notes.txt.zst", zstd, {L"notes.txt"}, text("stork").size(), "stork", nullptr});
        cases.push_back({"d.tar.zst", qbtest::BuildArchive(EArchiveFormat::TarZstd, {{"inside.txt", "a snipe"}}),
                         {L"inside.txt"}, std::nullopt, "snipe", nullptr});
    }
    for (const SCompressedCase& c : cases) {
        // A sample that could not be built stops the test here, so that it is not taken for a
        // failure of the scan.
        ASSERT_FALSE(c.bytes.empty()) << c.file;
        drive.Write("arc/" + c.file, c.bytes);
    }
    // The index has to be loaded before the scan, or the words searched for below would not be in
    // it.
    ASSERT_EQ(catalog->LoadModule(GUID_CM_ISFTIndex), S_OK);
    std::uint64_t entryId = 0;
    ASSERT_EQ(Scan({At("arc")}, entryId), S_OK);
    ASSERT_EQ(catalog->Save(), S_OK);
    const CVQISPtr folder = Walk(Item(entryId), {L"arc"});
    ASSERT_NE(folder, nullptr);

    // Keyed by the item's path, so each case can look up its own line; of several records for one
    // path the last one stays.
    std::map<std::wstring, std::wstring> logged;
    for (const SScanErrorDisplay& record : answers->logged)
        logged[record.itemPath] = record.message;
    for (const SCompressedCase& c : cases) {
        SCOPED_TRACE(c.file);
        const CVQISPtr file = Child(folder, qbwin::Utf8ToWide(c.file));
        ASSERT_NE(file, nullptr);
        // Holds for the damaged and the misnamed file too: a failure to unpack must not cost the
        // file its place in the catalogue.
        EXPECT_EQ(ISAttrTestValue<CVQISAttrUInt64>(file, L"FileSize"), c.bytes.size()) << "catalogued as a file";
        EXPECT_EQ(ChildNames(file), c.children);
        // The first child is enough, because each case that has children has exactly one.
        const CVQISPtr member = c.children.empty() ? nullptr : Child(file, c.children.front());
        if (c.memberSize) {
            ASSERT_NE(member, nullptr);
            // Compared with the length of the text before compression, so the size of the stream
            // in the file would not pass.
            EXPECT_EQ(ISAttrTestValue<CVQISAttrUInt64>(member, L"FileSize"), *c.memberSize);
        }
        if (c.word) {
            ASSERT_NE(member, nullptr);
            std::set<std::uint64_t> found;
            ASSERT_EQ(CVQSearchEngine::Instance().SearchAll(
                          fttest::TextQuery(qbwin::Utf8ToWide(c.word), L"IS_DOCUMENT_BODY"), nullptr, found),
                      S_OK);
            // For "egret" this also covers cut.txt.gz, which holds the first half of the same
            // stream: no item of that file may turn up in the result.
            EXPECT_EQ(found, std::set<std::uint64_t>{member->GetID()});
        }
        // The path is built with At, as the scan's own root was, to match the path under which the
        // record was logged.
        const auto line = logged.find(At("arc/" + c.file));
        if (c.logged)
            EXPECT_TRUE(line != logged.end() && line->second == c.logged)
                << (line == logged.end() ? std::string("not logged") : qbwin::WideToUtf8(line->second));
        else
            EXPECT_TRUE(line == logged.end()) << qbwin::WideToUtf8(line->second);
    }
    // One line for the cut file and one for the text under a false name. The total also catches
    // records for items that no case looks up, such as a member or the folder.
    EXPECT_EQ(logged.size(), 2u);
}
