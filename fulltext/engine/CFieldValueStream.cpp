/*
 * Hands a field value's text to the library piece by piece from one buffer, whose unread part lies
 * between m_next and m_filled. ReadMore alone asks the reader for text, and records its end or its
 * failure. Before the library reads, ReadAhead can bring the whole text into memory, or SpillRest
 * can move it to a temporary file that then takes the reader's place. In each case read() goes on
 * from the same buffer and positions.
 */
#include "fulltext/engine/internal/CFieldValueStream.h"

#include "core/errors/VQError.h"
#include "core/files/CVQTempFile.h"
#include "platform/win/Win32Error.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace RKIdx {

namespace {

// A value's text in an unnamed temporary file, read back from its start.
class CSpilledText : public IFieldValueReader {
public:
    explicit CSpilledText(int fd) : m_fd(fd) {}
    ~CSpilledText() override { ::close(m_fd); }
    // The descriptor is owned here: a copy would close it twice.
    CSpilledText(const CSpilledText&) = delete;
    CSpilledText& operator=(const CSpilledText&) = delete;

    // All of the characters, or a failure.
    HRESULT Append(const wchar_t* text, std::size_t count)
    {
        const auto* bytes = reinterpret_cast<const char*>(text);
        std::size_t left = count * sizeof(wchar_t);
        while (left > 0) {
            // Writing and reading at explicit offsets leaves the file's own position out of it, so
            // m_size and m_read advance independently. A short write goes on from where it
            // stopped.
            const ssize_t n = ::pwrite(m_fd, bytes, left, m_size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? qbwin::HResultFromErrno(errno) : E_FAIL;
            bytes += n;
            left -= static_cast<std::size_t>(n);
            m_size += n;
        }
        return S_OK;
    }

    HRESULT Read(wchar_t* buffer, std::uint64_t maxCount, std::uint64_t& countRead) override
    {
        countRead = 0;
        const off_t left = m_size - m_read;
        if (left <= 0)
            return STRSAFE_E_END_OF_FILE;
        auto* bytes = reinterpret_cast<char*>(buffer);
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(maxCount * sizeof(wchar_t), left));
        std::size_t got = 0;
        while (got < want) {
            const ssize_t n = ::pread(m_fd, bytes + got, want - got, m_read + static_cast<off_t>(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? qbwin::HResultFromErrno(errno) : E_FAIL; // the file shrank
            got += static_cast<std::size_t>(n);
        }
        m_read += static_cast<off_t>(got);
        countRead = got / sizeof(wchar_t);
        return S_OK;
    }

private:
    int m_fd;
    off_t m_size = 0;
    off_t m_read = 0;
};

// Characters read from the value and written to the file at a time.
constexpr std::size_t kSpillChunk = 64u << 10;

} // namespace

CFieldValueStream::CFieldValueStream(std::shared_ptr<IFieldValueReader> reader) : m_reader(std::move(reader)) {}

// Appends at m_filled and needs free room there: with a full buffer the room is 0, and the
// reader's empty answer would pass for the end of the text. A failure is kept and returned again
// without asking the reader.
HRESULT CFieldValueStream::ReadMore(std::size_t upTo)
{
    if (FAILED(m_failure))
        return m_failure;
    // Bounded by the buffer and by upTo, but at least one character if the buffer has room: 1000
    // filled of 4096 with upTo 3000 asks for 2000.
    const std::uint64_t room = std::min(m_buffer.size(), std::max(upTo, m_filled + 1)) - m_filled;
    std::uint64_t got = 0;
    HRESULT hr = E_FAIL;
    try {
        hr = m_reader->Read(m_buffer.data() + m_filled, room, got);
    } catch (const CVQError& e) {
        hr = FAILED(e.GetCode()) ? e.GetCode() : E_FAIL;
    } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
    } catch (...) {
        hr = E_FAIL;
    }
    if (hr == STRSAFE_E_END_OF_FILE || (SUCCEEDED(hr) && got == 0)) {
        m_end = true;
        // Nothing more is asked of the reader: it goes on the thread that read it.
        m_reader.reset();
        return S_OK;
    }
    // A count above the room would put m_filled past the buffer's end.
    if (FAILED(hr) || got > room) {
        m_failure = FAILED(hr) ? hr : E_FAIL;
        return m_failure;
    }
    m_filled += static_cast<std::size_t>(got);
    return S_OK;
}

// S_OK means the end was seen and all the text is held; S_FALSE means the bound came first, with
// what was read kept for SpillRest or read(). A text of exactly the bound's length gives S_FALSE
// too, as its end has not been seen.
HRESULT CFieldValueStream::ReadAhead(std::size_t most, std::vector<TCHAR>& scratch)
{
    if (m_buffer.empty() && m_filled == 0 && !m_end && most > 0)
        m_buffer.swap(scratch);
    while (!m_end && m_filled < most) {
        if (m_filled == m_buffer.size()) {
            // Doubled up to the bound, never beyond it.
            const std::size_t size = std::min(most, std::max<std::size_t>(kChunk, m_buffer.size() * 2));
            // Reserved first, since resize alone may allocate more than asked: 80000 characters
            // under a bound of 100000 grow to 100000.
            m_buffer.reserve(size);
            m_buffer.resize(size);
        }
        if (const HRESULT hr = ReadMore(most); FAILED(hr))
            return hr;
    }
    if (!m_end)
        return S_FALSE;
    // Held until the document is inverted: no more than the text. The buffer read into
    // serves the next value.
    std::vector<TCHAR> text(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_next),
                            m_buffer.begin() + static_cast<std::ptrdiff_t>(m_filled));
    m_filled -= m_next;
    m_next = 0;
    if (scratch.capacity() < m_buffer.capacity() && m_buffer.capacity() <= kKeptScratch)
        scratch.swap(m_buffer);
    m_buffer.swap(text);
    return S_OK;
}

