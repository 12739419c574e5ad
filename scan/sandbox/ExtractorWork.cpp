/*
 * Turns one request message and an open file descriptor into a reply message, and builds the
 * request messages themselves. PerformRequest picks a handler by the request's code and runs it
 * inside PerformGuarded, which clears the last-error object first and turns thrown errors into
 * failure replies. A handler checks the number and types of the values, runs its decoder on the
 * file and passes the result to a reply builder, or answers a failure. Values are known by
 * position alone, so the order in a request builder and in its handler must be changed together.
 */
#include "scan/sandbox/ExtractorWork.h"

#include "core/errors/VQError.h"
#include "core/files/CVQFileFSImpl.h"
#include "fulltext/extract/DocTextExtractors.h"
#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"
#include "scan/access/ScanElementAccess.h"
#include "scan/audiotags/CMp3Driver.h"
#include "scan/sandbox/ExtractorReplies.h"
#include "scan/video/CMediaFileDecoder.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace VQScan::Extractor {

namespace {

// The bound is tested before the value is read, so a request with too few values answers false
// instead of reading past the end.
bool IsInteger(const SMessage& request, std::size_t index)
{
    return index < request.values.size() && request.values[index].type == SValue::EType::kInteger;
}

// A decoder's failure, in its own words when it left them in the last-error object under the
// code it answered.
SMessage Failed(HRESULT hr)
{
    // The stored description is used only when its code equals hr. If a decoder answers E_FAIL
    // while the last error holds some other code, the words belong to another failure and the
    // reply goes out without a description.
    const CVQError last = CVQErrorGlobal::Snapshot();
    return MakeFailedReply(hr, last.GetCode() == hr ? last.GetDescription() : std::wstring());
}

// The handed file by a name of its own, for the readers that open what they read.
std::wstring NameOfHanded(int fd)
{
    // Descriptor 7 becomes /proc/self/fd/7, which Linux resolves to the file open under that
    // number in this process. The name works only while the descriptor stays open, and the number
    // must not be negative, which is why the handlers that use it refuse fd below 0 first.
    return L"/proc/self/fd/" + std::to_wstring(fd);
}

// Takes one text value, the file's name in UTF-8, beside the descriptor that gives the content.
// The driver answers only true or false, so its failure becomes a plain E_FAIL with no
// description.
SMessage AudioTags(const SMessage& request, int fd)
{
    if (request.values.size() != 1 || request.values[0].type != SValue::EType::kText)
        return MakeFailedReply(E_INVALIDARG);
    SMp3Info info;
    if (!CMp3Driver().Process(fd, qbwin::Utf8ToWide(request.values[0].bytes), info))
        return MakeFailedReply(E_FAIL);
    return MakeAudioTagsReply(info);
}

// Takes one integer, the picture format. There is no test of fd here as in the handlers that open
// by name: duplicating a negative descriptor fails, and that is answered as E_FAIL rather than
// E_INVALIDARG.
SMessage ImageInfo(const SMessage& request, int fd)
{
    if (request.values.size() != 1 || !IsInteger(request, 0))
        return MakeFailedReply(E_INVALIDARG);
    // The file object gets a duplicate, so closing that one leaves the caller's fd open. Both
    // numbers still share one file offset, so reads through the duplicate that move the offset
    // move it for fd as well.
    int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return MakeFailedReply(E_FAIL);
    // A small picture is read whole at once: the image library's many small reads and seeks
    // would each be a call into the system.
    CVQFilePtr file;
    if (FAILED(VQScan::CacheSmallFile(std::make_shared<CVQFileFSImpl>(own), file)))
        return MakeFailedReply(E_FAIL);
    RKFreeImage::SBasicBitmapInfo info;
    const HRESULT hr = RKFreeImage::LoadBasicBitmapInfoHere(file, static_cast<int>(request.values[0].integer), info);
    if (FAILED(hr))
        return Failed(hr);
    return MakeImageInfoReply(info);
}

// Takes three integers in the order format, box width, box height. The reading goes through a
// duplicate of fd and the small-file cache, as in ImageInfo.
SMessage ImageThumbnail(const SMessage& request, int fd)
{
    if (request.values.size() != 3 || !IsInteger(request, 0) || !IsInteger(request, 1) || !IsInteger(request, 2))
        return MakeFailedReply(E_INVALIDARG);
    // The sides stay in 64 bits until the range test has passed. Cast to int first, a side of
    // 4294967297 would typically turn into 1 and be accepted; here it is refused, and the casts in
    // the call below cannot lose anything.
    const std::int64_t boxWidth = request.values[1].integer;
    const std::int64_t boxHeight = request.values[2].integer;
    if (boxWidth < 1 || boxWidth > VQISPreview::kMaxThumbnailSide || boxHeight < 1 ||
        boxHeight > VQISPreview::kMaxThumbnailSide)
        return MakeFailedReply(E_INVALIDARG);
    int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return MakeFailedReply(E_FAIL);
    // A small picture is read whole at once: the image library's many small reads and seeks
    // would each be a call into the system.
    CVQFilePtr file;
    if (FAILED(VQScan::CacheSmallFile(std::make_shared<CVQFileFSImpl>(own), file)))
        return MakeFailedReply(E_FAIL);
    VQISPreview::SImageThumbnail thumbnail;
    const HRESULT hr = VQISPreview::MakeImageThumbnailHere(file, static_cast<int>(request.values[0].integer),
                                                           static_cast<int>(boxWidth), static_cast<int>(boxHeight),
                                                           thumbnail);
    if (FAILED(hr))
        return Failed(hr);
    return MakeImageThumbnailReply(thumbnail);
}

// Takes no values and answers the document's text as a list of pages, gathered one chunk at a
// time. An error in the middle of the document drops the pages already gathered and answers the
// failure instead.
SMessage PdfText(const SMessage& request, int fd)
{
    if (!request.values.empty() || fd < 0)
        return MakeFailedReply(E_INVALIDARG);
    // The handed file by a name of its own: the PDF reader opens what it reads.
    CTextChunkSourcePtr source;
    HRESULT hr = MakePdfTextExtractorHere()->Open(NameOfHanded(fd), source);
    if (FAILED(hr))
        return Failed(hr);
    std::vector<std::wstring> pages;
    // Counts characters, not bytes, and is tested before a page is fetched. The total can
    // therefore pass the cap by the length of the last page, and a count exactly at the cap still
    // lets one more page in.
    std::size_t chars = 0;
    std::wstring page;
    // Past the cap, the reply leaves the pages out anyway: no need to decode them.
    while (pages.size() < kMaxValues && chars <= kMaxPdfTextBytes && (hr = source->NextChunk(page)) == S_OK) {
        chars += page.size();
        pages.push_back(std::move(page));
    }
    // The end of the document arrives as a failure code, so it has to be let through by name. When
    // the loop stops at a cap instead, hr still holds the S_OK of the last page read and the reply
    // is made as usual.
    if (FAILED(hr) && hr != STRSAFE_E_END_OF_FILE)
        return Failed(hr);
    return MakePdfTextReply(pages);
}

// Takes no values. A page longer than kMaxHtmlBytes is not an error: the bytes up to the limit are
// extracted and the rest is not read.
SMessage HtmlText(const SMessage& request, int fd)
{
    if (!request.values.empty() || fd < 0)
        return MakeFailedReply(E_INVALIDARG);
    // The handed file from its start, as far as the program's own reader reads a page.
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < kMaxHtmlBytes) {
        // pread takes its position from the bytes gathered so far, so it neither depends on the
        // descriptor's own offset nor moves it. The length is cut to what the limit leaves: with
        // 10 bytes to go it asks for 10, not 65536, so the total cannot pass kMaxHtmlBytes.
        const ssize_t got = ::pread(fd, buffer, std::min(sizeof buffer, kMaxHtmlBytes - bytes.size()),
                                    static_cast<off_t>(bytes.size()));
        // A signal interrupted the call before anything was read. Nothing was appended, so the
        // next turn asks for the same position again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return MakeFailedReply(qbwin::HResultFromErrno(errno));
        // Zero bytes means the end of the file, since the length asked for is at least 1 inside
        // the loop. A short read is no end: the loop goes on from the new position.
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    std::string text;
    const HRESULT hr = ExtractHtmlText(std::move(bytes), text);
    if (FAILED(hr))
        return Failed(hr);
    return MakeHtmlTextReply(text);
}

// Takes no values and opens the file just to list its streams; no frame is asked for.
SMessage MediaStreams(const SMessage& request, int fd)
{
    if (!request.values.empty() || fd < 0)
        return MakeFailedReply(E_INVALIDARG);
    CMediaFileDecoder probe;
    const HRESULT hr = probe.OpenFile(NameOfHanded(fd));
    if (FAILED(hr))
        return Failed(hr);
    return MakeMediaStreamsReply(probe.GetStreams());
}

// Takes the time in seconds as a real, then width and height as integers. MediaFrames puts the
// size first and the times after it, so the two layouts are not interchangeable.
SMessage MediaFrame(const SMessage& request, int fd)
{
    if (request.values.size() != 3 || request.values[0].type != SValue::EType::kReal || !IsInteger(request, 1) ||
        !IsInteger(request, 2) || fd < 0)
        return MakeFailedReply(E_INVALIDARG);
    // Held in 64 bits for the size test below, which caps each side before it multiplies them. A
    // pixel counts as three bytes: 640 by 360 gives 691200, and with the 64 added 691264 is
    // compared with kMaxFrameBytes.
    const std::int64_t width = request.values[1].integer;
    const std::int64_t height = request.values[2].integer;
    // A frame the reply cannot carry is not asked for.
    if (width < 1 || height < 1 || width > kMaxMediaFrameSide || height > kMaxMediaFrameSide ||
        width * height * 3 + 64 > kMaxFrameBytes)
        return MakeFailedReply(E_INVALIDARG);
    CMediaFileDecoder probe;
    HRESULT hr = probe.OpenFile(NameOfHanded(fd));
    if (FAILED(hr))
        return Failed(hr);
    RKFreeImage::CFIBitmapPtr frame;
    hr = probe.GetFrame(request.values[0].real, static_cast<int>(width), static_cast<int>(height), frame);
    if (FAILED(hr))
        return Failed(hr);
    std::string pixels;
    // A grab can report success and still leave no frame; that is turned into E_FAIL here so that
    // a null pointer is not dereferenced.
    hr = frame ? RKFreeImage::GetBGR24Rows(*frame, pixels) : E_FAIL;
    if (FAILED(hr))
        return Failed(hr);
    // The reply states the size that was asked for and does not read it back from the frame, so it
    // relies on GetFrame delivering exactly that size.
    return MakeMediaFrameReply(static_cast<int>(width), static_cast<int>(height), pixels);
}

// Takes width and height, then from 1 to kMaxMediaFrames times as reals. The answer is all or
// nothing: one reply with every frame in the order of the times, or a failure.
SMessage MediaFrames(const SMessage& request, int fd)
{
    if (request.values.size() < 3 || request.values.size() > 2 + kMaxMediaFrames || !IsInteger(request, 0) ||
        !IsInteger(request, 1) || fd < 0)
        return MakeFailedReply(E_INVALIDARG);
    const std::int64_t width = request.values[0].integer;
    const std::int64_t height = request.values[1].integer;
    // At least 1, as fewer than three values were refused above. Twelve values mean 10 frames; at
    // 160 by 90 each counts 43200 bytes of pixels plus 5, so 432050 plus 64 is compared with
    // kMaxFrameBytes.
    const auto count = static_cast<std::int64_t>(request.values.size() - 2);
    // Frames the reply cannot carry are not asked for.
    if (width < 1 || height < 1 || width > kMaxMediaFrameSide || height > kMaxMediaFrameSide ||
        count * (width * height * 3 + 5) + 64 > kMaxFrameBytes)
        return MakeFailedReply(E_INVALIDARG);
    // All the times are checked before the file is opened, so a wrong type in the last one costs
    // no decoding.
    for (std::size_t i = 2; i < request.values.size(); ++i)
        if (request.values[i].type != SValue::EType::kReal)
            return MakeFailedReply(E_INVALIDARG);
    // One open file for every frame, as the program's own grabs of a frame sheet.
    CMediaFileDecoder probe;
    HRESULT hr = probe.OpenFile(NameOfHanded(fd));
    if (FAILED(hr))
        return Failed(hr);
    std::vector<std::string> frames;
    for (std::size_t i = 2; i < request.values.size(); ++i) {
        RKFreeImage::CFIBitmapPtr frame;
        hr = probe.GetFrame(request.values[i].real, static_cast<int>(width), static_cast<int>(height), frame);
        std::string pixels;
        if (SUCCEEDED(hr))
            hr = frame ? RKFreeImage::GetBGR24Rows(*frame, pixels) : E_FAIL;
        // One time that cannot be decoded fails the whole request, and the frames gathered before
        // it are discarded.
        if (FAILED(hr))
            return Failed(hr);
        frames.push_back(std::move(pixels));
    }
    return MakeMediaFramesReply(static_cast<int>(width), static_cast<int>(height), frames);
}

// Takes no values. A listing that fails is answered as a failure even if some units had been
// collected by then.
SMessage ChmListing(const SMessage& request, int fd)
{
    if (!request.values.empty() || fd < 0)
        return MakeFailedReply(E_INVALIDARG);
    std::vector<SChmUnit> units;
    const HRESULT hr = ListChmUnitsHere(NameOfHanded(fd), units);
    if (FAILED(hr))
        return Failed(hr);
    return MakeChmListingReply(units);
}

} // namespace

