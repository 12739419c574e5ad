/*
 * Hands the open disc and its track records to a caller that asks for them by interface id.
 */
#include "scan/cdaudio/CScanCntxCDARootImpl.h"

#include <utility>

namespace VQScan {

CScanCntxCDARootImpl::CScanCntxCDARootImpl(CVQCDAudioInfoPtr disc, CDATrackInfos tracks)
    : m_disc(std::move(disc)), m_tracks(std::move(tracks))
{
}

bool CScanCntxCDARootImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    if (iid != IID_CScanCntxCDARoot)
        return false;
    // The void pointer is the address of this very class, so the caller must cast back to
    // CScanCntxCDARootImpl and not to a base.
    out = shared_from_this();
    return true;
}

} // namespace VQScan
