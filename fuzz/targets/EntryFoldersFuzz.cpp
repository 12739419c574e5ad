// The folders a disc entry keeps in its catalogue ("entryfolders"), as a damaged or crafted
// catalogue may hold them: what reads is within the caps, every folder's components are
// safe, and the folders written again read back the same.

#include "fuzz/support/FuzzSupport.h"
#include "services/commands/scan/EntryFolders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::wstring> folders;
    if (!ParseEntryFolders(text, folders)) {
        QB_FUZZ_CHECK(folders.empty());
        return 0;
    }
    QB_FUZZ_CHECK(folders.size() <= kMaxEntryFolders);
    for (const std::wstring& folder : folders) {
        QB_FUZZ_CHECK(!folder.empty() && folder.front() != L'/' && folder.back() != L'/');
        QB_FUZZ_CHECK(folder.find(L"//") == std::wstring::npos && folder.find(L'\0') == std::wstring::npos);
        QB_FUZZ_CHECK(folder != L".." && folder.rfind(L"../", 0) != 0 && folder.find(L"/../") == std::wstring::npos);
    }
    std::vector<std::wstring> again;
    QB_FUZZ_CHECK(ParseEntryFolders(FormatEntryFolders(folders), again));
    QB_FUZZ_CHECK(again == folders);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    sink.Add("folders", FormatEntryFolders({L"photos", L"home/user/music", L"caf\u00e9/2024"}));
    sink.Add("crlf", std::string("photos\r\n\r\ndocs\n"));
    sink.Add("hostile", std::string("a/../b\n/abs\nx//y\n.\n") + std::string("n\0ul\n", 5) + "\xFF\xFE\n");
}