// Expected failures come back from work as ordinary replies; the handlers below cover what is
// thrown, including while a reply is being built. Exceptions other than CVQError and
// std::bad_alloc pass on to the caller.
SMessage PerformGuarded(const std::function<SMessage()>& work)
{
    // Nothing an earlier request left is taken for this one's words.
    CVQErrorGlobal::Store(CVQError());
    try {
        return work();
    } catch (const CVQError& error) {
        // An error can be thrown carrying a code that does not count as a failure, such as S_OK.
        // It is answered as E_FAIL then, so that a throw cannot look like success.
        return MakeFailedReply(FAILED(error.GetCode()) ? error.GetCode() : E_FAIL, error.GetDescription());
    } catch (const std::bad_alloc&) {
        return MakeFailedReply(E_OUTOFMEMORY);
    }
}

SMessage PerformRequest(const SMessage& request, int fd)
{
    return PerformGuarded([&] {
        // The code is a raw number from the message, so it may match no case. Such a request falls
        // out of the switch to E_INVALIDARG below. A new kind needs a case here as well as its
        // handler.
        switch (static_cast<ERequest>(request.code)) {
        case ERequest::kAudioTags:
            return AudioTags(request, fd);
        case ERequest::kImageInfo:
            return ImageInfo(request, fd);
        case ERequest::kImageThumbnail:
            return ImageThumbnail(request, fd);
        case ERequest::kPdfText:
            return PdfText(request, fd);
        case ERequest::kMediaStreams:
            return MediaStreams(request, fd);
        case ERequest::kMediaFrame:
            return MediaFrame(request, fd);
        case ERequest::kChmListing:
            return ChmListing(request, fd);
        case ERequest::kMediaFrames:
            return MediaFrames(request, fd);
        case ERequest::kHtmlText:
            return HtmlText(request, fd);
        }
        return MakeFailedReply(E_INVALIDARG);
    });
}

