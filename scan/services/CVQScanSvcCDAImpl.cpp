/*
 * Looks up an audio CD ahead of the scan's items and hands the result to the disc's root item.
 * Preprocess passes optical drive roots to ReadDisc, which opens the disc, has LookUpDisc fetch
 * the track records and stores both in m_disc and m_tracks under m_lock. _Process later puts that
 * pair into the scan context of the item with the CD root driver and empties the members, so
 * Preprocess has to come first. Track records are optional: the user can go on after a failed
 * look-up, and the disc is then held with an empty list.
 */
#include "scan/services/CVQScanSvcCDAImpl.h"

#include "scan/cdaudio/CScanCntxCDARootImpl.h"
#include "scan/cdaudio/CVQCmdCDDBMultipleDisksInfo.h"
#include "scan/cddb/CDDBClient.h"
#include "scan/base/SScanParams.h"
#include "scan/origins/SScanRootInfo.h"
#include "scan/queue/SScanQueueElement.h"
#include "scan/base/CScanStateScope.h"
#include "scan/base/ScanServiceFrame.h"

#include "model/collections/ISDriverLookups.h"
#include "model/drivers/ISPDCodes.h"

#include "core/archive/VQPropSetHelpers.h"
#include "core/drives/VQDriveHelpers.h"
#include "core/resources/VQResources.h"
#include "core/uicontext/CVQUICntxI.h"

namespace VQScan {

namespace {

constexpr PropID kOptServerHost = 2;
constexpr PropID kOptCgiPath = 3;
constexpr PropID kOptPort = 4;
constexpr PropID kOptAccessKind = 5;
constexpr PropID kOptPostFlag = 6;
constexpr PropID kOptClientName = 11;
constexpr PropID kOptHelloHost = 12;
constexpr PropID kCDAOptionIds[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// The answer of a question; without a user interface every question is cancelled.
UINT Ask(const SScanParams& params, UINT id, const std::wstring& message)
{
    SUIAnswer answer;
    // Set before the questioner is looked for, so it stands as the answer when there is none. For
    // LookUpDisc this means that a failed connection or query without a user interface ends the
    // scan with E_ABORT.
    answer.answer = UIANSWER_CANCEL;
    const CVQUIQuestionerPtr questioner = params.uiContext ? params.uiContext->GetQuestioner() : nullptr;
    if (questioner) {
        SUIQuestion question;
        question.id = id;
        question.message = message;
        questioner->Ask(question, answer);
    }
    return answer.answer;
}

UINT QueryFailureTextId(HRESULT hr)
{
    switch (hr) {
    case VQCDDB::VQ_E_CDDB_ENTRY_CORRUPT:
        return CVQScanSvcCDAImpl::kEntryCorruptTextId;
    case VQCDDB::VQ_E_CDDB_NO_MATCH:
        return CVQScanSvcCDAImpl::kNoMatchTextId;
    case VQCDDB::VQ_E_CDDB_SERVER_ERROR:
        return CVQScanSvcCDAImpl::kServerErrorTextId;
    default:
        return CVQScanSvcCDAImpl::kOtherFailureTextId;
    }
}

// The client's defaults go in first and the profile's options are laid over them, so an option
// that is absent leaves its default in force. Without an option set the defaults are used as they
// are.
VQCDDB::SSettings MakeSettings(VQCDDB::CClientI& client, const CVQPropSetPtr& options)
{
    VQCDDB::SSettings settings;
    client.SetDefaultSettings(settings);
    if (!options)
        return settings;
    // A profile's value of the wrong kind is left out, as an absent one.
    GetPropString(options, kOptServerHost, settings.serverHost);
    GetPropString(options, kOptCgiPath, settings.cgiPath);
    GetPropInt(options, kOptAccessKind, settings.accessKind);
    GetPropInt(options, kOptPostFlag, settings.postFlag);
    GetPropInt(options, kOptPort, settings.port);
    GetPropString(options, kOptHelloHost, settings.helloHost);
    GetPropString(options, kOptClientName, settings.userName);
    return settings;
}

CDATrackInfos ToTrackInfos(const VQCDDB::SDiscInfo& disc)
{
    CDATrackInfos tracks;
    tracks.reserve(disc.tracks.size());
    for (std::size_t i = 0; i < disc.tracks.size(); ++i) {
        const VQCDDB::STrackInfo& track = disc.tracks[i];
        SCDATrackInfo info;
        info.title = track.title;
        // A track without an artist of its own takes the disc's artist; on a disc with differing
        // artists the track's entry wins.
        info.artist = track.artist.empty() ? disc.artist : track.artist;
        info.album = disc.title;
        // Numbers follow the position in the record and start at 1, so the entry at index 0
        // becomes track 1.
        info.trackNumber = static_cast<WORD>(i + 1);
        info.year = disc.year;
        info.extText = track.extData;
        info.genre = disc.genre;
        tracks.push_back(std::move(info));
    }
    return tracks;
}

} // namespace

CVQScanSvcCDAImpl::CVQScanSvcCDAImpl() : CVQScanSvcBaseImpl(kName, 0x0100, L"CVQScanSvcCDAImpl::Process") {}

bool CVQScanSvcCDAImpl::GetOptionIDs(const PropID*& ids, std::size_t& count)
{
    ids = kCDAOptionIds;
    count = std::size(kCDAOptionIds);
    return true;
}

// Only options 2 to 6 get a default here. The other ids that GetOptionIDs lists stay unset, and
// MakeSettings then keeps the client's own values for 11 and 12.
void CVQScanSvcCDAImpl::FillDefaultOptions(CVQPropSetI& props)
{
    VQCDDB::SSettings settings;
    VQCDDB::GetCDDBClient()->SetDefaultSettings(settings);
    props.SetValue(kOptServerHost, PropValue(settings.serverHost));
    props.SetValue(kOptCgiPath, PropValue(settings.cgiPath));
    props.SetValue(kOptPort, PropValue(settings.port));
    props.SetValue(kOptAccessKind, PropValue(settings.accessKind));
    props.SetValue(kOptPostFlag, PropValue(settings.postFlag));
}

void CVQScanSvcCDAImpl::GetObjectFlags(bool& configurable, bool& switchable)
{
    configurable = true;
    switchable = true;
}

bool CVQScanSvcCDAImpl::GetObjectTexts(std::wstring& displayName, std::wstring& description)
{
    displayName = LoadResStringOrThrow(kDisplayNameId);
    description = LoadResStringOrThrow(kDescriptionId);
    return true;
}

CVQCDAudioInfoPtr CVQScanSvcCDAImpl::GetHeldDisc() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_disc;
}

CDATrackInfos CVQScanSvcCDAImpl::GetHeldTrackInfos() const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_tracks;
}

