/*
 * Tests the scan service that reads an audio CD and names its tracks from a CDDB server. ReadDisc
 * opens the disc, connects, queries by disc id, reads the entries that match and holds disc and
 * titles until Process hands them to the CD's root item. Failures on the server side go to a
 * scripted questioner, and a choice between several entries goes to a callback. Drive and server
 * are replaced by doubles that the service finds through scope objects, so these must be in place
 * before ReadDisc runs.
 */
#include "scan/services/CVQScanSvcCDAImpl.h"

#include "testsupport/model/CISPDTestDouble.h"
#include "testsupport/scan/CCDDBClientDouble.h"
#include "testsupport/scan/CCDTocSourceFake.h"
#include "testsupport/scan/CScanTaskTestDouble.h"

#include "scan/cdaudio/CScanCntxCDARootImpl.h"
#include "scan/cdaudio/CVQCmdCDDBMultipleDisksInfo.h"
#include "scan/queue/CScanTaskQueue.h"
#include "scan/base/SScanParams.h"
#include "scan/queue/SScanQueueElement.h"

#include "model/item/CVQISImpl.h"

#include "core/archive/CVQPropSetImpl.h"
#include "core/resources/VQResources.h"
#include "core/uicontext/CVQUICntxBaseImpl.h"

#include <gtest/gtest.h>

#include <deque>

using namespace VQScan;

namespace {

constexpr const wchar_t* kDrive = L"/dev/sr0";

// Plays back prepared answers in order and records the questions. Once the script is used up, the
// answer is left as the caller preset it, which the tests rely on to mean Cancel.
class CQuestionerScript : public CVQUIQuestionerI {
public:
    void Ask(const SUIQuestion& question, SUIAnswer& answer) override
    {
        asked.push_back(question);
        if (!answers.empty()) {
            answer.answer = answers.front();
            answers.pop_front();
        }
    }
    std::deque<UINT> answers;
    std::vector<SUIQuestion> asked;
};

class CChoosingCallback : public CVQCmdCallbackI {
public:
    void OnBreak() override {}
    // Stands in for the dialog that offers the matches: it gets the choice object from the
    // notification, copies the discs on offer and sets an index if pick isn't negative. The result
    // is 0 either way, so a cancelled choice shows itself by no index having been set.
    LONG Notify(const SCmdCallbackInfo& info) override
    {
        notes.push_back(info);
        auto choice = VQQueryInterface<CVQCmdCDDBMultipleDisksInfo>(info.object, IID_CVQCmdCDDBMultipleDisksInfo);
        EXPECT_NE(choice, nullptr);
        // EXPECT doesn't stop the function, so the pointer is tested again before use.
        if (choice) {
            choice->GetDiscs(offered);
            if (pick >= 0)
                choice->SetSelectedIndex(pick);
        }
        return 0;
    }
    LONG pick = -1; // -1: the user cancels the choice
    std::vector<SCmdCallbackInfo> notes;
    std::vector<VQCDDB::SDiscInfo> offered;
};

class CDAServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SetRCDllFolder(QB_DATA_DIR L"/rcdll"); }

    // The lead-out 169537 is 2260 * 75 + 37, so this disc plays for 2260 s and has the id
    // 0x6808D20A that the tests register matches under.
    CDAServiceTest()
    {
        // A published ten-track disc.
        toc->SetDisc(kDrive, CCDTocSourceFake::AudioDisc(
                                 {150, 15095, 28530, 40556, 60479, 81952, 100762, 112675, 128656, 145954}, 169537));
        auto context = std::make_shared<CVQUICntxBaseImpl>();
        context->SetQuestioner(questioner);
        params.uiContext = context;
        params.callback = callback;
    }

    // Holds cases for splitting titles: "Guest / Two" names its own artist, the others take the
    // disc's. There are three titles for a disc of ten tracks and just two extended texts, so the
    // lists differ in length.
    VQCDDB::SDiscInfo Disc(const std::wstring& name)
    {
        return CCDDBClientDouble::MakeDisc(L"Artist / " + name, L"Rock", 2001,
                                           {L"One", L"Guest / Two", L"Three"}, {L"", L"live"}, L"");
    }

    std::shared_ptr<CCDTocSourceFake> toc = std::make_shared<CCDTocSourceFake>();
    // Order matters in these members: a double is made before the scope that puts it in place, and
    // the service comes last, so it is constructed after both scopes and destroyed before them.
    ScopedCDTocSource scopedToc{toc};
    std::shared_ptr<CCDDBClientDouble> cddb = std::make_shared<CCDDBClientDouble>();
    ScopedCDDBClient scopedClient{cddb};
    std::shared_ptr<CQuestionerScript> questioner = std::make_shared<CQuestionerScript>();
    std::shared_ptr<CChoosingCallback> callback = std::make_shared<CChoosingCallback>();
    SScanParams params;
    CVQScanSvcCDAImpl service;
};

} // namespace