// The name travels as UTF-8 and AudioTags widens it again. This is the only request built here
// that carries text.
SMessage MakeAudioTagsRequest(const std::wstring& fileName)
{
    SMessage request;
    request.code = static_cast<std::uint8_t>(ERequest::kAudioTags);
    request.values.push_back(SValue::Text(qbwin::WideToUtf8(fileName)));
    return request;
}

SMessage MakeImageInfoRequest(int format)
{
    SMessage request;
    request.code = static_cast<std::uint8_t>(ERequest::kImageInfo);
    request.values.push_back(SValue::Integer(format));
    return request;
}

// Nothing is checked here; ImageThumbnail refuses a box side outside 1 to kMaxThumbnailSide when
// the request is performed.
SMessage MakeImageThumbnailRequest(int format, int boxWidth, int boxHeight)
{
    SMessage request;
    request.code = static_cast<std::uint8_t>(ERequest::kImageThumbnail);
    request.values = {SValue::Integer(format), SValue::Integer(boxWidth), SValue::Integer(boxHeight)};
    return request;
}

// Carries no values, and must not: PdfText refuses a request that has any. The same holds for the
// HTML, CHM and media streams requests below.
SMessage MakePdfTextRequest()
{
    SMessage request;
    request.code = static_cast<std::uint8_t>(ERequest::kPdfText);
    return request;
}

