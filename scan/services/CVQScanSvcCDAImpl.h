#pragma once
// The audio-CD scan service "SS_CDA": names the tracks of an audio CD from CDDB. Before the
// first item of a scan of an optical drive's root it opens the disc, reads its table of
// contents and looks the disc up with the installed CDDB client, asking the user when the
// server cannot be reached, when the look-up fails, or when several discs match (the
// callback then picks one). The disc's root item then gets the open disc and the track
// records as its scan context, and the service holds nothing again.
//
// Options: 2 server host, 3 CGI path, 4 port, 5 and 6 the client's two integer settings,
// 11 client name, 12 hello host; each laid over the client's defaults when present. 7 to
// 10 travel with profiles and are read by nothing here.

#include "scan/cdaudio/CVQCDAudioInfo.h"
#include "scan/cdaudio/SCDATrackInfo.h"
#include "scan/cddb/CCDDBConnectionI.h"
#include "scan/services/CVQScanSvcBaseImpl.h"

#include <mutex>
#include <string>
#include <vector>

namespace VQScan {

class CVQScanSvcCDAImpl : public CVQScanSvcBaseImpl {
public:
    static constexpr const wchar_t* kName = L"SS_CDA";

    // Texts of the questions and the service.
    static constexpr UINT kConnectFailedTextId = 7120;
    static constexpr UINT kQueryFailedTextId = 7121;
    static constexpr UINT kNoMatchTextId = 7122;
    static constexpr UINT kEntryCorruptTextId = 7123;
    static constexpr UINT kServerErrorTextId = 7124;
    static constexpr UINT kOtherFailureTextId = 7125;
    static constexpr UINT kChooseTextId = 7126;
    static constexpr UINT kDisplayNameId = 10418;
    static constexpr UINT kDescriptionId = 10419;
    // Questions put to the user.
    static constexpr UINT kConnectQuestion = 9;
    static constexpr UINT kQueryQuestion = 10;

    CVQScanSvcCDAImpl();

    bool HasPreprocess() override { return true; }
    // For the root of an optical drive (no relative part): ReadDisc on the origin's path;
    // any other root: S_FALSE.
    HRESULT Preprocess(const SScanRootInfo& root, LONG mode, const SScanParams& params) override;

    // The step of Preprocess for the root of an optical drive: open the disc and look it
    // up. S_OK after the look-up, E_ABORT when the user cancelled it, S_FALSE for a disc
    // without audio tracks, any other failure of the open as it came.
    HRESULT ReadDisc(const std::wstring& drivePath, const SScanParams& params);

    // What the service holds between its steps (for tests).
    CVQCDAudioInfoPtr GetHeldDisc() const;
    CDATrackInfos GetHeldTrackInfos() const;

protected:
    HRESULT _Process(const SScanQueueElement& element, CScanTaskQueue& queue, LONG mode,
                     const SScanParams& params) override;
    bool GetOptionIDs(const PropID*& ids, std::size_t& count) override;
    void FillDefaultOptions(CVQPropSetI& props) override;
    void GetObjectFlags(bool& configurable, bool& switchable) override;
    bool GetObjectTexts(std::wstring& displayName, std::wstring& description) override;

private:
    // True to go on with the scan, false when the user cancelled it.
    bool LookUpDisc(const CVQCDAudioInfo& disc, const SScanParams& params, CDATrackInfos& tracks);
    HRESULT QueryDisc(const CVQCDAudioInfo& disc, VQCDDB::CConnectionI& connection,
                      std::vector<VQCDDB::SDiscInfo>& discs);
    void ChooseDisc(const std::vector<VQCDDB::SDiscInfo>& discs, const SScanParams& params, CDATrackInfos& tracks);

    mutable std::mutex m_lock;
    CVQCDAudioInfoPtr m_disc;
    CDATrackInfos m_tracks;
};

} // namespace VQScan