TEST_F(CDAServiceTest, OneMatchNamesTheTracksWithoutAQuestion)
{
    cddb->AddMatch(L"rock", 0x6808D20A, Disc(L"Album"));
    ASSERT_EQ(service.ReadDisc(kDrive, params), S_OK);

    EXPECT_TRUE(questioner->asked.empty());
    EXPECT_TRUE(callback->notes.empty());
    ASSERT_EQ(cddb->queries.size(), 1u);
    const auto& query = cddb->queries.front();
    EXPECT_EQ(query.discId, 0x6808D20Au);
    // The offsets go to the server as absolute frames, with the 150 frames before the first track
    // included.
    EXPECT_EQ(query.offsets,
              (std::vector<DWORD>{150, 15095, 28530, 40556, 60479, 81952, 100762, 112675, 128656, 145954}));
    EXPECT_EQ(query.trackCount, 10u);
    EXPECT_EQ(query.seconds, 2260u);
    // The entry is read by the category and id that the query returned.
    EXPECT_EQ(cddb->reads, (std::vector<std::pair<std::wstring, DWORD>>{{L"rock", 0x6808D20A}}));
    EXPECT_EQ(cddb->disconnects, 1);
    // The connection is closed by the time ReadDisc returns; the titles are served from memory.
    EXPECT_EQ(cddb->openConnections, 0);

    const CDATrackInfos tracks = service.GetHeldTrackInfos();
    // The number of titles follows the database entry, not the ten tracks on the disc, so code
    // that pairs them has to check the range.
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[0].title, L"One");
    EXPECT_EQ(tracks[0].artist, L"Artist");
    // "Guest / Two" is split at the slash: the left part replaces the disc's artist for this
    // track.
    EXPECT_EQ(tracks[1].title, L"Two");
    EXPECT_EQ(tracks[1].artist, L"Guest");
    EXPECT_EQ(tracks[1].extText, L"live");
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        EXPECT_EQ(tracks[i].album, L"Album");
        // Track numbers count from one, while the list counts from zero.
        EXPECT_EQ(tracks[i].trackNumber, i + 1);
        EXPECT_EQ(tracks[i].year, 2001);
        EXPECT_EQ(tracks[i].genre, L"Rock");
    }
    ASSERT_NE(service.GetHeldDisc(), nullptr);
    EXPECT_EQ(service.GetHeldDisc()->GetTrackCount(), 10u);
}

TEST_F(CDAServiceTest, SeveralMatchesAreChosenByTheCallbackOnce)
{
    // With three matches the valid indexes are 0 to 2. Both a cancelled choice and the index 7
    // fall back to the first match instead of failing the scan.
    struct {
        LONG pick;
        const wchar_t* album;
    } cases[] = {{2, L"Third"}, {-1, L"First"}, {7, L"First"}};
    for (const auto& c : cases) {
        cddb = std::make_shared<CCDDBClientDouble>();
        // Puts the new double in place for this round. The service was made earlier, so it has to
        // look up the client when it reads and not keep one from its construction.
        const ScopedCDDBClient scoped(cddb);
        cddb->AddMatch(L"rock", 0x6808D20A, Disc(L"First"));
        cddb->AddMatch(L"misc", 0x6808D20A, Disc(L"Second"));
        // This match has a different id from the disc, as a server may return near matches.
        cddb->AddMatch(L"jazz", 0x6808D20B, Disc(L"Third"));
        callback->notes.clear();
        callback->pick = c.pick;

        ASSERT_EQ(service.ReadDisc(kDrive, params), S_OK);
        ASSERT_EQ(callback->notes.size(), 1u);
        EXPECT_EQ(callback->notes[0].kind, 1);
        EXPECT_EQ(callback->notes[0].code, 133);
        ASSERT_EQ(callback->offered.size(), 3u);
        EXPECT_EQ(callback->offered[2].title, L"Third");
        // All entries are read before the question, since the callback is to show titles; the one
        // chosen needs no second read.
        EXPECT_EQ(cddb->reads.size(), 3u);
        // The read uses the match's own id ending in 0B. Using the disc's id would fetch the wrong
        // entry or none.
        EXPECT_EQ(cddb->reads[2], std::make_pair(std::wstring(L"jazz"), DWORD{0x6808D20B}));
        ASSERT_FALSE(service.GetHeldTrackInfos().empty());
        EXPECT_EQ(service.GetHeldTrackInfos()[0].album, c.album);
        EXPECT_TRUE(questioner->asked.empty());
    }
}

