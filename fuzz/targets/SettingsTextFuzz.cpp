// The text form of the settings store, as a user may have edited it: a file that parses is
// formatted, and the formatted text must parse to the same tree and format the same again.

#include "core/errors/VQError.h"
#include "core/settings/VQSettingsStoreFormat.h"
#include "fuzz/support/FuzzSupport.h"

using namespace VQSettingsStore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<SKeyNode> root;
    try {
        root = ParseStore(text);
    } catch (const CVQError&) {
        return 0; // refused with a clear error
    }
    const std::string formatted = FormatStore(*root);
    std::unique_ptr<SKeyNode> again;
    try {
        again = ParseStore(formatted);
    } catch (const CVQError&) {
        QB_FUZZ_CHECK(!"the store's own text is refused");
    }
    QB_FUZZ_CHECK(FormatStore(*again) == formatted);
    QB_FUZZ_CHECK(FormatStore(*root->Clone()) == formatted);
    return 0;
}

namespace {

SValueEntry Entry(const std::wstring& name, DWORD type, std::vector<BYTE> data)
{
    SValueEntry e;
    e.name = name;
    e.type = type;
    e.data = std::move(data);
    return e;
}

} // namespace

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    SKeyNode root;
    SKeyNode* app = root.FindOrAddChild(L"Software")->FindOrAddChild(L"Quillbrook");
    SKeyNode* log = app->FindOrAddChild(L"AppLog");
    log->values.push_back(Entry(L"LogLevel", REG_DWORD, DwordToData(2)));
    log->values.push_back(Entry(L"Title", REG_SZ, StringToData(L"My catalogue \u00e9 [x] = 100%")));
    log->values.push_back(Entry(L" spaced name ", REG_BINARY, {0x2c, 0, 0, 0, 2, 0}));
    app->FindOrAddChild(L"MRU")->values.push_back(Entry(L"catalog1", REG_SZ, StringToData(L"/home/u/demo.vqdb")));
    app->FindOrAddChild(L"Empty key");
    sink.Add("written-by-store", FormatStore(root));
    sink.Add("hand-edited", std::string("; comment\r\n[Software\\Quillbrook]\r\n  dword  A = 0x10 \r\n"
                                        "string B=x\r\r\nbogus line\nqword C=1\n[]\nbinary D=0\n"));
}
