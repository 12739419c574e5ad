/*
 * Describes one track of an audio CD. Scan takes the track number from the item's name, sets the
 * alias and icon, then searches the element's contexts for the disc's. There the number selects
 * both the looked-up texts and the length in the table of contents; each source is tested
 * separately, so one can be missing without losing the other. The number counts from 1 in the name
 * and in "MpTr", and from 0 as an index.
 */
#include "scan/drivers/cdaudio/CISPDCDATrackImpl.h"

#include "scan/cdaudio/CScanCntxCDARootImpl.h"
#include "scan/base/SScanParams.h"
#include "scan/queue/SScanQueueElement.h"
#include "scan/base/ScanServiceFrame.h"

#include "model/attrinfo/ProviderAnnouncements.h"
#include "model/drivers/ISPDCodes.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/item/CVQISImpl.h"

#include "core/resources/VQResources.h"

#include <cstdio>
#include <iterator>

namespace {

const SProvAttrTableEntry kTrackAttrs[] = {
    {L"MpTr", 0}, {L"MpTitle", 2}, {L"MpArt", 2}, {L"MpAlb", 2}, {L"MpYr", 0},
    {L"MpCmt", 2}, {L"MpGnr", 2}, {L"MpBtr", 0}, {L"MpLen", 0},
};

// The track number of a track item's name: the two characters after "Track".
WORD TrackNumberOf(const std::wstring& name)
{
    // Five characters of prefix and two digits make seven, the least that can be indexed below.
    // The prefix itself is not compared with "Track".
    VQVerify(name.size() >= 7);
    const wchar_t tens = name[5];
    const wchar_t ones = name[6];
    VQVerify(tens >= L'0' && tens <= L'9' && ones >= L'0' && ones <= L'9');
    // For "Track12.cda" the digits at positions 5 and 6 give 1 * 10 + 2 = 12; two digits allow 99
    // at most.
    const WORD number = static_cast<WORD>((tens - L'0') * 10 + (ones - L'0'));
    // Zero is refused because Scan uses number - 1 as an index: 0 would pass its upper bound test
    // and then index before the first track.
    VQVerify(number > 0);
    return number;
}

std::shared_ptr<VQScan::CScanCntxCDARootImpl> FindDiscContext(const VQScan::CScanCntxHolderPtr& holder)
{
    // A missing holder is an error, while a holder without a disc context gives null, which Scan
    // accepts. The first context that answers to the interface is used.
    VQVerifyNotNull(holder);
    for (const VQScan::CScanCntxPtr& context : holder->contexts) {
        if (auto disc = VQQueryInterface<VQScan::CScanCntxCDARootImpl>(context, VQScan::IID_CScanCntxCDARoot))
            return disc;
    }
    return nullptr;
}

std::wstring TrackAlias(WORD number)
{
    // Room to spare: the fixed text is 16 characters, and even the largest WORD adds 5 digits and
    // the terminator, 22 in all. Track 7 becomes "CD audio track #07".
    wchar_t text[32];
    std::swprintf(text, std::size(text), L"CD audio track #%02u", static_cast<unsigned>(number));
    return text;
}

} // namespace

CISPDCDATrackImpl::CISPDCDATrackImpl() : CVQISPDBaseImpl(kName, kISPDCodeCDATrack, 0x0100)
{
    // As the announcement makes the provider known to others, the table has to be in place before
    // it.
    SetAttrTable(kTrackAttrs, std::size(kTrackAttrs));
    AnnounceAttrInfoProviderCreated(this);
}

CISPDCDATrackImpl::~CISPDCDATrackImpl() { AnnounceAttrInfoProviderDestroyed(this); }

HRESULT CISPDCDATrackImpl::CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group)
{
    group = CreateBlockGroup();
    return S_OK;
}

std::wstring CISPDCDATrackImpl::GetTypeText(const std::shared_ptr<CVQISI>&) { return LoadResStringOrThrow(kTypeTextId); }

HRESULT CISPDCDATrackImpl::Scan(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params)
{
    return VQScan::RunScanServiceStep(params.LogIfOn(), L"CISPDCDATrackImpl::Scan", [&] {
        VQVerifyNotNull(element.task);
        CVQISPtr found;
        ThrowIfFailed(element.task->GetIS(found));
        const auto item = std::dynamic_pointer_cast<CVQISImpl>(found);
        VQVerifyNotNull(item);

        const WORD number = TrackNumberOf(GetISStringAttr(item, L"SDARPart"));
        // The alias and icon are written before the disc is looked for, so they stay even when
        // there is no disc context or a later step fails.
        PutISStringAttr(*item, L"SDAAls", TrackAlias(number));
        PutISWordAttr(*item, L"SDAIcon", kTrackIcon);

        // Without the audio-CD service (a profile may switch it off) the root leaves no
        // context: the track keeps its alias and icon.
        const auto disc = FindDiscContext(element.contexts);
        if (!disc)
            return S_OK;
        const CDATrackInfos& tracks = disc->GetTrackInfos();
        // The look-up may hold fewer tracks than the disc, or none. With 10 entries, track 12
        // skips the texts and goes on to its length, without an error.
        if (number <= tracks.size()) {
            const SCDATrackInfo& track = tracks[number - 1];
            PutISStringAttr(*item, L"MpTitle", track.title);
            PutISStringAttr(*item, L"MpArt", track.artist);
            PutISStringAttr(*item, L"MpAlb", track.album);
            PutISWordAttr(*item, L"MpYr", track.year);
            PutISStringAttr(*item, L"MpCmt", track.extText);
            PutISStringAttr(*item, L"MpGnr", track.genre);
        }
        if (const CVQCDAudioInfoPtr& toc = disc->GetDisc()) {
            DWORD seconds = 0;
            DWORD start = 0;
            // The table of contents is stricter than the look-up: a track it does not know fails
            // the step. The number is written after this check, so "MpTr" is set only along with a
            // length.
            VQVerify(toc->GetTrackInfo(number - 1u, seconds, start));
            PutISDwordAttr(*item, L"MpLen", seconds);
            PutISWordAttr(*item, L"MpTr", number);
        }
        return S_OK;
    });
}
