/*
 * Keeps one temporary folder at a time: Create first disposes of the old one through DeleteOwned,
 * as the destructor does, then takes over a new path.
 */
#include "core/storage/CVQTempFolder.h"

#include "core/storage/VQFolderHelpers.h"
#include "core/files/VQPathHelpers.h"

#include <chrono>
#include <thread>

CVQTempFolder::~CVQTempFolder()
{
    DeleteOwned();
}

void CVQTempFolder::DeleteOwned()
{
    // m_owned starts out true, so the empty path is what marks a new holder as having nothing to
    // delete.
    if (!m_owned || m_path.empty())
        return;
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (DeleteFolderTree(m_path)) {
            m_path.clear();
            m_owned = false;
            return;
        }
    }
}

bool CVQTempFolder::Create(const std::wstring& folder, const std::wstring& nameTemplate)
{
    DeleteOwned(); // a folder that cannot be deleted stays on disk
    std::wstring path;
    if (FAILED(MakeTempPath(folder, nameTemplate, std::wstring(), path, ETempPathKind::Folder)))
        return false;
    m_path = std::move(path);
    m_owned = true;
    return true;
}
