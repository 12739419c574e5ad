#include "scan/sandbox/ExtractorRequests.h"

#include "core/errors/CVQInstalledObject.h"
#include "core/files/CVQFileFSImpl.h"
#include "core/log/CRKLog.h"
#include "fulltext/extract/DocTextExtractors.h"
#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"
#include "scan/access/ScanElementAccess.h"
#include "scan/sandbox/CExtractorReadAhead.h"
#include "scan/sandbox/ExtractorReplies.h"
#include "scan/sandbox/ExtractorWork.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace VQScan::Extractor {

namespace {

CVQInstalledObject<CExtractorPool>& InstalledPool()
{
    static CVQInstalledObject<CExtractorPool> pool;
    return pool;
}

// A descriptor this process owns, closed when it goes.
class CDescriptor {
public:
    explicit CDescriptor(int fd) : m_fd(fd) {}
    ~CDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// A failure's description names the file as the extractor was handed it ("/proc/self/fd/N"):
// the user reads the file's own name there instead (the description is left as it is when
// that would make it longer than a reply may carry).
void NameTheHandedFile(SMessage& reply, const std::wstring& file)
{
    if (file.empty() || reply.code != static_cast<std::uint8_t>(EReply::kFailed) || reply.values.size() != 2 ||
        reply.values[1].type != SValue::EType::kText)
        return;
    static constexpr std::string_view kHanded = "/proc/self/fd/";
    const std::string own = qbwin::WideToUtf8(file);
    const std::string& text = reply.values[1].bytes;
    std::string named;
    std::size_t from = 0;
    for (std::size_t at = text.find(kHanded); at != std::string::npos; at = text.find(kHanded, from)) {
        std::size_t end = at + kHanded.size();
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        if (end == at + kHanded.size()) { // no descriptor follows
            named.append(text, from, end - from);
        } else {
            named.append(text, from, at - from);
            named += own;
        }
        from = end;
    }
    if (from == 0)
        return;
    named.append(text, from, std::string::npos);
    if (named.size() <= kMaxFailureTextBytes)
        reply.values[1].bytes = std::move(named);
}

// The file a request concerns: name, else the file of the thread's extractor scope.
std::wstring RequestFileName(const std::wstring& name)
{
    const CExtractorScope* scope = CExtractorScope::Current();
    return name.empty() && scope ? scope->GetFileName() : name;
}

// True with the reply when the scan's read-ahead ran the request for this file (name, else
// the file of the thread's extractor scope), and a thumbnail's JPEG when the read-ahead made
// it (thumbnailJpeg may be null); a stopped extractor or a cancel is thrown.
bool TakeReadAhead(CExtractorPool& pool, const SMessage& request, const std::wstring& name, SMessage& reply,
                   CVQFilePtr* thumbnailJpeg = nullptr)
{
    CExtractorReadAhead* ahead = CExtractorReadAhead::Current();
    if (!ahead || ahead->GetPool() != &pool)
        return false;
    const CExtractorScope* scope = CExtractorScope::Current();
    const std::wstring file = RequestFileName(name);
    SReadAheadResult taken;
    bool took = !file.empty() && ahead->Take(file, request, taken);
    if (!took && !name.empty() && scope) {
        // The copy of a compressed file's member: read ahead under the member's own name.
        const std::wstring member = scope->GetFileName();
        took = !member.empty() && member != file && ahead->Take(member, request, taken);
        if (took && taken.hr == VQ_E_EXTRACTOR_STOPPED)
            taken.failure = ExtractorStoppedText(file);
    }
    if (!took)
        return false;
    if (FAILED(taken.hr)) {
        const CVQError failure(taken.hr, taken.failure);
        CVQErrorGlobal::Store(failure);
        throw failure;
    }
    NameTheHandedFile(taken.reply, file);
    reply = std::move(taken.reply);
    if (thumbnailJpeg)
        *thumbnailJpeg = std::move(taken.thumbnailJpeg);
    return true;
}

// Runs the request on the pool, the read-ahead left aside; a stopped extractor or a cancel
// is thrown, any other answer returned.
SMessage RunHere(CExtractorPool& pool, const SMessage& request, int fd, const std::wstring& name)
{
    SMessage reply;
    const HRESULT hr = pool.Run(request, fd, name, reply);
    if (FAILED(hr))
        throw CVQError(hr, CVQErrorGlobal::Snapshot().GetDescription());
    NameTheHandedFile(reply, RequestFileName(name));
    return reply;
}

// Runs the request, or takes its reply when the scan's read-ahead ran it (TakeReadAhead).
SMessage RunOrThrow(CExtractorPool& pool, const SMessage& request, int fd, const std::wstring& name)
{
    SMessage reply;
    if (TakeReadAhead(pool, request, name, reply))
        return reply;
    return RunHere(pool, request, fd, name);
}

// The file's bytes from its position on, as a descriptor the extractor can read from its
// start: the file itself reopened where it is one on disk, else a memory file holding them.
int DescriptorOfBytes(const CVQFilePtr& file)
{
    LONGLONG position = 0;
    if (FAILED(file->GetPosition(position)))
        return -1;
    const auto* onDisk = dynamic_cast<const CVQFileFSImpl*>(file.get());
    if (onDisk && position == 0) {
        // A fresh open file of its own: the extractor's reading moves no position of ours.
        const std::string self = "/proc/self/fd/" + std::to_string(onDisk->GetDescriptor());
        return ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
    }
    LONGLONG size = 0;
    if (FAILED(file->GetSize(size)) || size < position)
        return -1;
    CDescriptor memory(::memfd_create("quillbrook-extract", MFD_CLOEXEC));
    if (memory.Get() < 0)
        return -1;
    std::vector<char> buffer(1 << 16);
    bool copied = true;
    for (LONGLONG left = size - position; copied && left > 0;) {
        DWORD read = 0;
        const auto want = static_cast<DWORD>(std::min<LONGLONG>(left, static_cast<LONGLONG>(buffer.size())));
        if (FAILED(file->Read(buffer.data(), want, &read)) || read == 0)
            break;
        left -= read;
        for (DWORD done = 0; copied && done < read;) {
            const ssize_t n = ::write(memory.Get(), buffer.data() + done, read - done);
            if (n < 0 && errno == EINTR)
                continue;
            copied = n > 0;
            if (copied)
                done += static_cast<DWORD>(n);
        }
    }
    file->Seek(position, 0);
    if (!copied || ::lseek(memory.Get(), 0, SEEK_SET) != 0)
        return -1;
    return ::fcntl(memory.Get(), F_DUPFD_CLOEXEC, 0);
}

// The request's reply, taken from the read-ahead when it ran it, else run on the bytes of
// file from its position on (DescriptorOfBytes, made only then); false when those cannot be
// handed to an extractor.
bool RunOnBytesOrThrow(CExtractorPool& pool, const SMessage& request, const CVQFilePtr& file, SMessage& reply)
{
    if (TakeReadAhead(pool, request, std::wstring(), reply))
        return true;
    const CDescriptor fd(DescriptorOfBytes(file));
    if (fd.Get() < 0)
        return false;
    reply = RunHere(pool, request, fd.Get(), std::wstring());
    return true;
}

// The thumbnail a reply carries; a refused reply throws CVQError VQ_E_EXTRACTOR_REPLY.
HRESULT ThumbnailOfReply(const SMessage& reply, int boxWidth, int boxHeight, VQISPreview::SImageThumbnail& thumbnail)
{
    if (ReplyResult(reply) == VQ_E_EXTRACTOR_REPLY)
        throw CVQError(VQ_E_EXTRACTOR_REPLY, CVQErrorGlobal::Snapshot().GetDescription());
    const HRESULT hr = ReadImageThumbnailReply(reply, boxWidth, boxHeight, thumbnail);
    if (hr == VQ_E_EXTRACTOR_REPLY)
        throw CVQError(VQ_E_EXTRACTOR_REPLY, CVQErrorGlobal::Snapshot().GetDescription());
    return hr;
}

} // namespace

SPoolOptions ProgramPoolOptions(int wallSeconds)
{
    SPoolOptions options;
    options.program = FindExtractorProgram();
    options.size = DefaultPoolSize();
    if (wallSeconds < kMinWallSeconds || wallSeconds > kMaxWallSeconds)
        wallSeconds = kDefaultWallSeconds;
    options.wallTime = std::chrono::seconds(wallSeconds);
    if (options.program.empty())
        CRKLog::Instance().LogEntry(RKLOG_LEVEL_WARNING,
                                    L"The extractor program is not installed: media files are decoded in the program.");
    return options;
}

std::shared_ptr<CExtractorPool> GetExtractorPool()
{
    return InstalledPool().GetOrInstall(
        [] { return std::make_shared<CExtractorPool>(ProgramPoolOptions(kDefaultWallSeconds)); });
}

std::shared_ptr<CExtractorPool> SetExtractorPool(std::shared_ptr<CExtractorPool> pool)
{
    return InstalledPool().Set(std::move(pool));
}

HRESULT FileForDecoding(const CVQFilePtr& file, CVQFilePtr& out)
{
    if (dynamic_cast<const CVQFileFSImpl*>(file.get()) == nullptr || GetExtractorPool()->DecodesInProcess())
        return CacheSmallFile(file, out);
    const HRESULT hr = file->Seek(0, FILE_BEGIN);
    if (SUCCEEDED(hr))
        out = file;
    return hr;
}

bool ReadAudioTagsOutside(CExtractorPool& pool, const std::wstring& path, SMp3Info& info)
{
    info.mask = 0;
    const CDescriptor fd(::open(qbwin::WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.Get() < 0)
        return false;
    const SMessage reply = RunOrThrow(pool, MakeAudioTagsRequest(path), fd.Get(), path);
    if (ReplyResult(reply) == VQ_E_EXTRACTOR_REPLY)
        throw CVQError(VQ_E_EXTRACTOR_REPLY, CVQErrorGlobal::Snapshot().GetDescription());
    return ReadAudioTagsReply(reply, info) == S_OK;
}

HRESULT ReadImageInfoOutside(CExtractorPool& pool, const CVQFilePtr& file, int format, RKFreeImage::SBasicBitmapInfo& info)
{
    if (!file)
        return E_FAIL;
    SMessage reply;
    if (!RunOnBytesOrThrow(pool, MakeImageInfoRequest(format), file, reply))
        return E_FAIL;
    return ReadImageInfoReply(reply, info);
}

HRESULT MakeImageThumbnailOutside(CExtractorPool& pool, const CVQFilePtr& file, int format, int boxWidth, int boxHeight,
                                  VQISPreview::SImageThumbnail& thumbnail)
{
    if (!file)
        return E_FAIL;
    SMessage reply;
    if (!RunOnBytesOrThrow(pool, MakeImageThumbnailRequest(format, boxWidth, boxHeight), file, reply))
        return E_FAIL;
    return ThumbnailOfReply(reply, boxWidth, boxHeight, thumbnail);
}

bool TakeImageThumbnailOutside(CExtractorPool& pool, int format, int boxWidth, int boxHeight,
                               VQISPreview::SImageThumbnail& thumbnail, HRESULT& hr)
{
    SMessage reply;
    CVQFilePtr jpeg;
    if (!TakeReadAhead(pool, MakeImageThumbnailRequest(format, boxWidth, boxHeight), std::wstring(), reply, &jpeg))
        return false;
    hr = ThumbnailOfReply(reply, boxWidth, boxHeight, thumbnail);
    if (SUCCEEDED(hr))
        thumbnail.jpeg = std::move(jpeg);
    return true;
}

HRESULT ReadPdfTextOutside(CExtractorPool& pool, const std::wstring& path, std::vector<std::wstring>& pages)
{
    const CDescriptor fd(::open(qbwin::WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.Get() < 0)
        return CVQErrorGlobal::Store(CVQError(E_FAIL, L"The PDF document cannot be read: " + path));
    const SMessage reply = RunOrThrow(pool, MakePdfTextRequest(), fd.Get(), path);
    if (ReplyResult(reply) == VQ_E_EXTRACTOR_REPLY)
        throw CVQError(VQ_E_EXTRACTOR_REPLY, CVQErrorGlobal::Snapshot().GetDescription());
    const HRESULT hr = ReadPdfTextReply(reply, pages);
    if (hr == VQ_E_EXTRACTOR_REPLY)
        throw CVQError(VQ_E_EXTRACTOR_REPLY, CVQErrorGlobal::Snapshot().GetDescription());
    if (FAILED(hr)) {
        // The reader's own words, when it had any, say why.
        const std::wstring why = CVQErrorGlobal::Snapshot().GetDescription();
        return CVQErrorGlobal::Store(
            CVQError(hr, L"The PDF document cannot be read: " + path + (why.empty() ? L"" : L" (" + why + L")")));
    }
    return hr;
}

namespace {

// A refused reply ends the request as a stopped extractor would (thrown); any other answer
// is returned.
HRESULT ThrowIfRefused(HRESULT hr)
{
    if (hr == VQ_E_EXTRACTOR_REPLY)
        throw CVQError(VQ_E_EXTRACTOR_REPLY, CVQErrorGlobal::Snapshot().GetDescription());
    return hr;
}

} // namespace

HRESULT ReadHtmlTextOutside(CExtractorPool& pool, const std::wstring& path, std::wstring& text)
{
    // Opened as the program's own reader opens a document: never through a link, only a
    // regular file (a FIFO is not waited on), failing in the same words.
    const CDescriptor fd(
        ::open(qbwin::WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (fd.Get() < 0)
        return CVQErrorGlobal::Store(CVQError(qbwin::HResultFromErrno(errno), L"The document cannot be opened: " + path));
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return CVQErrorGlobal::Store(CVQError(E_FAIL, L"The document is not a regular file: " + path));
    ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    const SMessage reply = RunOrThrow(pool, MakeHtmlTextRequest(), fd.Get(), path);
    ThrowIfRefused(ReplyResult(reply));
    return ThrowIfRefused(ReadHtmlTextReply(reply, text));
}

HRESULT ReadMediaStreamsOutside(CExtractorPool& pool, const std::wstring& path, std::vector<SMediaStreamInfo>& streams)
{
    const CDescriptor fd(::open(qbwin::WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.Get() < 0)
        return CVQErrorGlobal::Store(CVQError(E_FAIL, L"The media file cannot be opened: " + path));
    const SMessage reply = RunOrThrow(pool, MakeMediaStreamsRequest(), fd.Get(), path);
    ThrowIfRefused(ReplyResult(reply));
    return ThrowIfRefused(ReadMediaStreamsReply(reply, streams));
}

HRESULT GrabFrameOutside(CExtractorPool& pool, const std::wstring& path, double seconds, int width, int height,
                         RKFreeImage::CFIBitmapPtr& frame)
{
    if (width < 1 || height < 1 || width > kMaxMediaFrameSide || height > kMaxMediaFrameSide ||
        static_cast<std::int64_t>(width) * height * 3 + 64 > kMaxFrameBytes || !std::isfinite(seconds))
        return E_INVALIDARG;
    const CDescriptor fd(::open(qbwin::WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.Get() < 0)
        return CVQErrorGlobal::Store(CVQError(E_FAIL, L"The media file cannot be opened: " + path));
    const SMessage reply = RunOrThrow(pool, MakeMediaFrameRequest(seconds, width, height), fd.Get(), path);
    ThrowIfRefused(ReplyResult(reply));
    std::string pixels;
    const HRESULT hr = ThrowIfRefused(ReadMediaFrameReply(reply, width, height, pixels));
    if (FAILED(hr))
        return hr;
    return RKFreeImage::CreateFromBGR24(reinterpret_cast<const BYTE*>(pixels.data()), width, height, width * 3, frame);
}

HRESULT GrabFramesOutside(CExtractorPool& pool, const std::wstring& path, const std::vector<double>& seconds,
                          int width, int height, std::vector<RKFreeImage::CFIBitmapPtr>& frames)
{
    if (width < 1 || height < 1 || width > kMaxMediaFrameSide || height > kMaxMediaFrameSide || seconds.empty() ||
        seconds.size() > kMaxMediaFrames ||
        static_cast<std::int64_t>(seconds.size()) * (static_cast<std::int64_t>(width) * height * 3 + 5) + 64 >
            kMaxFrameBytes ||
        !std::all_of(seconds.begin(), seconds.end(), [](double t) { return std::isfinite(t); }))
        return E_INVALIDARG;
    const CDescriptor fd(::open(qbwin::WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.Get() < 0)
        return CVQErrorGlobal::Store(CVQError(E_FAIL, L"The media file cannot be opened: " + path));
    const SMessage reply = RunOrThrow(pool, MakeMediaFramesRequest(seconds, width, height), fd.Get(), path);
    ThrowIfRefused(ReplyResult(reply));
    std::vector<std::string> pixels;
    const HRESULT hr = ThrowIfRefused(ReadMediaFramesReply(reply, width, height, seconds.size(), pixels));
    if (FAILED(hr))
        return hr;
    std::vector<RKFreeImage::CFIBitmapPtr> made(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const HRESULT created = RKFreeImage::CreateFromBGR24(reinterpret_cast<const BYTE*>(pixels[i].data()), width,
                                                             height, width * 3, made[i]);
        if (FAILED(created))
            return created;
        pixels[i] = std::string(); // the bitmap holds them now
    }
    frames = std::move(made);
    return S_OK;
}

HRESULT ListChmUnitsOutside(CExtractorPool& pool, const std::wstring& path, std::vector<SChmUnit>& units)
{
    const CDescriptor fd(::open(qbwin::WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.Get() < 0)
        return E_FAIL;
    // Every archive is asked first whether it is a help file: one that does not begin as a
    // help file's header does (its signature, in a header of kChmHeaderBytes) is none, as the
    // extractor would answer, without a round trip to it.
    constexpr std::size_t kChmHeaderBytes = 0x58;
    char head[kChmHeaderBytes];
    if (::pread(fd.Get(), head, sizeof head, 0) != static_cast<ssize_t>(sizeof head) || std::memcmp(head, "ITSF", 4) != 0)
        return E_FAIL;
    const SMessage reply = RunOrThrow(pool, MakeChmListingRequest(), fd.Get(), path);
    ThrowIfRefused(ReplyResult(reply));
    return ThrowIfRefused(ReadChmListingReply(reply, units));
}

void InstallExtractorReaders()
{
    SetChmListingReader([](const std::wstring& path, std::vector<SChmUnit>& units) -> HRESULT {
        const std::shared_ptr<CExtractorPool> pool = GetExtractorPool();
        if (pool->DecodesInProcess())
            return S_FALSE;
        return ListChmUnitsOutside(*pool, path, units);
    });
    SetPdfTextReader([](const std::wstring& path, std::vector<std::wstring>& pages) -> HRESULT {
        const std::shared_ptr<CExtractorPool> pool = GetExtractorPool();
        if (pool->DecodesInProcess())
            return S_FALSE;
        return ReadPdfTextOutside(*pool, path, pages);
    });
    SetHtmlTextReader([](const std::wstring& path, std::wstring& text) -> HRESULT {
        const std::shared_ptr<CExtractorPool> pool = GetExtractorPool();
        if (pool->DecodesInProcess())
            return S_FALSE;
        return ReadHtmlTextOutside(*pool, path, text);
    });
}

} // namespace VQScan::Extractor