// Without a temporary file the stream is left as it was and can still be read, and Failure() stays
// clear. A failed write or read is kept in m_failure, because earlier text may already have left
// the buffer.
HRESULT CFieldValueStream::SpillRest()
{
    if (FAILED(m_failure))
        return m_failure;
    const int fd = OpenUnnamedTempFile("qbtext");
    if (fd < 0)
        return qbwin::HResultFromErrno(errno);
    auto spilled = std::make_shared<CSpilledText>(fd);
    std::uint64_t characters = 0;
    for (;;) {
        // What ReadAhead left in the buffer goes first, so the file keeps the order of the text.
        if (m_filled > m_next) {
            if (const HRESULT hr = spilled->Append(m_buffer.data() + m_next, m_filled - m_next); FAILED(hr)) {
                m_failure = hr;
                return hr;
            }
            characters += m_filled - m_next;
        }
        m_next = 0;
        m_filled = 0;
        if (m_end)
            break;
        if (m_buffer.size() < kSpillChunk)
            m_buffer.resize(kSpillChunk);
        if (const HRESULT hr = ReadMore(); FAILED(hr))
            return hr;
    }
    // Read from the file in chunks, as from any reader.
    m_reader = std::move(spilled);
    // The first reader has ended, but the file is still to be read from its start.
    m_end = false;
    m_spilled = characters;
    // The large buffer is given up while the document waits.
    m_buffer.assign(kChunk, 0);
    m_buffer.shrink_to_fit();
    return S_OK;
}

// The text returned lies in the buffer and holds only until the next call, which may move or
// reallocate it. Fewer than min characters come back only at the end of the text, or when max is
// lower.
int32_t CFieldValueStream::read(const TCHAR*& start, int32_t min, int32_t max)
{
    // A max below min sets no limit of its own: min 1 and max 0 allow up to kChunk characters.
    const std::size_t most = static_cast<std::size_t>(max < min ? std::max(kChunk, min) : max);
    const std::size_t least = std::min(static_cast<std::size_t>(std::max(min, 1)), most);
    if (m_filled - m_next < least && !m_end) {
        // Keep what is left at the front and fill the rest of the chunk.
        std::copy(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_next),
                  m_buffer.begin() + static_cast<std::ptrdiff_t>(m_filled), m_buffer.begin());
        m_filled -= m_next;
        m_next = 0;
        m_buffer.resize(std::max<std::size_t>({m_buffer.size(), static_cast<std::size_t>(kChunk), least}));
        while (m_filled < least && !m_end) {
            // The library gets only this exception; the reader's own code stays in m_failure,
            // where AddDocument looks for it.
            if (FAILED(ReadMore()))
                _CLTHROWA(CL_ERR_IO, "The field value could not be read");
        }
    }
    if (m_next == m_filled)
        return -1;
    const std::size_t n = std::min(m_filled - m_next, most);
    start = m_buffer.data() + m_next;
    m_next += n;
    m_position += static_cast<int64_t>(n);
    return static_cast<int32_t>(n);
}

// Skips by reading, so m_position advances as well. The result falls short of count when the text
// ends first.
int64_t CFieldValueStream::skip(int64_t count)
{
    int64_t skipped = 0;
    while (skipped < count) {
        const TCHAR* start = nullptr;
        const int32_t n = read(start, 1, static_cast<int32_t>(std::min<int64_t>(count - skipped, kChunk)));
        if (n <= 0)
            break;
        skipped += n;
    }
    return skipped;
}

} // namespace RKIdx
