/*
 * Reads a disc's track list with libcdio. ReadToc turns the given path into a source through
 * SourceOf, opens that source, and checks the track range and the lead-out before it walks the
 * tracks. Failures return false with a text, and once the library is involved WithLastMessage adds
 * its own words. Those words pass through a per-thread buffer that the process-wide log handler
 * fills, so ReadToc clears it first.
 */
#include "platform/drives/CCDTocSourceCdioImpl.h"

#include "platform/drives/CDriveDeviceLinuxImpl.h"
#include "platform/drives/MountTable.h"
#include "platform/win/StrConv.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace qbdrv {

namespace {

// The calling thread's last message from libcdio (a plain buffer: nothing to destroy).
thread_local char t_lastMessage[256];

// Messages below warning level are dropped, and a later message replaces an earlier one.
void KeepMessage(cdio_log_level_t level, const char message[])
{
    if (level < CDIO_LOG_WARN || message == nullptr)
        return;
    // strncpy writes no terminator when the message fills the space, so the last byte is set by
    // hand; at most 255 characters are kept.
    std::strncpy(t_lastMessage, message, sizeof t_lastMessage - 1);
    t_lastMessage[sizeof t_lastMessage - 1] = '\0';
}

void InstallLogHandler()
{
    static std::once_flag once;
    std::call_once(once, [] { cdio_log_set_handler(&KeepMessage); });
}

std::wstring WithLastMessage(std::wstring text)
{
    if (t_lastMessage[0] != '\0') {
        text += L" (";
        text += qbwin::Utf8ToWide(t_lastMessage);
        text += L")";
    }
    return text;
}

struct SCdioCloser {
    void operator()(CdIo_t* p) const { cdio_destroy(p); }
};

bool IsBlockDevice(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISBLK(st.st_mode);
}

bool IsRegularFile(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

CCDTocSourceCdioImpl::CCDTocSourceCdioImpl(EInput input, std::string mountInfoPath)
    : m_input(input), m_mountInfoPath(std::move(mountInfoPath))
{
    InstallLogHandler();
}

// Tries the path itself before the mount table. With Devices, a regular file falls through to the
// mount lookup, so a file on a mounted disc leads to that disc's drive.
bool CCDTocSourceCdioImpl::SourceOf(const std::string& path, std::string& source, bool& image,
                                    std::wstring& error) const
{
    image = false;
    if (IsBlockDevice(path)) {
        source = path;
        return true;
    }
    if (m_input == EInput::DevicesAndImages && IsRegularFile(path)) {
        source = path;
        image = true;
        return true;
    }
    const std::vector<SMountEntry> table = ReadMountTable(m_mountInfoPath);
    const SMountEntry* entry = FindMountFor(table, path);
    if (entry != nullptr && IsOpticalFsType(entry->fsType) && IsBlockDevice(entry->source)) {
        source = entry->source;
        return true;
    }
    error = L"\"" + qbwin::Utf8ToWide(path) + L"\" is not a CD drive.";
    return false;
}

bool CCDTocSourceCdioImpl::ReadToc(const std::wstring& drivePath, SCDToc& toc, std::wstring& error)
{
    // Without this, an error text could quote a message left by an earlier call on this thread.
    t_lastMessage[0] = '\0';
    const std::string path = qbwin::WideToUtf8(drivePath);
    std::string source;
    bool image = false;
    if (!SourceOf(path, source, image, error))
        return false;

    // DRIVER_DEVICE keeps libcdio to real drives; DRIVER_UNKNOWN lets it also try its image
    // drivers.
    const std::unique_ptr<CdIo_t, SCdioCloser> cdio(cdio_open(source.c_str(), image ? DRIVER_UNKNOWN : DRIVER_DEVICE));
    if (!cdio) {
        error = WithLastMessage(L"The drive \"" + qbwin::Utf8ToWide(source) + L"\" cannot be opened.");
        return false;
    }
    const track_t first = cdio_get_first_track_num(cdio.get());
    const track_t count = cdio_get_num_tracks(cdio.get());
    // A libcdio LBA already counts the 150 lead-in frames (sector 0 is LBA 150), so it is stored
    // unchanged.
    const lba_t leadOut = cdio_get_track_lba(cdio.get(), CDIO_CDROM_LEADOUT_TRACK);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || leadOut == CDIO_INVALID_LBA || leadOut < 0) {
        error = WithLastMessage(L"The drive \"" + qbwin::Utf8ToWide(source) +
                                L"\" holds no disc whose table of contents can be read.");
        return false;
    }

    // Filled locally and moved out at the end, so a track that fails halfway leaves the caller's
    // toc untouched.
    SCDToc read;
    read.leadOutFrame = static_cast<DWORD>(leadOut);
    // Track numbers need not start at 1: first 3 with count 2 reads tracks 3 and 4.
    for (unsigned number = first; number < static_cast<unsigned>(first) + count; ++number) {
        const auto track = static_cast<track_t>(number);
        const lba_t start = cdio_get_track_lba(cdio.get(), track);
        if (start == CDIO_INVALID_LBA || start < 0) {
            error = WithLastMessage(L"The table of contents of the disc in \"" + qbwin::Utf8ToWide(source) +
                                    L"\" cannot be read.");
            return false;
        }
        SCDTocTrack entry;
        entry.number = number;
        entry.audio = cdio_get_track_format(cdio.get(), track) == TRACK_FORMAT_AUDIO;
        entry.startFrame = static_cast<DWORD>(start);
        read.tracks.push_back(entry);
    }
    toc = std::move(read);
    return true;
}

} // namespace qbdrv
