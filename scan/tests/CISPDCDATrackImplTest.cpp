/*
 * Scans single .cda items with the audio-CD track driver against a fake disc and a ready list of
 * titles, then reads back the attributes the driver wrote. The fixture builds a nine-track disc
 * but only eight title records, so a track can be on the disc and still have no title. ScanTrack
 * puts the item, its contexts and the queue into one element and runs the driver on it. Disc and
 * titles reach the driver through the context, so each test decides what the driver knows by what
 * it puts there.
 */
#include "scan/drivers/cdaudio/CISPDCDATrackImpl.h"

#include "testsupport/model/CISTreeTestBuilder.h"
#include "testsupport/scan/CCDTocSourceFake.h"
#include "testsupport/scan/CScanTaskTestDouble.h"

#include "scan/cdaudio/CScanCntxCDARootImpl.h"
#include "scan/queue/CScanTaskQueue.h"
#include "scan/base/SScanParams.h"
#include "scan/queue/SScanQueueElement.h"

#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/helpers/ISAttrHelpers.h"

#include "core/resources/VQResources.h"
#include "platform/win/StrConv.h"
#include "platform/win/Variant.h"

#include <gtest/gtest.h>

using namespace VQScan;

namespace {

class CDATrackDriverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterISAttributes();
    }

    CDATrackDriverTest()
    {
        // Nine tracks of a minute, the seventh two minutes and five seconds long, the last 62 s.
        auto toc = std::make_shared<CCDTocSourceFake>();
        // Positions count 75 frames to the second: track 7 runs from 27150 to 36525, which is 9375
        // frames or 125 s, and track 9 from 41025 to the lead-out at 45676, which is 4651 frames,
        // 62 s and one frame over.
        toc->SetDisc(L"/dev/sr0", CCDTocSourceFake::AudioDisc({150, 4650, 9150, 13650, 18150, 22650, 27150, 36525,
                                                               41025},
                                                              45676));
        disc = std::make_shared<CVQCDAudioInfo>(toc);
        VQVerify(disc->Open(L"/dev/sr0") == S_OK);
        // Track 9 gets no record here; the second test relies on that gap.
        for (WORD n = 1; n <= 8; ++n)
            tracks.push_back(SCDATrackInfo{L"Title " + std::to_wstring(n), L"Artist", L"Album", n, 1997,
                                           L"note " + std::to_wstring(n), L"Jazz"});
    }

    // The item of a track named name, scanned with the contexts given.
    CVQISImplExPtr ScanTrack(const std::wstring& name, const std::vector<CScanCntxPtr>& contexts, HRESULT& hr)
    {
        CVQISImplExPtr item = tree.Add(0, name, L"AccCDA");
        VQVerify(SUCCEEDED(AttachISPD(*item, driver)));
        auto holder = std::make_shared<CScanCntxHolder>();
        holder->contexts = contexts;
        // The element borrows the fixture's queue by address, so it must not outlive the test.
        const SScanQueueElement element{std::make_shared<CScanTaskTestDouble>(item), holder, &queue};
        hr = driver->Scan(element, params);
        return item;
    }

    // Gives -1 for an attribute that is missing, empty or null and -2 for one of another type, so
    // a value stored under an unexpected type is not mistaken for an absent one.
    static LONGLONG Number(const CVQISPtr& item, const std::wstring& name)
    {
        VARIANT value;
        if (FAILED(GetISAttrVariant(item, name, &value)))
            return -1;
        if (value.vt == VT_UI2)
            return value.uiVal;
        if (value.vt == VT_UI4)
            return value.ulVal;
        return value.vt == VT_EMPTY || value.vt == VT_NULL ? -1 : -2;
    }

    CISTreeTestBuilder tree;
    std::shared_ptr<CISPDCDATrackImpl> driver = std::make_shared<CISPDCDATrackImpl>();
    CScanTaskQueue queue;
    SScanParams params;
    CVQCDAudioInfoPtr disc;
    CDATrackInfos tracks;
};

} // namespace

