// The technical listing of the 7-Zip program ("7zz l -slt"), which names members as the
// archive stores them: every entry has a path, and a listing written back from the entries
// (times left out: the program gives them in local time) parses to the same entries.

#include "database/archives/internal/VQ7zzTool.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/win/StrConv.h"

#include <string>

namespace {

constexpr std::size_t kMaxEntries = 256;

std::string Format(const std::vector<SArchiveEntry>& entries)
{
    // Lines end in CR LF so that a path ending in CR keeps it.
    std::string text = "7-Zip (x64)\r\n\r\nListing archive: a.7z\r\n\r\n--\r\nPath = a.7z\r\nType = 7z\r\n\n----------\n";
    for (const auto& e : entries) {
        std::wstring path = e.path;
        for (auto& c : path)
            if (c == L'\\')
                c = L'/';
        text += "Path = " + qbwin::WideToUtf8(path) + "\r\n";
        if (e.size)
            text += "Size = " + std::to_string(*e.size) + "\r\n";
        if (e.packedSize)
            text += "Packed Size = " + std::to_string(*e.packedSize) + "\r\n";
        if (e.attributes) {
            text += "Attributes = ";
            const char letters[] = {'D', 'R', 'H', 'S', 'A'};
            const DWORD bits[] = {0x10, 0x1, 0x2, 0x4, 0x20};
            for (int i = 0; i < 5; ++i)
                if (*e.attributes & bits[i])
                    text += letters[i];
            text += "\r\n";
        }
        text += std::string("Folder = ") + (e.isDir ? "+" : "-") + "\r\n";
        text += std::string("Encrypted = ") + (e.encrypted ? "+" : "-") + "\r\n\r\n";
    }
    return text;
}

bool Same(const SArchiveEntry& a, const SArchiveEntry& b)
{
    return a.path == b.path && a.isDir == b.isDir && a.encrypted == b.encrypted && a.size == b.size &&
           a.packedSize == b.packedSize && a.attributes == b.attributes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto entries = VQ7zz::ParseSltListing(text, kMaxEntries);
    QB_FUZZ_CHECK(entries.size() <= kMaxEntries);
    for (const auto& e : entries)
        QB_FUZZ_CHECK(!e.path.empty() && e.path.find(L'/') == std::wstring::npos);
    const auto again = VQ7zz::ParseSltListing(Format(entries), kMaxEntries);
    QB_FUZZ_CHECK(again.size() == entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        QB_FUZZ_CHECK(Same(again[i], entries[i]));
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    std::vector<SArchiveEntry> entries(3);
    entries[0].path = L"docs";
    entries[0].isDir = true;
    entries[0].attributes = 0x10;
    entries[1].path = L"docs\\readme \u00e9.txt";
    entries[1].size = 1234;
    entries[1].packedSize = 99;
    entries[1].attributes = 0x21;
    entries[2].path = L"secret.bin";
    entries[2].encrypted = true;
    entries[2].size = 0;
    sink.Add("written-listing", Format(entries));
    sink.Add("with-times", std::string("--\nPath = x.7z\nType = 7z\n\n----------\nPath = a/b\nFolder = -\n"
                                       "Size = 5\nModified = 2010-01-01 10:00:00.0000000\n"
                                       "Created = 2009-12-31 23:59:59\nAttributes = A -rw-r--r--\n\n"));
}
