// Text files in their four encodings (byte-order mark or ANSI) read line by line, and the
// web-link list read from their lines. Lines that read are written back in the same
// encoding and must read the same again. Without a mark, a reader that looks at the whole
// file takes UTF-8 exactly when the bytes are valid UTF-8; one that looks at a few bytes
// reads to the end all the same.

#include "core/errors/VQError.h"
#include "core/files/CVQFileMemImpl.h"
#include "core/textfiles/CTextFileRead.h"
#include "core/textfiles/CTextFileWrite.h"
#include "core/textfiles/CVQStringsFileStrImpl.h"
#include "core/textfiles/VQTextFileHelpers.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/win/StrConv.h"

#include "testsupport/core/WebAddressPattern.h"

namespace {

std::shared_ptr<CVQFileMemImpl> MemoryFile(const std::uint8_t* data, std::size_t size)
{
    auto file = std::make_shared<CVQFileMemImpl>(1024);
    if (size > 0)
        QB_FUZZ_CHECK(SUCCEEDED(file->Write(data, static_cast<DWORD>(size), nullptr)));
    QB_FUZZ_CHECK(SUCCEEDED(file->Seek(0, FILE_BEGIN)));
    return file;
}

bool ReadLines(const std::shared_ptr<CVQFileI>& file, LONG& encoding, std::vector<std::wstring>& lines,
               std::size_t utf8Sample = 0)
{
    try {
        CTextFileRead reader(file, utf8Sample);
        encoding = reader.GetEncoding();
        std::wstring line;
        HRESULT hr;
        while ((hr = reader.ReadLine(line)) == S_OK)
            lines.push_back(line);
        return hr == STRSAFE_E_END_OF_FILE;
    } catch (const CVQError&) {
        return false;
    }
}

// The address the stored pattern finds in a line (the finder must find the same).
std::wstring PatternAddress(const std::wstring& line)
{
    const auto found = FindWebAddressByPattern(line);
    return found ? line.substr(found->first, found->second) : std::wstring();
}

void CheckWebLinks(const std::vector<std::wstring>& lines)
{
    std::wstring text;
    for (const std::wstring& line : lines)
        text += line + L"\n";
    CVQStringsFileStrImpl reader(text, 0);
    std::vector<std::pair<std::wstring, std::wstring>> links;
    QB_FUZZ_CHECK(ReadWebLinkList(reader, links) == S_OK);
    // Short lines are checked against the pattern itself (slow on long lines: quadratic).
    std::size_t next = 0;
    for (const std::wstring& line : lines) {
        if (line.find(L'\r') != std::wstring::npos)
            return; // the strings reader ends lines at LF only; keep the comparison simple
        if (line.size() > 200)
            return;
        const std::wstring expected = PatternAddress(line);
        if (expected.empty())
            continue;
        QB_FUZZ_CHECK(next < links.size() && links[next].first == expected);
        ++next;
    }
    QB_FUZZ_CHECK(next == links.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LONG encoding = TEXT_ENC_ANSI;
    std::vector<std::wstring> lines;
    if (!ReadLines(MemoryFile(data, size), encoding, lines))
        return 0;
    CheckWebLinks(lines);
    if (encoding == TEXT_ENC_ANSI) {
        LONG sampled = TEXT_ENC_ANSI;
        std::vector<std::wstring> sampledLines;
        QB_FUZZ_CHECK(ReadLines(MemoryFile(data, size), sampled, sampledLines, size + 1));
        const bool utf8 = qbwin::IsValidUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
        QB_FUZZ_CHECK(sampled == (utf8 ? TEXT_ENC_UTF8 : TEXT_ENC_ANSI));
        LONG few = TEXT_ENC_ANSI;
        sampledLines.clear();
        QB_FUZZ_CHECK(ReadLines(MemoryFile(data, size), few, sampledLines, 7));
        return 0; // the code page need not map every byte back
    }

    auto written = std::make_shared<CVQFileMemImpl>(1024);
    {
        CTextFileWrite writer(written, encoding);
        for (const std::wstring& line : lines)
            QB_FUZZ_CHECK(writer.WriteLine(line) == S_OK);
        QB_FUZZ_CHECK(writer.Close() == S_OK);
    }
    QB_FUZZ_CHECK(SUCCEEDED(written->Seek(0, FILE_BEGIN)));
    LONG encodingAgain = TEXT_ENC_ANSI;
    std::vector<std::wstring> again;
    QB_FUZZ_CHECK(ReadLines(written, encodingAgain, again));
    QB_FUZZ_CHECK(encodingAgain == encoding);
    // A line end at the very start of a file ends no line: a leading empty line is dropped.
    std::vector<std::wstring> expected = lines;
    if (!expected.empty() && expected.front().empty())
        expected.erase(expected.begin());
    QB_FUZZ_CHECK(again == expected);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    const std::vector<std::wstring> lines = {
        L"http://www.example.com/path/file.html?a=1&b=2#top Example site",
        L"Line \u00e4\u00f6\u00fc \u4e2d\u6587 \U0001F600",
        L"", L"user:pw@ftp.example.org:21/pub More",
    };
    const std::pair<LONG, const char*> encodings[] = {
        {TEXT_ENC_ANSI, "ansi"}, {TEXT_ENC_UTF8, "utf8"}, {TEXT_ENC_UTF16LE, "utf16le"}, {TEXT_ENC_UTF16BE, "utf16be"}};
    for (const auto& [encoding, name] : encodings) {
        auto file = std::make_shared<CVQFileMemImpl>(1024);
        {
            CTextFileWrite writer(file, encoding);
            for (const std::wstring& line : lines)
                writer.WriteLine(line);
            writer.Close();
        }
        LONGLONG length = 0;
        file->GetSize(length);
        sink.Add(name, file->GetData(), static_cast<std::size_t>(length));
    }
    sink.Add("mixed-line-ends", std::string("a\rb\nc\r\n\r\rd"));
}