TEST_F(CDATrackDriverTest, TrackGetsAliasIconTitlesLengthAndNumber)
{
    HRESULT hr = E_FAIL;
    const auto item = ScanTrack(L"Track07.cda", {std::make_shared<CScanCntxCDARootImpl>(disc, tracks)}, hr);
    ASSERT_EQ(hr, S_OK);
    EXPECT_EQ(GetISStringAttr(item, L"SDAAls"), L"CD audio track #07");
    EXPECT_EQ(Number(item, L"SDAIcon"), 127);
    EXPECT_EQ(GetISStringAttr(item, L"MpTitle"), L"Title 7");
    EXPECT_EQ(GetISStringAttr(item, L"MpArt"), L"Artist");
    EXPECT_EQ(GetISStringAttr(item, L"MpAlb"), L"Album");
    EXPECT_EQ(Number(item, L"MpYr"), 1997);
    EXPECT_EQ(GetISStringAttr(item, L"MpCmt"), L"note 7");
    EXPECT_EQ(GetISStringAttr(item, L"MpGnr"), L"Jazz");
    EXPECT_EQ(Number(item, L"MpLen"), 125);
    EXPECT_EQ(Number(item, L"MpTr"), 7);
    EXPECT_EQ(Number(item, L"MpBtr"), -1) << "never written";

    EXPECT_EQ(driver->GetTypeText(item), LoadResStringOrThrow(5005));
    EXPECT_FALSE(driver->IsContainer());
    EXPECT_EQ(driver->GetLevel(), kISPDLevelContent);
    // The driver does not claim a file by its name, not even one it can scan, which is why the
    // fixture attaches it by hand.
    EXPECT_FALSE(driver->AcceptsFile(L"Track07.cda"));
}

TEST_F(CDATrackDriverTest, WhatTheLookUpOrTheDiscDoesNotKnowIsLeftOut)
{
    // Titles and length have separate sources, so each row takes one of them away and expects the
    // other to arrive all the same.
    struct {
        const wchar_t* name;
        bool withTitles;
        bool withDisc;
        bool titled;
        LONGLONG length;
    } cases[] = {
        {L"Track09.cda", true, true, false, 62},  // beyond the look-up's eight tracks
        {L"Track02.cda", false, true, false, 60}, // the look-up found nothing
        {L"Track02.cda", true, false, true, -1},  // no table of contents in the context
    };
    for (const auto& c : cases) {
        HRESULT hr = E_FAIL;
        const auto context =
            std::make_shared<CScanCntxCDARootImpl>(c.withDisc ? disc : nullptr, c.withTitles ? tracks : CDATrackInfos{});
        const auto item = ScanTrack(c.name, {context}, hr);
        ASSERT_EQ(hr, S_OK) << qbwin::WideToUtf8(c.name);
        EXPECT_EQ(GetISStringAttr(item, L"MpTitle").empty(), !c.titled);
        EXPECT_EQ(Number(item, L"MpLen"), c.length);
        // The prefix is 15 characters long, the last being the space before the number, so one
        // check fits both track numbers.
        EXPECT_EQ(GetISStringAttr(item, L"SDAAls").substr(0, 15), L"CD audio track ");
    }

    // The profile switched the audio-CD service off: no context at all.
    HRESULT hr = E_FAIL;
    const auto bare = ScanTrack(L"Track03.cda", {}, hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(GetISStringAttr(bare, L"SDAAls"), L"CD audio track #03");
    // The alias takes its 03 from the file name, but the track number attribute needs a context
    // and stays unwritten.
    EXPECT_EQ(Number(bare, L"MpTr"), -1);
}

TEST_F(CDATrackDriverTest, NamesWithoutATrackNumberAndTracksBeyondTheDiscFail)
{
    // 00 is no track, XY is no number, Tr.cda ends before any digits, and 10 is one past the nine
    // tracks of the disc.
    for (const wchar_t* name : {L"Track00.cda", L"TrackXY.cda", L"Tr.cda", L"Track10.cda"}) {
        // Starts as success, so the check cannot pass on a value the driver never set.
        HRESULT hr = S_OK;
        ScanTrack(name, {std::make_shared<CScanCntxCDARootImpl>(disc, tracks)}, hr);
        EXPECT_EQ(hr, E_FAIL) << qbwin::WideToUtf8(name);
    }
}
