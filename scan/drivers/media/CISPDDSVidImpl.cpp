#include "scan/drivers/media/CISPDDSVidImpl.h"

#include "scan/access/ScanElementAccess.h"
#include "scan/errors/MediaReadError.h"
#include "scan/base/SScanParams.h"
#include "scan/sandbox/CDSMediaDetWrapper.h"

#include "model/drivers/ISPDCodes.h"
#include "model/helpers/ISAttrHelpers.h"

#include "platform/win/StrConv.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cstddef>

#include <fcntl.h>
#include <unistd.h>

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

// Extensions that name MPEG transport streams and other files as well (".mts" is also a
// TypeScript module's declaration file).
const wchar_t* const kTransportStreamExtensions[] = {L".mts", L".m2ts", nullptr};

constexpr unsigned char kSyncByte = 0x47;

// Whether the bytes begin like a transport stream: a sync byte at the start of every packet
// they hold, 188-byte packets, or 192-byte ones whose four-byte time stamp comes first; a
// file shorter than one packet is no stream.
bool BeginsLikeTransportStream(const unsigned char* bytes, std::size_t size)
{
    for (const auto& [packet, sync] : {std::pair<std::size_t, std::size_t>{188, 0}, {192, 4}}) {
        if (size < packet)
            continue;
        bool all = true;
        for (std::size_t at = sync; at < size && all; at += packet)
            all = bytes[at] == kSyncByte;
        if (all)
            return true;
    }
    return false;
}

WORD ToWord(LONG value) { return static_cast<WORD>(std::clamp<LONG>(value, 0, 0xFFFF)); }

DWORD ToDword(LONG value) { return value > 0 ? static_cast<DWORD>(value) : 0; }

// Bytes per second to kilobits per second, rounded.
LONG ToKilobits(LONG bytesPerSecond)
{
    return bytesPerSecond > 0 ? static_cast<LONG>((static_cast<long long>(bytesPerSecond) * 8 + 500) / 1000) : 0;
}

} // namespace

CISPDDSVidImpl::CISPDDSVidImpl() : CISPDMediaBaseImpl(kName, kISPDCodeVideo, kVideoAttrs, kVideoExtensions, 10442, 10443) {}

bool CISPDDSVidImpl::AcceptsFileContent(const std::wstring& diskPath)
{
    if (!FileExtensionInList(diskPath, kTransportStreamExtensions))
        return true;
    const int fd = ::open(qbwin::WideToUtf8(diskPath).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return true; // the driver's own read tells why
    std::array<unsigned char, 4 * 192> head{};
    std::size_t got = 0;
    while (got < head.size()) {
        const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return BeginsLikeTransportStream(head.data(), got);
}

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
        if (IsEmptyFile(path))
            return S_OK;
        CDSMediaDetWrapper probe;
        ThrowIfFailed(probe.OpenFile(path));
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