HRESULT CVQScanSvcCDAImpl::Preprocess(const SScanRootInfo& root, LONG, const SScanParams& params)
{
    return RunScanServiceStep(params.LogIfOn(), L"CVQScanSvcCDAImpl::Preprocess", [&] {
        // ResolveScanRoot leaves the relative part empty only for a drive's root.
        if (!root.origin || !root.relativePart.empty() || !IsSameDriveKind(root.origin->GetDriveKind(), DRIVE_CDROM))
            return S_FALSE;
        return ReadDisc(root.origin->GetRootPath(), params);
    });
}

HRESULT CVQScanSvcCDAImpl::ReadDisc(const std::wstring& drivePath, const SScanParams& params)
{
    // A disc still held from an earlier scan is let go first.
    {
        // The lock covers only the release and is given up before the disc is opened and looked
        // up. That work can wait on the network or the user, and GetHeldDisc and GetHeldTrackInfos
        // would block for as long if the lock were kept.
        const std::lock_guard<std::mutex> guard(m_lock);
        m_disc.reset();
        m_tracks.clear();
    }
    auto disc = std::make_shared<CVQCDAudioInfo>();
    const HRESULT opened = disc->Open(drivePath);
    // Only the low word, the Win32 code, is compared, whatever the facility: 0x8007006E & 0xFFFF
    // is 110, ERROR_OPEN_FAILED, and becomes S_FALSE. Other failures are returned unchanged, and
    // in both cases the service holds no disc.
    if (FAILED(opened))
        return (opened & 0xFFFF) == ERROR_OPEN_FAILED ? S_FALSE : opened;

    CDATrackInfos tracks;
    bool goOn = true;
    {
        // The progress display shows that the disc is being looked up.
        const CScanStateScope looking(params.status, CScanStat::kStateAudioCD);
        goOn = LookUpDisc(*disc, params, tracks);
    }
    // Reached after a cancel too, so the disc is then held although E_ABORT is returned; the next
    // ReadDisc lets it go. If the look-up throws, nothing is stored.
    const std::lock_guard<std::mutex> guard(m_lock);
    m_disc = std::move(disc);
    m_tracks = std::move(tracks);
    return goOn ? S_OK : E_ABORT;
}

