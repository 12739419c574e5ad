// Description lists ("descript.ion", "files.bbs") and notes files ("file_id.diz") as found
// on scanned media. Every entry of a list that reads has a name and a trimmed description
// within the length limit; the entries written back as a UTF-8 list read as the same map.
// A notes text ends every line with a line feed and holds no byte escapes.

#include "core/errors/VQError.h"
#include "core/files/CVQFileMemImpl.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/win/StrConv.h"
#include "scan/descriptions/DescriptionFiles.h"

#include <string>

using namespace VQScan;

namespace {

std::shared_ptr<CVQFileI> FileOf(const void* data, std::size_t size)
{
    auto file = std::make_shared<CVQFileMemImpl>();
    if (size)
        QB_FUZZ_CHECK(SUCCEEDED(file->Write(data, static_cast<DWORD>(size), nullptr)));
    QB_FUZZ_CHECK(SUCCEEDED(file->Seek(0, FILE_BEGIN)));
    return file;
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

bool HasByteEscape(const std::wstring& text)
{
    for (wchar_t c : text) {
        if (c >= 0xDC80 && c <= 0xDCFF)
            return true;
    }
    return false;
}

// The map as a UTF-8 list: names with blanks in quotes (such a name holds no quote).
std::string Written(const CDescriptionMap& map, bool& fits)
{
    std::string bytes = "\xEF\xBB\xBF";
    fits = true;
    for (const auto& [name, description] : map) {
        const bool quoted = name.find_first_of(L" \t") != std::wstring::npos;
        const std::string line = (quoted ? "\"" + qbwin::WideToUtf8(name) + "\"" : qbwin::WideToUtf8(name)) + " " +
                                 qbwin::WideToUtf8(description);
        fits = fits && line.size() <= kMaxDescriptionLineBytes;
        bytes += line + "\r\n";
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CDescriptionMap map;
    try {
        ReadDescriptionList(*FileOf(data, size), map);
    } catch (const CVQError&) {
        return 0;
    }
    for (const auto& [name, description] : map) {
        QB_FUZZ_CHECK(!name.empty() && !description.empty());
        QB_FUZZ_CHECK(description.size() <= kMaxDescriptionChars);
        QB_FUZZ_CHECK(!IsBlank(description.front()) && !IsBlank(description.back()));
        QB_FUZZ_CHECK(!HasByteEscape(description));
    }
    bool fits = true;
    const std::string bytes = Written(map, fits);
    if (fits) {
        CDescriptionMap again;
        ReadDescriptionList(*FileOf(bytes.data(), bytes.size()), again);
        QB_FUZZ_CHECK(again == map);
    }

    const std::wstring notes = ReadNotesText(*FileOf(data, size));
    QB_FUZZ_CHECK(size == 0 || notes.empty() || notes.back() == L'\n');
    QB_FUZZ_CHECK(!HasByteEscape(notes));
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    sink.Add("descript_ion", std::string_view("\"with space.txt\"  Quoted name\r\n"
                                              "plain.txt   Several blanks\r\n"
                                              "lonely.txt\r\n"
                                              "\"unmatched.txt text\r\n"
                                              "FIRST.txt first\r\nfirst.txt second\r\n"));
    sink.Add("code_pages", std::string_view("caf\xE9.txt \x82t\xE9\n"
                                            "box.txt \xC9\xCD\xBB\n"
                                            "na\xC3\xAFve.txt \xC3\x9Cnic\xC3\xB6" "de\n"));
    sink.Add("utf8_mark", std::string_view("\xEF\xBB\xBF" "a.txt \xC3\xA9t\xC3\xA9\rb.txt x\xE9"));
    sink.Add("file_id_diz", std::string_view("\xC9\xCD\xCD\xBB\r\n\xBA OK \xBA\r\n\xC8\xCD\xCD\xBC\r\n"));
}
