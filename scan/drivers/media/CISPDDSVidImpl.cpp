#include "scan/drivers/media/CISPDDSVidImpl.h"

#include "scan/access/ScanElementAccess.h"
#include "scan/errors/MediaReadError.h"
#include "scan/base/SScanParams.h"
#include "scan/sandbox/CDSMediaDetWrapper.h"

#include "model/drivers/ISPDCodes.h"
#include "model/helpers/ISAttrHelpers.h"

#include <algorithm>

namespace VQScan {

namespace {

// "VidACName" and "VidVCName" are declared for the catalogue's columns; nothing reads them.
const SProvAttrTableEntry kVideoAttrs[] = {
    {L"ImgX", 0},   {L"ImgY", 0},   {L"MpChan", 0}, {L"MpBtr", 0},     {L"MpSPS", 0},
    {L"VidLen", 0}, {L"VidBtr", 0}, {L"VidFR", 0},  {L"VidACName", 1}, {L"VidVCName", 1},
};

// The first eight are the classic list; the rest are the other video containers the media
// probe reads (".ts" is left out: it names TypeScript sources as often as MPEG streams).
const wchar_t* const kVideoExtensions[] = {
    L".avi", L".wmv", L".mpeg", L".mpg", L".asf", L".3gp", L".flv", L".mkv",
    L".mp4", L".m4v", L".mov", L".qt", L".webm", L".ogv", L".ogm", L".m2ts", L".mts", L".m2v", L".vob",
    L".divx", L".3g2", L".f4v", L".rm", L".rmvb", L".dv", L".mxf", nullptr};

WORD ToWord(LONG value) { return static_cast<WORD>(std::clamp<LONG>(value, 0, 0xFFFF)); }

DWORD ToDword(LONG value) { return value > 0 ? static_cast<DWORD>(value) : 0; }

// Bytes per second to kilobits per second, rounded.
LONG ToKilobits(LONG bytesPerSecond)
{
    return bytesPerSecond > 0 ? static_cast<LONG>((static_cast<long long>(bytesPerSecond) * 8 + 500) / 1000) : 0;
}

} // namespace

CISPDDSVidImpl::CISPDDSVidImpl() : CISPDMediaBaseImpl(kName, kISPDCodeVideo, kVideoAttrs, kVideoExtensions, 10442, 10443) {}

HRESULT CISPDDSVidImpl::Scan(const SScanQueueElement& element, const SScanParams& params)
{
    return RunMediaReadStep(params.LogIfOn(), L"CISPDDSVidImpl::Scan", [&] {
        const auto item = std::dynamic_pointer_cast<CVQISImpl>(GetScanElementIS(element));
        VQVerifyNotNull(item);
        VQAcc::CAccessorPtr accessor;
        std::wstring path;
        HRESULT hr = GetScanFileDiskPath(element, accessor, path);
        if (FAILED(hr))
            return hr;
        CDSMediaDetWrapper probe;
        hr = probe.OpenFile(path);
        if (FAILED(hr))
            return hr;
        PutISDwordAttr(*item, L"VidLen", ToDword(probe.GetLength()));
        // A bit rate the container does not tell (Matroska and WebM rarely do) stays empty
        // rather than showing as 0.
        if (probe.HasAudio()) {
            PutISWordAttr(*item, L"MpChan", ToWord(probe.GetAudioChannels()));
            if (probe.GetAudioAvgBytesPerSec() > 0)
                PutISLongAttr(*item, L"MpBtr", ToKilobits(probe.GetAudioAvgBytesPerSec()));
            PutISDwordAttr(*item, L"MpSPS", ToDword(probe.GetAudioSamplesPerSec()));
        }
        if (probe.HasVideo()) {
            PutISWordAttr(*item, L"ImgX", ToWord(probe.GetVideoWidth()));
            PutISWordAttr(*item, L"ImgY", ToWord(probe.GetVideoHeight()));
            if (probe.GetVideoBitRate() > 0)
                PutISDwordAttr(*item, L"VidBtr", ToDword(probe.GetVideoBitRate()));
            PutISDoubleAttr(*item, L"VidFR", probe.GetFrameRate());
        }
        return S_OK;
    });
}

} // namespace VQScan