SMessage MakeHtmlTextRequest()
{
    SMessage request;
    request.code = static_cast<std::uint8_t>(ERequest::kHtmlText);
    return request;
}

SMessage MakeChmListingRequest()
{
    SMessage request;
    request.code = static_cast<std::uint8_t>(ERequest::kChmListing);
    return request;
}

SMessage MakeMediaStreamsRequest()
{
    SMessage request;
    request.code = static_cast<std::uint8_t>(ERequest::kMediaStreams);
    return request;
}

// The time goes first, as a real; MediaFrame refuses an integer in its place.
SMessage MakeMediaFrameRequest(double seconds, int width, int height)
{
    SMessage request;
    request.code = static_cast<std::uint8_t>(ERequest::kMediaFrame);
    request.values = {SValue::Real(seconds), SValue::Integer(width), SValue::Integer(height)};
    return request;
}

// An empty list gives a request of two values, and a list longer than kMaxMediaFrames one of too
// many. Neither is caught here; MediaFrames answers both with E_INVALIDARG.
SMessage MakeMediaFramesRequest(const std::vector<double>& seconds, int width, int height)
{
    SMessage request;
    request.code = static_cast<std::uint8_t>(ERequest::kMediaFrames);
    request.values = {SValue::Integer(width), SValue::Integer(height)};
    for (const double t : seconds)
        request.values.push_back(SValue::Real(t));
    return request;
}

} // namespace VQScan::Extractor
