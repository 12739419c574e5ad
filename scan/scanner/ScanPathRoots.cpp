/*
 * Works out the root of a scanned path and the components below it, and proposes a name for a new
 * entry. The volume service supplies the mount point, and GetScanPathRoot brings it to one form
 * with a trailing separator. IsScanPathRoot compares paths in that form, and GetDefaultEntryName
 * uses its answer to choose between the path's last component and the volume's label.
 */
#include "scan/scanner/ScanPathRoots.h"

#include "model/origins/CVQVolumeServiceI.h"

#include "core/errors/VQError.h"
#include "core/text/VQPathText.h"

namespace VQScan {
namespace {

std::wstring TrimBlanks(const std::wstring& text)
{
    const std::size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return std::wstring();
    const std::size_t last = text.find_last_not_of(L' ');
    return text.substr(first, last - first + 1);
}

} // namespace

std::wstring GetScanPathRoot(const std::wstring& path)
{
    std::wstring root;
    if (!GetVolumeService()->GetRootOf(path, root) || root.empty())
        root = L"/";
    PathSetTrailingSeparator(root, 0, 0);
    return root;
}

bool IsScanPathRoot(const std::wstring& path)
{
    std::wstring bare(WithoutTrailingSeparator(path));
    PathSetTrailingSeparator(bare, 0, 0);
    return !path.empty() && GetScanPathRoot(path) == bare;
}

std::vector<std::wstring> SplitPathBelowRoot(const std::wstring& path, const std::wstring& root)
{
    std::vector<std::wstring> components;
    std::wstring rest = path.starts_with(root) ? path.substr(root.size()) : path;
    std::size_t start = 0;
    // Running while start <= size lets an empty rest end after one pass. With root "/mnt/cd/", the
    // path "/mnt/cd/a//b " leaves "a//b ", which yields "a" and "b": the empty piece between the
    // two separators is dropped and the blank after b is trimmed.
    while (start <= rest.size()) {
        std::size_t end = rest.find(kNativeSeparator, start);
        if (end == std::wstring::npos)
            end = rest.size();
        std::wstring component = TrimBlanks(rest.substr(start, end - start));
        if (!component.empty())
            components.push_back(std::move(component));
        start = end + 1;
    }
    return components;
}

bool GetDefaultEntryName(const std::wstring& path, std::wstring& name)
{
    try {
        const std::wstring bare(WithoutTrailingSeparator(path));
        if (!IsScanPathRoot(path)) {
            std::wstring last = PathGetFileName(bare);
            VQVerify(!last.empty());
            name = last;
            return true;
        }
        CVQVolumeServiceI::SVolumeInfo volume;
        if (GetVolumeService()->ReadVolumeInfo(GetScanPathRoot(path), volume) && !volume.label.empty()) {
            name = volume.label;
            return true;
        }
        const std::wstring last = PathGetFileName(bare);
        name = last.empty() ? std::wstring(L"Disc") : last;
        return true;
    } catch (const CVQError&) {
        return false;
    }
}

} // namespace VQScan
