#pragma once
// The scan context of an audio CD's root item: the open disc and the track records of its
// CDDB look-up, left by the audio-CD scan service and read by every track's driver. The
// track tasks inherit it; the disc stays open until the last of them is done.

#include "scan/cdaudio/CVQCDAudioInfo.h"
#include "scan/cdaudio/SCDATrackInfo.h"
#include "scan/queue/CScanCntxI.h"

#include "platform/win/Guid.h"

#include <memory>

namespace VQScan {

// {BE822EEA-4D34-4933-A86D-4FC4BC9AE3AC}
inline constexpr GUID IID_CScanCntxCDARoot =
    qbwin::MakeGuid(0xBE822EEA, 0x4D34, 0x4933, {0xA8, 0x6D, 0x4F, 0xC4, 0xBC, 0x9A, 0xE3, 0xAC});

class CScanCntxCDARootImpl : public CScanCntxI, public std::enable_shared_from_this<CScanCntxCDARootImpl> {
public:
    // disc may be null: a scan whose look-up did not run has no table of contents here.
    CScanCntxCDARootImpl(CVQCDAudioInfoPtr disc, CDATrackInfos tracks);

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    bool IsInheritedByChildren() const override { return true; }

    const CVQCDAudioInfoPtr& GetDisc() const { return m_disc; }
    const CDATrackInfos& GetTrackInfos() const { return m_tracks; }

private:
    CVQCDAudioInfoPtr m_disc;
    CDATrackInfos m_tracks;
};

} // namespace VQScan
