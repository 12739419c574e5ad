// Path text from outside (catalogues made elsewhere, archive member names, imports), with
// both separators: splitting and rebuilding, parents, names, extensions, and asking the
// disk whether a path exists (never changing the disk).

#include "core/files/VQPathHelpers.h"
#include "core/text/VQPathText.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/win/StrConv.h"

namespace {

void Exercise(const std::wstring& path, wchar_t sep)
{
    const std::size_t root = PathRootLength(path, sep);
    QB_FUZZ_CHECK(root <= path.size());
    std::wstring r, folder, name, ext;
    SplitPath(path, &r, &folder, &name, &ext, sep);
    // The parts rebuild a path that splits into the same name and extension (a path that
    // ends in a separator has no name, and its folder is rebuilt without it).
    const std::wstring rebuilt = MakePath(std::wstring(), &r, &folder, &name, &ext, sep);
    std::wstring name2, ext2;
    SplitPath(rebuilt, nullptr, nullptr, &name2, &ext2, sep);
    QB_FUZZ_CHECK(name.empty() || (name2 == name && ext2 == ext));

    const std::wstring parent = PathGetParent(path, sep);
    QB_FUZZ_CHECK(parent.size() <= path.size());
    PathGetFileName(path, sep);
    const std::ptrdiff_t dot = PathGetExtensionPos(path, sep);
    QB_FUZZ_CHECK(dot < 0 || static_cast<std::size_t>(dot) < path.size());
    std::wstring p = path;
    PathRemoveExtensionStr(p, sep);
    p = path;
    PathRemoveFileSpecStr(p, sep);
    QB_FUZZ_CHECK(p.size() <= path.size());
    p = path;
    PathAddExtensionStr(p, L".txt", sep);
    p = path;
    PathAppendStr(p, name, sep);
    PathIsRoot(path, sep);
    WithoutTrailingSeparator(path, sep);
    IsReservedDeviceName(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring path = qbwin::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
    Exercise(path, L'/');
    Exercise(path, L'\\');
    for (int kind = 0; kind < 4; ++kind) {
        std::wstring p = path;
        PathSetTrailingSeparator(p, kind, 0);
        PathSetTrailingSeparator(p, kind, 1);
        PathPrependSeparator(p, kind, 0);
    }
    // A path holding a NUL names no file: never the file named by the part before it.
    bool isFile = false;
    const bool exists = PathExistsEx(path, &isFile);
    QB_FUZZ_CHECK(!exists || path.find(L'\0') == std::wstring::npos);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    const std::wstring paths[] = {
        L"/media/user/DISC/folder/file.name.txt", L"E:\\Music\\Artist\\01 - Song.mp3", L"\\\\server\\share\\dir\\",
        L"E:", L"relative/../x", L"/tmp/\u00e4\u00f6\u00fc/\U0001F600.png", L"name with \\ backslash",
        L"/etc/passwd" + std::wstring(1, L'\0') + L"ignored"};
    int i = 0;
    for (const std::wstring& p : paths)
        sink.Add("path-" + std::to_string(i++), qbwin::WideToUtf8(p));
}