TEST_F(CDAServiceTest, UnreachableServerAsksWhetherToRetryIgnoreOrCancel)
{
    // With 1 the connection fails once, so Retry succeeds on the second attempt. With -1 it fails
    // on each attempt: Retry then Ignore takes two attempts and goes on without titles, while
    // Cancel ends the scan with E_ABORT after one.
    struct {
        int failures;
        std::deque<UINT> answers;
        HRESULT result;
        std::size_t connects;
        bool titles;
    } cases[] = {
        {1, {UIANSWER_RETRY}, S_OK, 2, true},
        {-1, {UIANSWER_RETRY, UIANSWER_IGNORE}, S_OK, 2, false},
        {-1, {UIANSWER_CANCEL}, E_ABORT, 1, false},
        {-1, {}, E_ABORT, 1, false}, // a questioner that knows no answer leaves Cancel
    };
    for (const auto& c : cases) {
        cddb = std::make_shared<CCDDBClientDouble>();
        const ScopedCDDBClient scoped(cddb);
        cddb->AddMatch(L"rock", 0x6808D20A, Disc(L"Album"));
        cddb->connectFailures = c.failures;
        questioner->asked.clear();
        questioner->answers = c.answers;

        EXPECT_EQ(service.ReadDisc(kDrive, params), c.result);
        EXPECT_EQ(cddb->connects.size(), c.connects);
        ASSERT_FALSE(questioner->asked.empty());
        EXPECT_EQ(questioner->asked[0].id, 9u);
        EXPECT_EQ(questioner->asked[0].message, LoadResStringOrThrow(7120));
        EXPECT_EQ(service.GetHeldTrackInfos().empty(), !c.titles);
        // Without a connection no query may be sent, so queries and titles are present or absent
        // together.
        EXPECT_EQ(cddb->queries.empty(), !c.titles);
        EXPECT_EQ(cddb->openConnections, 0);
    }

    // Without a user interface the question is cancelled, and so is the scan.
    cddb->connectFailures = -1;
    params.uiContext = nullptr;
    EXPECT_EQ(service.ReadDisc(kDrive, params), E_ABORT);
}

