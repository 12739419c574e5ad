// Word, Excel and PowerPoint files through catdoc's programs, run as child processes.

#include "fulltext/extract/DocTextExtractors.h"
#include "fulltext/extract/internal/ExtractorSupport.h"

#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Whether the file begins with one of the signatures; S_OK or S_FALSE, the system's error
// when it cannot be read.
HRESULT StartsWithOneOf(const std::string& path, const std::vector<std::string>& signatures)
{
    std::size_t longest = 0;
    for (const std::string& s : signatures)
        longest = std::max(longest, s.size());
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return qbwin::HResultFromErrno(errno);
    std::string head(longest, '\0');
    std::size_t got = 0;
    while (got < longest) {
        const ssize_t n = ::read(fd, head.data() + got, longest - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    head.resize(got);
    for (const std::string& s : signatures)
        if (head.compare(0, s.size(), s) == 0)
            return S_OK;
    return S_FALSE;
}

class CToolTextExtractor : public CDocTextExtractorBase {
public:
    CToolTextExtractor(std::wstring name, const GUID& handler, std::vector<SDocTypeKey> keys, std::string tool,
                       SToolLimits limits, std::vector<std::string> signatures)
        : CDocTextExtractorBase(std::move(name), handler, std::move(keys))
        , m_tool(std::move(tool))
        , m_limits(limits)
        , m_signatures(std::move(signatures))
    {
    }

    HRESULT Open(const std::wstring& diskPath, CTextChunkSourcePtr& out) const override
    {
        std::string path = qbwin::WideToUtf8(diskPath);
        if (path.empty() || path[0] != '/')
            path = "./" + path; // a name starting with '-' must never read as an option
        // A file of another format under the type's name (plain text saved as ".doc") is
        // declined, so that the next reader of the type reads it; the tool would take its
        // bytes for text in an 8-bit code page.
        if (!m_signatures.empty()) {
            const HRESULT own = StartsWithOneOf(path, m_signatures);
            if (FAILED(own))
                return own;
            if (own != S_OK)
                return HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);
        }
        std::string text;
        const HRESULT hr = qbextract::RunCapture({m_tool, "-d", "utf-8", path}, m_limits.timeout, m_limits.outputCap, text);
        if (FAILED(hr))
            return hr;
        out = std::make_unique<qbextract::CStringChunkSource>(qbwin::Utf8ToWide(text));
        return S_OK;
    }

private:
    std::string m_tool;
    SToolLimits m_limits;
    std::vector<std::string> m_signatures;
};

} // namespace

std::shared_ptr<CDocTextExtractorI> MakeToolTextExtractor(std::wstring name, const GUID& handler,
                                                          std::vector<SDocTypeKey> keys, std::string toolPath,
                                                          SToolLimits limits, std::vector<std::string> signatures)
{
    return std::make_shared<CToolTextExtractor>(std::move(name), handler, std::move(keys), std::move(toolPath), limits,
                                                std::move(signatures));
}

const std::vector<std::string>& WordFileSignatures()
{
    using namespace std::string_literals;
    static const std::vector<std::string> signatures = {
        "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"s, // compound document
        "\x31\xBE\x00\x00"s,                 // Word for DOS, Write
        "\x32\xBE\x00\x00"s,                 // Word for DOS, Write (with OLE objects)
        "\xDB\xA5"s,                         // Word 2
        "{\\rtf"s,                            // RTF saved under a Word name
    };
    return signatures;
}
