/*
 * Turns fuzz bytes into values and values into seed bytes, with the two directions mirroring each
 * other so that a seed decodes to what was encoded. It also gives targets files to pass by path,
 * either in memory or in a scratch folder, and ends the process when a check fails.
 */
#include "fuzz/support/FuzzSupport.h"

#include "platform/win/StrConv.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

namespace qbfuzz {

CSeedSink::CSeedSink(std::filesystem::path folder) : m_folder(std::move(folder))
{
    std::filesystem::create_directories(m_folder);
}

void CSeedSink::Add(const std::string& name, const void* data, std::size_t size)
{
    std::ofstream out(m_folder / name, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A failed open shows here as well, because writing to an unopened stream sets its error
    // state. Only seeds that pass are counted.
    if (!out)
        throw std::runtime_error("cannot write seed " + (m_folder / name).string());
    ++m_count;
}

std::uint8_t CInput::Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }

std::uint32_t CInput::U32()
{
    std::uint32_t v = 0;
    // Lowest byte first, as COutput::U32 writes it: 01 02 00 00 gives 0x0201 = 513.
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return v;
}

std::int64_t CInput::I64()
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<std::uint64_t>(Byte()) << (8 * i);
    return static_cast<std::int64_t>(v);
}

std::string CInput::Bytes()
{
    std::size_t n = Byte();
    // A length byte of 10 with 3 bytes left yields those 3, so the copy stays within the input.
    n = std::min(n, Left());
    std::string s(reinterpret_cast<const char*>(m_data + m_pos), n);
    m_pos += n;
    return s;
}

std::string CInput::Rest()
{
    std::string s(reinterpret_cast<const char*>(m_data + m_pos), Left());
    m_pos = m_size;
    return s;
}

void COutput::U32(std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        Byte(static_cast<std::uint8_t>(v >> (8 * i)));
}

void COutput::I64(std::int64_t v)
{
    for (int i = 0; i < 8; ++i)
        Byte(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
}

void COutput::Bytes(std::string_view v)
{
    // The length is stored in one byte, so a longer text is cut to 255 to keep the count and the
    // data in step.
    if (v.size() > 255)
        v = v.substr(0, 255);
    Byte(static_cast<std::uint8_t>(v.size()));
    Raw(v);
}

void Fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
    std::abort();
}

CMemoryFile::CMemoryFile()
{
    m_fd = ::memfd_create("qbfuzz", MFD_CLOEXEC);
    if (m_fd < 0)
        throw std::runtime_error("memfd_create failed");
    // The path works only while the descriptor is open in this process. It is plain ASCII, so each
    // char widens to one wchar_t unchanged.
    const std::string path = "/proc/self/fd/" + std::to_string(m_fd);
    m_path.assign(path.begin(), path.end());
}

CMemoryFile::~CMemoryFile() { ::close(m_fd); }

void CMemoryFile::Set(const std::uint8_t* data, std::size_t size)
{
    // Emptied first, since a shorter input would otherwise keep the tail of a longer one before
    // it.
    if (::ftruncate(m_fd, 0) != 0)
        std::abort();
    std::size_t done = 0;
    while (done < size) {
        // pwrite may take fewer bytes than offered, so the loop goes on from done. Its explicit
        // offset leaves the descriptor's own position alone.
        const ssize_t n = ::pwrite(m_fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0)
            std::abort();
        done += static_cast<std::size_t>(n);
    }
}

std::string XmlEscaped(const std::wstring& text)
{
    std::string out;
    // Going byte by byte is enough: the bytes of a multi-byte UTF-8 character are all 0x80 or
    // above and match none of the cases.
    for (const char c : qbwin::WideToUtf8(text)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
    return out;
}

namespace {

struct SScratch {
    // The process id keeps targets that run side by side out of each other's folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qb_fuzz_scratch_" + std::to_string(getpid()));
    SScratch() { std::filesystem::create_directories(folder); }
    ~SScratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

} // namespace

std::filesystem::path ScratchPath(const std::string& name)
{
    // The folder is made on the first call and then shared by all names.
    static const SScratch scratch;
    return scratch.folder / name;
}

} // namespace qbfuzz
