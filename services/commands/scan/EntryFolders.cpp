/*
 * Keeps the scanned folders of each entry as a small UTF-8 text in the catalogue's application
 * storage, in an element named after the entry id in decimal. Each line holds one folder, with
 * slashes between its parts. Writing formats the list and skips the write when the stored one is
 * already equal; reading checks the size and parses the text, accepting it as a whole or not at
 * all.
 */
#include "services/commands/scan/EntryFolders.h"

#include "catalog/appstorage/CVQCatModuleAppStgI.h"
#include "catalog/module/CatalogGuids.h"

#include "core/files/VQFileHelpers.h"
#include "platform/win/StrConv.h"

namespace {

HRESULT OpenEntryFoldersStorage(const CVQCatalog& catalog, std::shared_ptr<CVQStorageI>& storage)
{
    CVQCatModulePtr module;
    if (!catalog.GetModule(GUID_CM_AppStg, &module))
        return E_UNEXPECTED;
    const auto appStorage = VQQueryInterface<CVQCatModuleAppStgI>(module, IID_CVQCatModuleAppStgI);
    if (!appStorage)
        return E_UNEXPECTED;
    return appStorage->OpenStorage(kEntryFoldersStorage, storage);
}

// An empty part comes from a leading, trailing or doubled slash. Single and double dots are
// refused because they do not name a folder below the root, and ".." would lead out of it.
bool IsSafeComponent(std::wstring_view part)
{
    return !part.empty() && part != L"." && part != L".." && part.find(L'\0') == std::wstring_view::npos;
}

} // namespace

// On failure the list is left empty, never half filled. An empty text is valid and gives no
// folders.
bool ParseEntryFolders(std::string_view text, std::vector<std::wstring>& folders)
{
    folders.clear();
    if (text.size() > kMaxEntryFoldersBytes)
        return false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line break is still read. Below, a carriage return at the end of a
        // line is dropped and blank lines are skipped.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        const std::wstring folder = qbwin::Utf8ToWide(line);
        for (std::size_t start = 0;;) {
            const std::size_t slash = folder.find(L'/', start);
            // For Music/Live the first slash is at 5, so Music is checked and start becomes 6;
            // then no slash is found and the rest, Live, is checked as the last part.
            if (!IsSafeComponent(std::wstring_view(folder).substr(start, slash == std::wstring::npos ? slash : slash - start))) {
                folders.clear();
                return false;
            }
            if (slash == std::wstring::npos)
                break;
            start = slash + 1;
        }
        // Tested before the append, so exactly kMaxEntryFolders folders are accepted and one more
        // rejects the whole text.
        if (folders.size() == kMaxEntryFolders) {
            folders.clear();
            return false;
        }
        folders.push_back(folder);
    }
    return true;
}

// Does not look for line breaks inside a name, which would split it on reading; WriteEntryFolders
// filters such names out first.
std::string FormatEntryFolders(const std::vector<std::wstring>& folders)
{
    std::string text;
    for (const std::wstring& folder : folders)
        text += qbwin::WideToUtf8(folder) + '\n';
    return text;
}

// Returns S_FALSE when nothing is stored for the entry. The parsed list is moved into folders only
// at the end, so every other outcome than S_OK leaves it empty.
HRESULT ReadEntryFolders(const CVQCatalog& catalog, std::uint64_t entryId, std::vector<std::wstring>& folders)
{
    try {
        folders.clear();
        std::shared_ptr<CVQStorageI> storage;
        HRESULT hr = OpenEntryFoldersStorage(catalog, storage);
        if (FAILED(hr))
            return hr;
        const std::wstring name = std::to_wstring(entryId);
        if (!storage->GetElementInfo(name, 0, nullptr))
            return S_FALSE;
        std::shared_ptr<CVQFileI> file;
        hr = storage->CreateFile(name, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file);
        if (FAILED(hr))
            return hr;
        LONGLONG size = 0;
        ThrowIfFailed(file->GetSize(size));
        // Checked before the buffer is allocated, and for a negative value before the cast to
        // unsigned.
        if (size < 0 || static_cast<std::uint64_t>(size) > kMaxEntryFoldersBytes)
            return E_FAIL;
        std::string text(static_cast<std::size_t>(size), '\0');
        DWORD read = 0;
        ThrowIfFailed(file->Read(text.data(), static_cast<DWORD>(text.size()), &read));
        text.resize(read);
        std::vector<std::wstring> parsed;
        if (!ParseEntryFolders(text, parsed))
            return E_FAIL;
        folders = std::move(parsed);
        return S_OK;
    } catch (const CVQError& error) {
        return CVQErrorGlobal::Store(error);
    }
}

HRESULT WriteEntryFolders(const CVQCatalog& catalog, std::uint64_t entryId, const std::vector<std::wstring>& folders)
{
    try {
        std::shared_ptr<CVQStorageI> storage;
        HRESULT hr = OpenEntryFoldersStorage(catalog, storage);
        if (FAILED(hr))
            return hr;
        const std::wstring name = std::to_wstring(entryId);
        // A name with a line break cannot be kept in a line: the rest are.
        std::vector<std::wstring> keep;
        for (const std::wstring& folder : folders)
            if (folder.find_first_of(L"\r\n") == std::wstring::npos)
                keep.push_back(folder);
        // If every name was dropped, nothing is written and an earlier record stays. A list that
        // was empty from the start goes on and is stored as an empty text.
        if (!folders.empty() && keep.empty())
            return S_FALSE;
        std::vector<std::wstring> kept;
        // A stored record that cannot be read counts as different and is written anew.
        if (storage->GetElementInfo(name, 0, nullptr) && ReadEntryFolders(catalog, entryId, kept) == S_OK && kept == keep)
            return S_OK;
        const std::string text = FormatEntryFolders(keep);
        std::shared_ptr<CVQFileI> file;
        hr = storage->CreateFile(name, VQSTG_ACCESS_WRITE, VQSTG_CREATE_ALWAYS, file);
        if (FAILED(hr))
            return hr;
        if (!text.empty())
            ThrowIfFailed(file->Write(text.data(), static_cast<DWORD>(text.size())));
        // The result of closing is passed on, so a failure at that point also reaches the caller.
        return file->Close();
    } catch (const CVQError& error) {
        return CVQErrorGlobal::Store(error);
    }
}
