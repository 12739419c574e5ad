// RTF with its markup stripped: groups, control words, hex and Unicode escapes, and the
// destinations that hold no text (font and colour tables, pictures, document information).

#include "fulltext/extract/DocTextExtractors.h"
#include "fulltext/extract/internal/ExtractorSupport.h"

#include "core/text/VQTextConv.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kMaxRtfBytes = 64u << 20;
// Groups nested deeper than this are read as text-less (no stack grows without bound).
constexpr std::size_t kMaxDepth = 1024;

// Compared with the whole control word, case included. Page headers and footers are dropped along
// with the tables, and so are field instructions (fldinst).
const std::string_view kSkippedDestinations[] = {
    "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "themedata", "datastore", "listtable",
    "listoverridetable", "rsidtbl", "generator", "latentstyles", "filetbl", "revtbl", "private", "xmlnstbl",
    "colorschememapping", "header", "footer", "headerl", "headerr", "footerl", "footerr", "fldinst", "bkmkstart",
    "bkmkend", "nonshppict", "blipuid", "mmathPr", "wgrffmtfilter", "pgdsctbl", "operator", "author"};

// State that RTF scopes to a brace group: a new group starts as a copy of the enclosing one, and
// its closing brace brings the old values back.
struct SGroup {
    bool skip = false;
    int unicodeSkip = 1; // characters after \uN that stand in for it
};

class CRtfStripper {
public:
    // Good for one call per object, since neither m_pos nor m_out is reset. The view is not
    // copied, so the caller's bytes must stay alive until this returns.
    std::wstring Run(std::string_view rtf)
    {
        m_in = rtf;
        m_groups.assign(1, SGroup{});
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos++];
            switch (c) {
            case '{':
                m_groups.push_back(m_groups.size() < kMaxDepth ? m_groups.back() : SGroup{true, 1});
                break;
            case '}':
                // The bottom entry stays, so surplus closing braces cannot empty the stack and
                // m_groups.back() is always valid.
                if (m_groups.size() > 1)
                    m_groups.pop_back();
                break;
            case '\\':
                ControlSymbol();
                break;
            // Raw line ends only wrap the source; line breaks in the text come from control words
            // such as \par.
            case '\r':
            case '\n':
                break;
            default:
                Emit(static_cast<unsigned char>(c));
            }
        }
        return m_out;
    }

