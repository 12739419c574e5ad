/*
 * Copies the tags and sound properties of an audio file into its item. The scan step gets a disk
 * path for the element, lets the extractor fill an SMp3Info through the driver's own reader, and
 * hands the result to WriteMp3Info. Failures leave the step as thrown errors, before any attribute
 * is written.
 */
#include "scan/drivers/media/CISPDMp3Impl.h"

#include "scan/access/ScanElementAccess.h"
#include "scan/errors/MediaReadError.h"
#include "scan/sandbox/MediaReaders.h"
#include "scan/base/SScanParams.h"

#include "model/drivers/ISPDCodes.h"
#include "model/helpers/ISAttrHelpers.h"


namespace VQScan {

namespace {

const SProvAttrTableEntry kMp3Attrs[] = {
    {L"MpTr", 0},  {L"MpTitle", 2}, {L"MpArt", 2}, {L"MpAlb", 2}, {L"MpYr", 2},  {L"MpCmt", 2},
    {L"MpGnr", 2}, {L"MpBtr", 0},   {L"MpLen", 0}, {L"MpChan", 1}, {L"MpSPS", 0},
};

const wchar_t* const kMp3Extensions[] = {L".mp3", L".ape", L".flac", L".mpc", L".ogg", L".wv", L".tta", L".spx", nullptr};

// The mask tells which fields the reader filled. With only kTitle and kYear set, "MpTitle" and
// "MpYr" are written and the other attributes keep what they had, so a missing value is not stored
// as 0 or an empty text.
void WriteMp3Info(CVQISImpl& item, const SMp3Info& info)
{
    const auto has = [&](DWORD bit) { return (info.mask & bit) != 0; };
    if (has(SMp3Info::kTitle))
        PutISStringAttr(item, L"MpTitle", info.title);
    if (has(SMp3Info::kArtist))
        PutISStringAttr(item, L"MpArt", info.artist);
    if (has(SMp3Info::kAlbum))
        PutISStringAttr(item, L"MpAlb", info.album);
    if (has(SMp3Info::kComment))
        PutISStringAttr(item, L"MpCmt", info.comment);
    if (has(SMp3Info::kGenre))
        PutISStringAttr(item, L"MpGnr", info.genre);
    if (has(SMp3Info::kTrack))
        PutISWordAttr(item, L"MpTr", info.track);
    if (has(SMp3Info::kYear))
        PutISWordAttr(item, L"MpYr", info.year);
    if (has(SMp3Info::kBitRate))
        PutISLongAttr(item, L"MpBtr", info.bitRate);
    if (has(SMp3Info::kLength))
        PutISDwordAttr(item, L"MpLen", info.length);
    if (has(SMp3Info::kChannels))
        PutISWordAttr(item, L"MpChan", info.channels);
    if (has(SMp3Info::kSampleRate))
        PutISDwordAttr(item, L"MpSPS", info.sampleRate);
}

} // namespace

CISPDMp3Impl::CISPDMp3Impl() : CISPDMediaBaseImpl(kName, kISPDCodeMp3, kMp3Attrs, kMp3Extensions, 10440, 10441) {}

HRESULT CISPDMp3Impl::Scan(const SScanQueueElement& element, const SScanParams& params)
{
    return RunMediaReadStep(params.LogIfOn(), L"CISPDMp3Impl::Scan", [&] {
        const auto item = std::dynamic_pointer_cast<CVQISImpl>(GetScanElementIS(element));
        VQVerifyNotNull(item);
        VQAcc::CAccessorPtr accessor;
        std::wstring path;
        ThrowIfFailed(GetScanItemDiskPath(element, accessor, path));
        // An empty file has no tags to read; it ends here as a success instead of reaching the
        // reader and counting as a media read error.
        if (IsEmptyFile(path))
            return S_OK;
        SMp3Info info;
        // A file TagLib cannot open answers E_FAIL, with the media read error as its text; an
        // extractor that failed in words of its own (a library it could not load) answers its
        // code, and the words join that text.
        CVQErrorGlobal::Store(CVQError());
        // The stored error was reset just before this call, so a failure code found afterwards
        // belongs to this read and not to an earlier file.
        if (!Extractor::ReadAudioTags(m_reader, path, info)) {
            const CVQError reader = CVQErrorGlobal::Snapshot();
            // A failure code left by the reader is thrown on with its text; if none was left, the
            // plain E_FAIL stands for a file that could not be opened.
            throw FAILED(reader.GetCode()) ? reader : CVQError(E_FAIL, L"");
        }
        WriteMp3Info(*item, info);
        return S_OK;
    });
}

} // namespace VQScan
