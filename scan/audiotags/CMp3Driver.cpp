#include "scan/audiotags/CMp3Driver.h"

#include "scan/audiotags/internal/CFileTypeResolverAPE.h"

#include "core/log/CRKLog.h"
#include "platform/win/StrConv.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/mpegfile.h>
#include <taglib/tfilestream.h>
#include <taglib/tag.h>
#include <taglib/tstring.h>

#include <algorithm>
#include <fcntl.h>
#include <new>

namespace VQScan {

namespace {

// TagLib keeps its texts as UTF-16 code units, one per wide character: characters beyond
// the first plane arrive as surrogate pairs, joined here.
std::wstring TagText(const TagLib::String& text)
{
    const std::wstring units = text.toWString();
    if (std::any_of(units.begin(), units.end(), [](wchar_t c) { return static_cast<unsigned long>(c) > 0xFFFF; }))
        return units;
    return qbwin::Utf16ToWide(std::u16string(units.begin(), units.end()));
}

WORD ClampToWord(unsigned int value) { return static_cast<WORD>(std::min(value, 0xFFFFu)); }

DWORD NonNegativeDword(int value) { return value > 0 ? static_cast<DWORD>(value) : 0; }

void ReadTag(const TagLib::Tag& tag, SMp3Info& info)
{
    if (tag.track() != 0) {
        info.track = ClampToWord(tag.track());
        info.mask |= SMp3Info::kTrack;
    }
    if (tag.year() != 0) {
        info.year = ClampToWord(tag.year());
        info.mask |= SMp3Info::kYear;
    }
    // TagLib no longer tells a missing text from an empty one: both are written, empty.
    info.title = TagText(tag.title());
    info.artist = TagText(tag.artist());
    info.album = TagText(tag.album());
    info.comment = TagText(tag.comment());
    info.genre = TagText(tag.genre());
    info.mask |= SMp3Info::kTitle | SMp3Info::kArtist | SMp3Info::kAlbum | SMp3Info::kComment | SMp3Info::kGenre;
}

void ReadProperties(const TagLib::AudioProperties& properties, SMp3Info& info)
{
    info.length = NonNegativeDword(properties.lengthInSeconds());
    info.bitRate = properties.bitrate();
    info.sampleRate = NonNegativeDword(properties.sampleRate());
    info.channels = ClampToWord(NonNegativeDword(properties.channels()));
    info.mask |= SMp3Info::kLength | SMp3Info::kBitRate | SMp3Info::kSampleRate | SMp3Info::kChannels;
}

// An open file read under the name of the file it came from: TagLib chooses the file type by
// the name's extension, as it does for a path.
class CNamedFileStream final : public TagLib::FileStream {
public:
    CNamedFileStream(int fd, std::string name) : TagLib::FileStream(fd, true), m_name(std::move(name)) {}
    TagLib::FileName name() const override { return m_name.c_str(); }

private:
    std::string m_name;
};

void ReadFile(const TagLib::FileRef& file, SMp3Info& info)
{
    if (const TagLib::Tag* tag = file.tag())
        ReadTag(*tag, info);
    if (const TagLib::AudioProperties* properties = file.audioProperties())
        ReadProperties(*properties, info);
}

// Runs open (which answers the file, null when TagLib cannot open it) and reads what it
// opened; whatever TagLib throws but a failed allocation is logged and answered false.
template <typename Open>
bool ReadGuarded(SMp3Info& info, Open open)
{
    try {
        info.mask = 0;
        const TagLib::FileRef file = open();
        if (file.isNull())
            return false;
        ReadFile(file, info);
        return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        CRKLog::Instance().LogGPF(L"CMp3Driver::Process");
        return false;
    }
}

} // namespace

CMp3Driver::CMp3Driver() : m_apeResolver(std::make_unique<CFileTypeResolverAPE>()) {}

CMp3Driver::~CMp3Driver() = default;

bool CMp3Driver::Process(const std::wstring& path, SMp3Info& info)
{
    return ReadGuarded(info, [&] {
        const std::string name = qbwin::WideToUtf8(path);
        if (TagLib::File* ape = m_apeResolver->createFile(name.c_str(), true, TagLib::AudioProperties::Average))
            return TagLib::FileRef(ape);
        return TagLib::FileRef(name.c_str(), true, TagLib::AudioProperties::Average);
    });
}

bool CMp3Driver::Process(int fd, const std::wstring& name, SMp3Info& info)
{
    // The stream closes what it opened: it gets a copy of the caller's descriptor. It outlives
    // the file read from it.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        info.mask = 0;
        return false;
    }
    std::unique_ptr<CNamedFileStream> stream;
    return ReadGuarded(info, [&] {
        stream = std::make_unique<CNamedFileStream>(own, qbwin::WideToUtf8(name));
        if (!stream->isOpen())
            return TagLib::FileRef();
        if (CFileTypeResolverAPE::TakesName(stream->name()))
            return TagLib::FileRef(new TagLib::MPEG::File(stream.get(), TagLib::ID3v2::FrameFactory::instance(), true,
                                                          TagLib::AudioProperties::Average));
        return TagLib::FileRef(stream.get(), true, TagLib::AudioProperties::Average);
    });
}

} // namespace VQScan
