// The language list ("langref.xml") and the string tables of the resource store, as
// installed or edited by translators.

#include "core/resources/CLangManager.h"
#include "core/resources/CResStringTable.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/win/StrConv.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// A folder of the run's own with one language's table in it, removed at exit.
const fs::path& Folder()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "qbfuzz-lang-XXXXXX").string();
        QB_FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
        std::ofstream(fs::path(pattern) / "strings-1031.xml") << "<strings/>";
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Folder(), ec);
        });
        return fs::path(pattern);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the file: even the language list, odd a string table.
    const bool list = (data[0] & 1) == 0;
    if (list) {
        std::ofstream(Folder() / "langref.xml", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
        MLHlpr::CLangManager languages;
        const std::wstring folder = qbwin::Utf8ToWide(Folder().string());
        languages.LoadLanguages(folder, 10);
        for (const MLHlpr::SLangInfo& info : languages.GetLanguages()) {
            // Files named by the list stay inside the folder.
            QB_FUZZ_CHECK(info.resourceFile.empty() || info.resourceFile.rfind(folder, 0) == 0);
            QB_FUZZ_CHECK(info.flagImage.empty() || info.flagImage.rfind(folder, 0) == 0);
            MLHlpr::SLangInfo found;
            QB_FUZZ_CHECK(languages.GetLangInfoByIndex(info.index, found));
        }
        return 0;
    }
    static qbfuzz::CMemoryFile file;
    file.Set(data + 1, size - 1);
    CResStringTable table;
    std::wstring error;
    if (!table.LoadFromFile(file.Path(), &error)) {
        QB_FUZZ_CHECK(!error.empty() && table.Size() == 0);
        return 0;
    }
    std::wstring text;
    table.Find(101, text);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    // The shipped English table, and a small one.
    std::ifstream shipped(fs::path(QB_DATA_DIR) / "rcdll" / "strings-1033.xml", std::ios::binary);
    std::string table((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    QB_FUZZ_CHECK(!table.empty());
    sink.Add("table-shipped", "\x01" + table);
    sink.Add("table-small", std::string("\x01<?xml version=\"1.0\"?><strings langid=\"1031\">"
                                        "<string id=\"101\">Datei &amp; Ordner</string>"
                                        "<string id=\"4294967295\"></string></strings>"));
    sink.Add("list", std::string(1, '\0') + std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<langref>\n"
                                 "  <LangInfo Language=\"Deutsch\" RCFile=\"strings-1031.xml\" LangCode=\"de\" "
                                 "FlagImage=\"de.png\" LANGID=\"1031\"/>\n"
                                 "  <LangInfo><Language>Fran\xc3\xa7" "ais</Language><RCFile>strings-1036.xml</RCFile>"
                                 "<LANGID>1036</LANGID></LangInfo>\n</langref>\n"));
}