private:
    void Emit(unsigned char byte)
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        if (m_groups.back().skip)
            return;
        if (byte < 0x80) {
            m_out += static_cast<wchar_t>(byte);
            return;
        }
        std::wstring wide;
        // Bytes from 0x80 up depend on the code page, which is the system's until \ansicpg names
        // another.
        AnsiToWide(std::string_view(reinterpret_cast<const char*>(&byte), 1), wide, m_codePage);
        m_out += wide;
    }

    void EmitText(const wchar_t* text)
    {
        m_pendingSkip = 0;
        if (!m_groups.back().skip)
            m_out += text;
    }

    void ControlSymbol()
    {
        if (m_pos >= m_in.size())
            return;
        const char c = m_in[m_pos];
        // m_pos is still on the first letter here, where ControlWord expects it.
        if (std::isalpha(static_cast<unsigned char>(c))) {
            ControlWord();
            return;
        }
        ++m_pos;
        switch (c) {
        case '\'': {
            unsigned value = 0;
            int digits = 0;
            for (; digits < 2 && m_pos < m_in.size() && std::isxdigit(static_cast<unsigned char>(m_in[m_pos])); ++digits)
                value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(m_in[m_pos]))
                                                               ? m_in[m_pos++] - '0'
                                                               : (std::tolower(m_in[m_pos++]) - 'a' + 10));
            // "\'e9" gives 14 * 16 + 9 = 233. With fewer than two hex digits nothing is written.
            if (digits == 2)
                Emit(static_cast<unsigned char>(value));
            break;
        }
        case '*':
            // \* marks a destination that a reader may ignore if it does not know it, so the group
            // is skipped whatever word follows.
            m_groups.back().skip = true;
            break;
        case '~':
            EmitText(L" ");
            break;
        case '\\':
        case '{':
        case '}':
            Emit(static_cast<unsigned char>(c));
            break;
        // An escaped line end means a paragraph break. For "\r\n" the '\r' writes it and Run then
        // ignores the '\n'.
        case '\r':
        case '\n':
            EmitText(L"\n");
            break;
        default:
            break; // \- \_ \| \: and others: no text
        }
    }

    void ControlWord()
    {
        const std::size_t start = m_pos;
        while (m_pos < m_in.size() && m_pos - start < 32 && std::isalpha(static_cast<unsigned char>(m_in[m_pos])))
            ++m_pos;
        const std::string_view word = m_in.substr(start, m_pos - start);
        bool hasParam = false;
        bool negative = false;
        long param = 0;
        if (m_pos < m_in.size() && m_in[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        for (int digits = 0; m_pos < m_in.size() && std::isdigit(static_cast<unsigned char>(m_in[m_pos])); ++digits) {
            // Nine digits always fit a long. Further digits are passed over but not added, so
            // 12345678901 is read as 123456789.
            if (digits < 9)
                param = param * 10 + (m_in[m_pos] - '0');
            hasParam = true;
            ++m_pos;
        }
        if (negative)
            param = -param;
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos; // the delimiter belongs to the word

        // With \cell as a tab and \row as a line end, a table comes out as tab-separated lines.
        if (word == "par" || word == "line" || word == "sect" || word == "page" || word == "row") {
            EmitText(L"\n");
        } else if (word == "tab" || word == "cell") {
            EmitText(L"\t");
        } else if (word == "u" && hasParam) {
            // RTF writes the code as a signed 16-bit number: -4064 stands for 65536 - 4064 =
            // 61472.
            const long code = param < 0 ? param + 65536 : param;
            if (!m_groups.back().skip && code > 0)
                m_out += static_cast<wchar_t>(code);
            m_pendingSkip = m_groups.back().unicodeSkip;
        } else if (word == "uc" && hasParam) {
            m_groups.back().unicodeSkip = static_cast<int>(std::clamp<long>(param, 0, 8));
        } else if (word == "ansicpg" && hasParam && param > 0) {
            m_codePage = static_cast<UINT>(param);
        } else if (word == "bin" && hasParam && param > 0) {
            // The data may hold braces and backslashes that would upset the group stack, so it is
            // jumped over unread; the minimum keeps m_pos within the input.
            m_pos = std::min(m_in.size(), m_pos + static_cast<std::size_t>(param)); // raw bytes, never text
        } else if (std::find(std::begin(kSkippedDestinations), std::end(kSkippedDestinations), word) !=
                   std::end(kSkippedDestinations)) {
            m_groups.back().skip = true;
        }
    }

    std::string_view m_in;
    std::size_t m_pos = 0;
    std::vector<SGroup> m_groups;
    std::wstring m_out;
    int m_pendingSkip = 0;
    UINT m_codePage = CP_ACP;
};

class CRtfTextExtractor : public CDocTextExtractorBase {
public:
    using CDocTextExtractorBase::CDocTextExtractorBase;
    HRESULT Open(const std::wstring& diskPath, CTextChunkSourcePtr& out) const override
    {
        std::string bytes;
        // A longer file is cut at the cap, perhaps inside a group; Run needs no closing brace and
        // keeps the text found so far.
        const HRESULT hr = qbextract::ReadDiskFile(diskPath, kMaxRtfBytes, bytes);
        if (FAILED(hr))
            return hr;
        out = std::make_unique<qbextract::CStringChunkSource>(StripRtf(bytes));
        return S_OK;
    }
};

} // namespace

std::wstring StripRtf(std::string_view rtf)
{
    return CRtfStripper().Run(rtf);
}

std::shared_ptr<CDocTextExtractorI> MakeRtfTextExtractor()
{
    static const GUID kHandler = qbwin::MakeGuid(0x5645C8C2, 0xE277, 0x11CF, {0x8F, 0xDA, 0x00, 0xAA, 0x00, 0xA1, 0x4F, 0x93});
    return std::make_shared<CRtfTextExtractor>(L"Quillbrook RTF filter", kHandler,
                                               std::vector<SDocTypeKey>{{L".rtf", L"Rich Text Format"}});
}
