/*
 * Works on root paths as text, in both the Windows and the mount-point form, and reads the volume
 * behind a path for the type factories. IsWindowsRootPath decides which rules apply in the other
 * helpers. Where the volume service is asked, the answer depends on what is mounted at that
 * moment.
 */
#include "model/origins/OriginPaths.h"

#include "model/origins/CVQVolumeServiceI.h"

#include "core/errors/VQError.h"
#include "core/text/VQPathText.h"
#include "core/text/VQStrHelpers.h"

#include <cwctype>

bool IsWindowsRootPath(std::wstring_view path)
{
    if (path.size() >= 2 && path[1] == L':' && std::iswalpha(static_cast<wint_t>(path[0])))
        return true;
    return path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\';
}

std::wstring GetOriginDriveRoot(const std::wstring& rootPath)
{
    if (IsWindowsRootPath(rootPath)) {
        std::wstring root;
        SplitPath(rootPath, &root, nullptr, nullptr, nullptr, L'\\');
        PathSetTrailingSeparator(root, 1, 0);
        return root;
    }
    // Without a service or a mount point, control falls through and the path itself serves as the
    // root.
    if (CVQVolumeServicePtr service = GetVolumeService()) {
        std::wstring root;
        if (service->GetRootOf(rootPath, root)) {
            PathSetTrailingSeparator(root, 0, 0);
            return root;
        }
    }
    std::wstring root = rootPath;
    EnsureRootPathSeparator(root);
    return root;
}

void EnsureRootPathSeparator(std::wstring& rootPath)
{
    if (rootPath.empty() || rootPath.back() == L'/')
        return;
    // A backslash counts as the separator only after a Windows root; elsewhere it is an ordinary
    // character of a name, and '/' is still added.
    if (rootPath.back() == L'\\' && IsWindowsRootPath(rootPath))
        return;
    rootPath += L'/';
}

std::vector<std::wstring> GetOriginDriveRootCandidates(const std::wstring& rootPath)
{
    std::vector<std::wstring> roots;
    if (IsWindowsRootPath(rootPath)) {
        roots.push_back(GetOriginDriveRoot(rootPath));
        return roots;
    }
    std::wstring path = rootPath;
    while (path.size() > 1 && path.back() == L'/')
        path.pop_back();
    if (path.empty())
        return roots;
    roots.push_back(path == L"/" ? path : path + L'/');
    // "/mnt/d/" is trimmed to "/mnt/d" and gives "/mnt/d/", "/mnt/" and "/". The test for slash 0
    // ends the loop: slash - 1 would wrap round there and restart the search from the end.
    for (std::size_t slash = path.size() > 1 ? path.rfind(L'/') : std::wstring::npos; slash != std::wstring::npos;
         slash = slash == 0 ? std::wstring::npos : path.rfind(L'/', slash - 1))
        roots.push_back(path.substr(0, slash + 1));
    return roots;
}

bool ReplaceOriginDriveRoot(const std::wstring& path, const std::wstring& storedRoot, const std::wstring& driveRoot,
                            std::wstring& out)
{
    if (storedRoot.empty())
        return false;
    const bool windows = IsWindowsRootPath(storedRoot);
    std::wstring full = path;
    // With the root "E:\", the path "E:" has 2 characters against 3 and becomes "E:\". An
    // unrelated path of that length is also extended, but fails the comparison below.
    if (full.size() + 1 == storedRoot.size())
        full += storedRoot.back(); // the root itself, written without its separator
    if (full.size() < storedRoot.size())
        return false;
    const std::wstring_view head = std::wstring_view(full).substr(0, storedRoot.size());
    const std::wstring_view rest = std::wstring_view(full).substr(storedRoot.size());
    if (windows ? !EqualsNoCase(head, storedRoot) : head != storedRoot)
        return false;
    std::wstring result = driveRoot;
    EnsureRootPathSeparator(result);
    // Only the part after the new root is converted. For "e:\Data\a.txt", "E:\" and "/mnt/d/", it
    // starts at index 7 and the result is "/mnt/d/Data/a.txt".
    const std::size_t restStart = result.size();
    result.append(rest);
    if (windows) {
        for (std::size_t i = restStart; i < result.size(); ++i) {
            if (result[i] == L'\\')
                result[i] = L'/';
        }
    }
    out = std::move(result);
    return true;
}

SOriginSource ReadOriginSource(const std::wstring& path)
{
    CVQVolumeServicePtr service = GetVolumeService();
    SOriginSource source;
    VQVerify(service->GetRootOf(path, source.root));
    PathSetTrailingSeparator(source.root, 0, 0);
    CVQVolumeServiceI::SVolumeInfo volume;
    if (!service->ReadVolumeInfo(source.root, volume))
        throw CVQError(E_FAIL, L"The volume in \"" + source.root + L"\" cannot be read.");
    source.label = volume.label;
    source.serial = volume.serial;

    // The folder that holds the named element: up to the last separator, without it.
    std::wstring folder = path;
    const std::size_t slash = folder.rfind(L'/');
    folder.erase(slash == std::wstring::npos ? 0 : slash);
    // "/mnt/d/a.txt" leaves the folder "/mnt/d"; 6 + 1 is not above the 7 of "/mnt/d/", so the
    // root itself is taken. The same happens when the folder does not begin with the mount point.
    // A trailing '/' keeps the last folder: "/mnt/d/Data/" gives "/mnt/d/Data".
    if (folder.size() + 1 <= source.root.size() || folder.compare(0, source.root.size(), source.root) != 0)
        source.rootPath = source.root;
    else
        source.rootPath = folder;
    return source;
}