TEST_F(CDAServiceTest, FailedLookUpAsksWithTheReasonOfTheFailure)
{
    const std::wstring head = LoadResStringOrThrow(7121);
    const std::wstring tail = LoadResStringOrThrow(7126);
    // Known failures have their own reason text. E_FAIL stands for the rest and gets the general
    // one.
    struct {
        HRESULT failure;
        UINT reasonId;
    } cases[] = {{VQCDDB::VQ_E_CDDB_ENTRY_CORRUPT, 7123},
                 {VQCDDB::VQ_E_CDDB_NO_MATCH, 7122},
                 {VQCDDB::VQ_E_CDDB_SERVER_ERROR, 7124},
                 {E_FAIL, 7125}};
    for (const auto& c : cases) {
        for (const UINT answer : {UIANSWER_IGNORE, UIANSWER_CANCEL, UIANSWER_RETRY}) {
            cddb = std::make_shared<CCDDBClientDouble>();
            const ScopedCDDBClient scoped(cddb);
            cddb->AddMatch(L"rock", 0x6808D20A, Disc(L"Album"));
            // A single failure is queued, so it hits the first query and a repeated one succeeds.
            // That is why Retry below leads to two queries and three titles.
            cddb->queryFailures = {c.failure};
            questioner->asked.clear();
            questioner->answers = {answer};

            const HRESULT hr = service.ReadDisc(kDrive, params);
            ASSERT_EQ(questioner->asked.size(), 1u);
            // The number tells this question from the one about a failed connection, which has 9.
            EXPECT_EQ(questioner->asked[0].id, 10u);
            EXPECT_EQ(questioner->asked[0].message, head + LoadResStringOrThrow(c.reasonId) + tail);
            // Ignore and Retry both let the scan go on; they differ in whether there are titles.
            EXPECT_EQ(hr, answer == UIANSWER_CANCEL ? E_ABORT : S_OK);
            EXPECT_EQ(cddb->queries.size(), answer == UIANSWER_RETRY ? 2u : 1u);
            EXPECT_EQ(service.GetHeldTrackInfos().size(), answer == UIANSWER_RETRY ? 3u : 0u);
            // One disconnect for all three answers: Cancel must not leave the connection open, and
            // Retry must not close it twice.
            EXPECT_EQ(cddb->disconnects, 1);
        }
    }

    // A failing read of a match is asked the same way; so is a server without a match.
    cddb = std::make_shared<CCDDBClientDouble>();
    const ScopedCDDBClient scoped(cddb);
    cddb->AddMatch(L"rock", 0x6808D20A, Disc(L"Album"));
    cddb->AddMatch(L"misc", 0x6808D20A, Disc(L"Other"));
    // Failures of reading are set for one entry, so the second match would still be readable. That
    // makes the count of one read below meaningful.
    cddb->readFailures[{L"rock", 0x6808D20A}] = VQCDDB::VQ_E_CDDB_SERVER_ERROR;
    questioner->asked.clear();
    questioner->answers = {UIANSWER_IGNORE};
    EXPECT_EQ(service.ReadDisc(kDrive, params), S_OK);
    ASSERT_EQ(questioner->asked.size(), 1u);
    EXPECT_EQ(questioner->asked[0].message, head + LoadResStringOrThrow(7124) + tail);
    EXPECT_EQ(cddb->reads.size(), 1u) << "the first failing read stops the look-up";

    const auto empty = std::make_shared<CCDDBClientDouble>();
    // Lies over the scope above until the test ends; the two are undone in reverse order.
    const ScopedCDDBClient none(empty);
    questioner->asked.clear();
    questioner->answers = {UIANSWER_IGNORE};
    EXPECT_EQ(service.ReadDisc(kDrive, params), S_OK);
    ASSERT_EQ(questioner->asked.size(), 1u);
    EXPECT_EQ(questioner->asked[0].message, head + LoadResStringOrThrow(7122) + tail);
}

TEST_F(CDAServiceTest, OptionsAreLaidOverTheClientsDefaults)
{
    // The defaults are the client's settings laid out as numbered properties, so a change of the
    // client's defaults shows up here.
    const CVQPropSetPtr defaults = service.GetDefaultProps();
    std::wstring text;
    LONG number = 0;
    ASSERT_TRUE(defaults->GetValueString(2, text));
    EXPECT_EQ(text, CCDDBClientDouble::kDefaultHost);
    ASSERT_TRUE(defaults->GetValueString(3, text));
    EXPECT_EQ(text, L"~cddb/cddb.cgi");
    ASSERT_TRUE(defaults->GetValueInt(4, number));
    EXPECT_EQ(number, 80);
    ASSERT_TRUE(defaults->GetValueInt(5, number));
    EXPECT_EQ(number, 0);
    ASSERT_TRUE(defaults->GetValueInt(6, number));
    EXPECT_EQ(number, 1);
    // No user name is set by default, and the property is then absent rather than empty.
    EXPECT_FALSE(defaults->GetValueString(11, text));
    ASSERT_TRUE(defaults->GetValueString(60003, text));
    EXPECT_EQ(text, LoadResStringOrThrow(10418));

    // The numbers lead to the settings checked below: 2 to serverHost, 5 to accessKind, 6 to
    // postFlag, 11 to userName and 12 to helloHost. Number 3 is left out, so cgiPath has to keep
    // its default.
    auto profile = std::make_shared<CVQPropSetImpl>();
    profile->SetValue(2, PropValue(std::wstring(L"cddb.local")));
    profile->SetValue(5, PropValue(LONG{1}));
    profile->SetValue(6, PropValue(LONG{0}));
    profile->SetValue(11, PropValue(std::wstring(L"my client")));
    profile->SetValue(12, PropValue(std::wstring(L"my.host")));
    profile->SetValue(4, PropValue(std::wstring(L"8880"))); // of the wrong kind: left out
    // Comes before ReadDisc because the settings are handed over when the connection is made.
    service.ApplyProps(profile);
    cddb->AddMatch(L"rock", 0x6808D20A, Disc(L"Album"));
    ASSERT_EQ(service.ReadDisc(kDrive, params), S_OK);
    ASSERT_EQ(cddb->connects.size(), 1u);
    const VQCDDB::SSettings& used = cddb->connects[0];
    EXPECT_EQ(used.serverHost, L"cddb.local");
    EXPECT_EQ(used.cgiPath, L"~cddb/cddb.cgi");
    EXPECT_EQ(used.accessKind, 1);
    EXPECT_EQ(used.postFlag, 0);
    // The text "8880" isn't converted to a number; the port stays at its default of 80.
    EXPECT_EQ(used.port, 80);
    EXPECT_EQ(used.userName, L"my client");
    EXPECT_EQ(used.helloHost, L"my.host");
}