// Connects, queries and then chooses a record, with a retry loop around each of the first two
// steps. In both loops retry repeats the step, cancel returns false, and any other answer returns
// true with tracks left as they came. Only a successful query fills tracks.
bool CVQScanSvcCDAImpl::LookUpDisc(const CVQCDAudioInfo& disc, const SScanParams& params, CDATrackInfos& tracks)
{
    const VQCDDB::CClientPtr client = VQCDDB::GetCDDBClient();
    const VQCDDB::SSettings settings = MakeSettings(*client, GetProps());
    const VQCDDB::CConnectionPtr connection = client->CreateConnection();
    VQVerifyNotNull(connection);

    bool goOn = true;
    bool connected = false;
    for (;;) {
        if (SUCCEEDED(connection->Connect(settings))) {
            connected = true;
            break;
        }
        const UINT answer = Ask(params, kConnectQuestion, LoadResStringOrThrow(kConnectFailedTextId));
        if (answer == UIANSWER_RETRY)
            continue;
        goOn = answer != UIANSWER_CANCEL;
        break;
    }
    // No connection was made, so there is nothing to query or disconnect; goOn already tells
    // whether the user cancelled or goes on without track records.
    if (!connected)
        return goOn;

    std::vector<VQCDDB::SDiscInfo> discs;
    bool found = false;
    for (;;) {
        const HRESULT hr = QueryDisc(disc, *connection, discs);
        if (SUCCEEDED(hr)) {
            found = true;
            break;
        }
        const std::wstring message = LoadResStringOrThrow(kQueryFailedTextId) +
                                     LoadResStringOrThrow(QueryFailureTextId(hr)) +
                                     LoadResStringOrThrow(kChooseTextId);
        const UINT answer = Ask(params, kQueryQuestion, message);
        if (answer == UIANSWER_RETRY)
            continue;
        goOn = answer != UIANSWER_CANCEL;
        break;
    }
    if (found && goOn)
        ChooseDisc(discs, params, tracks);
    connection->Disconnect();
    return goOn;
}

// Queries with the disc id, the track offsets and the total length, then reads the full record of
// every match. One failed read fails the whole query, so the caller never chooses from a partial
// list.
HRESULT CVQScanSvcCDAImpl::QueryDisc(const CVQCDAudioInfo& disc, VQCDDB::CConnectionI& connection,
                                     std::vector<VQCDDB::SDiscInfo>& discs)
{
    const std::size_t count = disc.GetTrackCount();
    std::vector<DWORD> offsets(count);
    for (std::size_t i = 0; i < count; ++i) {
        DWORD seconds = 0;
        disc.GetTrackInfo(i, seconds, offsets[i]);
    }
    std::vector<VQCDDB::SQueryMatch> matches;
    HRESULT hr = connection.Query(disc.GetDiscId(), offsets, static_cast<DWORD>(count), disc.GetTotalSeconds(), matches);
    if (FAILED(hr))
        return hr;
    // LookUpDisc passes the same vector on every retry. If the first attempt read one record and
    // failed on the second, that record would otherwise appear twice after a successful retry.
    discs.clear();
    for (const auto& match : matches) {
        VQCDDB::SDiscInfo record;
        hr = connection.Read(match.discId, match.category, record);
        if (FAILED(hr))
            return hr;
        discs.push_back(std::move(record));
    }
    // A query that succeeds without a match counts as a failure. The user is then asked, and
    // ChooseDisc, which indexes the list without a check, gets at least one record.
    return discs.empty() ? E_FAIL : S_OK;
}

void CVQScanSvcCDAImpl::ChooseDisc(const std::vector<VQCDDB::SDiscInfo>& discs, const SScanParams& params,
                                   CDATrackInfos& tracks)
{
    std::size_t chosen = 0;
    if (discs.size() > 1) {
        auto choice = std::make_shared<CVQCmdCDDBMultipleDisksInfo>(discs);
        if (params.callback) {
            SCmdCallbackInfo info(1, choice);
            info.code = kCmdNotifyCDDBMultipleDiscs;
            info.hr = S_OK;
            params.callback->Notify(info);
        }
        // An index the callback made up falls back to the first disc.
        const LONG selected = choice->GetSelectedIndex();
        // The index counts from 0. With three discs, 1 and 2 are taken as given, while -1 or 3
        // leaves chosen at 0. The same default holds when there is no callback.
        if (selected > 0 && static_cast<std::size_t>(selected) < discs.size())
            chosen = static_cast<std::size_t>(selected);
    }
    tracks = ToTrackInfos(discs[chosen]);
}

HRESULT CVQScanSvcCDAImpl::_Process(const SScanQueueElement& element, CScanTaskQueue&, LONG, const SScanParams&)
{
    VQVerifyNotNull(element.task);
    VQVerifyNotNull(element.contexts);
    CVQISPtr item;
    ThrowIfFailed(element.task->GetIS(item));
    // Items with another driver pass through untouched, so the disc stays held until its root item
    // arrives.
    if (!ItemHasDriver(item, kISPDNameCDARoot))
        return S_OK;
    const std::lock_guard<std::mutex> guard(m_lock);
    // The context is built before the members are emptied, and both happen under one lock, so no
    // other thread sees the disc without its tracks. Afterwards the service's own reference no
    // longer keeps the disc open.
    element.contexts->contexts.push_back(std::make_shared<CScanCntxCDARootImpl>(m_disc, m_tracks));
    m_disc.reset();
    m_tracks.clear();
    return S_OK;
}

} // namespace VQScan
