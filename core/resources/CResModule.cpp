/*
 * Serves a module's resources from plain files: a string table, and beside it one subfolder for
 * each resource type with files named by id. Load sets the folder that the other calls search.
 * LoadResourceData asks its cache first, then FindResourceFile, which keeps an index of each
 * type's folder. Both caches are guarded by m_mutex, while EnumResourceIds reads the disk
 * directly.
 */
#include "core/resources/CResModule.h"

#include "core/files/VQPathHelpers.h"
#include "platform/win/StrConv.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Subfolder of each resource type; unknown types have none.
const wchar_t* TypeFolder(const std::wstring& type)
{
    static const struct {
        const wchar_t* type;
        const wchar_t* folder;
    } kFolders[] = {
        {L"ICON", L"icons"},   {L"BITMAP", L"bitmaps"},           {L"VQTYPE", L"custom"},
        {L"DIALOG", L"dialogs"}, {L"MENU", L"menus"},             {L"TOOLBAR", L"toolbars"},
        {L"ACCELERATORS", L"accelerators"}, {L"HTML", L"html"},   {L"ANIMATION", L"animations"},
    };
    // The match is exact, so "icon" in lower case has no folder.
    for (const auto& entry : kFolders) {
        if (type == entry.type)
            return entry.folder;
    }
    return nullptr;
}

bool ParseStem(const std::string& stem, UINT& id)
{
    // Digits only and ten at most, so stoull below can neither throw nor overflow.
    if (stem.empty() || stem.size() > 10 || !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const unsigned long long v = std::stoull(stem);
    if (v > 0xFFFFFFFFull)
        return false;
    id = static_cast<UINT>(v);
    return true;
}

} // namespace

bool CResModule::Load(const std::wstring& tablePath, std::wstring* error)
{
    // The folder is set only once the table has loaded; while it is empty, resource lookups find
    // nothing.
    if (!m_strings.LoadFromFile(tablePath, error))
        return false;
    m_folder = PathGetParent(tablePath);
    return true;
}

std::wstring CResModule::FindResourceFile(const std::wstring& type, UINT id) const
{
    const wchar_t* sub = TypeFolder(type);
    if (!sub || m_folder.empty())
        return std::wstring();
    const std::string wanted = std::to_string(id);
    std::error_code ec;
    std::lock_guard lock(m_mutex);
    SFolderIndex& index = m_folders[type];
    if (index.read) {
        const auto it = index.files.find(wanted);
        // The file is checked again because it may have been deleted since the folder was indexed.
        if (it != index.files.end() && fs::is_regular_file(qbwin::WideToUtf8(it->second), ec))
            return it->second;
    }
    // Not read yet, not in it, or gone since: the folder is read again.
    index.files.clear();
    index.read = true;
    const fs::path dir = fs::path(qbwin::WideToUtf8(m_folder)) / qbwin::WideToUtf8(sub);
    // A missing folder sets ec and the loop does not run; increment reports through ec as well,
    // where ++ would throw.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const fs::path& path = it->path();
        // Reading order does not matter for the bare name: emplace leaves an existing "101" alone,
        // while insert_or_assign replaces what "101.png" put there.
        const std::string stem = path.stem().string();
        // A file named by the id alone wins over <id>.<extension>; among those, the first read.
        if (path.has_extension())
            index.files.emplace(stem, qbwin::Utf8ToWide(path.string()));
        else
            index.files.insert_or_assign(stem, qbwin::Utf8ToWide(path.string()));
    }
    const auto it = index.files.find(wanted);
    return it != index.files.end() ? it->second : std::wstring();
}

std::shared_ptr<const ResBytes> CResModule::LoadResourceData(const std::wstring& type, UINT id) const
{
    {
        std::lock_guard lock(m_mutex);
        auto it = m_data.find({type, id});
        if (it != m_data.end())
            return it->second;
    }
    // The lock above is released by now, since FindResourceFile takes the same mutex itself.
    const std::wstring file = FindResourceFile(type, id);
    if (file.empty())
        return nullptr;
    std::ifstream in(qbwin::WideToUtf8(file), std::ios::binary);
    if (!in)
        return nullptr;
    auto data = std::make_shared<ResBytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad())
        return nullptr;
    std::lock_guard lock(m_mutex);
    // Two threads may have read the same file at once. emplace keeps the entry that came first, so
    // both get the same bytes.
    return m_data.emplace(std::make_pair(type, id), std::move(data)).first->second;
}

std::vector<UINT> CResModule::EnumResourceIds(const std::wstring& type) const
{
    std::vector<UINT> ids;
    const wchar_t* sub = TypeFolder(type);
    if (!sub || m_folder.empty())
        return ids;
    std::error_code ec;
    const fs::path dir = fs::path(qbwin::WideToUtf8(m_folder)) / qbwin::WideToUtf8(sub);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        UINT id = 0;
        if (it->is_regular_file(ec) && ParseStem(it->path().stem().string(), id))
            ids.push_back(id);
    }
    // Folder order is unspecified, and 5.png beside 5.ico yields 5 twice; unique removes only
    // neighbours, so the sort must come first.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}