TEST_F(CDAServiceTest, DiscWithoutAudioIsSkippedAndOtherFailuresComeBack)
{
    qbdrv::SCDToc data;
    data.tracks.push_back({1, false, 150});
    data.leadOutFrame = 200000;
    toc->SetDisc(L"/dev/sr1", data);
    // S_FALSE lets a scan pass over a disc without audio, although opening such a disc is an error
    // in itself.
    EXPECT_EQ(service.ReadDisc(L"/dev/sr1", params), S_FALSE);
    EXPECT_EQ(service.ReadDisc(L"/dev/sr7", params), E_FAIL);
    // The disc is read before the server is contacted, so a disc that can't be used costs no
    // connection.
    EXPECT_TRUE(cddb->connects.empty());
    EXPECT_EQ(service.GetHeldDisc(), nullptr);
}

TEST_F(CDAServiceTest, RootItemTakesTheDiscAndTheServiceHoldsNothingAfterwards)
{
    cddb->AddMatch(L"rock", 0x6808D20A, Disc(L"Album"));
    ASSERT_EQ(service.ReadDisc(kDrive, params), S_OK);
    // Besides serving for comparison, this pointer keeps the first disc alive, so the disc opened
    // at the end can't be given the same address.
    const CVQCDAudioInfoPtr disc = service.GetHeldDisc();

    const auto noDrivers = std::vector<std::pair<std::wstring, std::uint32_t>>{};
    CScanTaskQueue queue;
    auto track = std::make_shared<CVQISImpl>();
    track->AddISPD(std::make_shared<CISPDTestDouble>(L"DrvCDATrack", noDrivers));
    SScanQueueElement trackElement{std::make_shared<CScanTaskTestDouble>(track), std::make_shared<CScanCntxHolder>(),
                                   &queue};
    // An item with the track driver is passed by: it gets no context and the service goes on
    // holding the disc for the root.
    EXPECT_EQ(service.Process(trackElement, queue, kScanSvcModeAdd, params), S_OK);
    EXPECT_TRUE(trackElement.contexts->contexts.empty());
    EXPECT_EQ(service.GetHeldDisc(), disc);

    auto root = std::make_shared<CVQISImpl>();
    root->AddISPD(std::make_shared<CISPDTestDouble>(L"DrvCDARoot", noDrivers));
    SScanQueueElement rootElement{std::make_shared<CScanTaskTestDouble>(root), std::make_shared<CScanCntxHolder>(),
                                  &queue};
    EXPECT_EQ(service.Process(rootElement, queue, kScanSvcModeAdd, params), S_OK);
    ASSERT_EQ(rootElement.contexts->contexts.size(), 1u);
    const CScanCntxPtr context = rootElement.contexts->contexts[0];
    // The items below the root see the context too, which is how the tracks can get at the disc
    // and the titles.
    EXPECT_TRUE(context->IsInheritedByChildren());
    const auto cda = VQQueryInterface<CScanCntxCDARootImpl>(context, IID_CScanCntxCDARoot);
    ASSERT_NE(cda, nullptr);
    EXPECT_EQ(cda->GetDisc(), disc);
    EXPECT_EQ(cda->GetTrackInfos().size(), 3u);
    std::shared_ptr<void> other;
    EXPECT_FALSE(context->QueryInterface(IID_CVQCmdCDDBMultipleDisksInfo, other));

    // Handing over empties the service; otherwise the titles of one CD could end up on the next.
    EXPECT_EQ(service.GetHeldDisc(), nullptr);
    EXPECT_TRUE(service.GetHeldTrackInfos().empty());

    // The next scan opens the disc again.
    ASSERT_EQ(service.ReadDisc(kDrive, params), S_OK);
    // ReadDisc makes a new disc object even for the same drive, as another CD may have been put in
    // since. The two reads counted below confirm it.
    EXPECT_NE(service.GetHeldDisc(), disc);
    EXPECT_EQ(toc->reads, 2);
}
