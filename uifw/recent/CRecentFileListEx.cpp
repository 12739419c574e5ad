/*
 * Keeps recent paths in a vector whose length is fixed at construction, unused entries being empty
 * strings. Add and Remove reorder or shift the contents without changing the length, so the value
 * names that EntryName builds stay the same set. ReadEntries and WriteEntries walk the indexes
 * through those names; changes reach the settings only through WriteEntries.
 */
#include "uifw/recent/CRecentFileListEx.h"

#include <algorithm>
#include <cwchar>

namespace VQMFCHlpr {

namespace {

// The index operator returns a reference, so its empty answer must be an object that outlives the
// call.
const std::wstring kEmpty;

} // namespace

CRecentFileListEx::CRecentFileListEx(UINT firstMenuId, std::wstring section, std::wstring entryFormat, int size,
                                     int displayLength)
    : m_firstMenuId(firstMenuId), m_section(std::move(section)), m_entryFormat(std::move(entryFormat)),
      m_displayLength(displayLength), m_entries(static_cast<std::size_t>(std::max(size, 0)))
{
}

const std::wstring& CRecentFileListEx::operator[](int index) const
{
    if (index < 0 || index >= GetSize())
        return kEmpty;
    return m_entries[static_cast<std::size_t>(index)];
}

void CRecentFileListEx::Add(const std::wstring& path)
{
    if (path.empty() || m_entries.empty())
        return;
    auto it = std::find(m_entries.begin(), m_entries.end(), path);
    if (it == m_entries.end())
        it = m_entries.end() - 1; // the oldest entry drops out
    // Moves the found entry to the front and shifts the ones before it down: adding c to a, b, c
    // gives c, a, b.
    std::rotate(m_entries.begin(), it, it + 1);
    m_entries.front() = path;
}

void CRecentFileListEx::Remove(int index)
{
    if (index < 0 || index >= GetSize())
        return;
    m_entries.erase(m_entries.begin() + index);
    // Restores the fixed length after the erase.
    m_entries.emplace_back();
}

std::wstring CRecentFileListEx::EntryName(int index) const
{
    // The format is ours (a constant of the caller) and holds one %d.
    wchar_t buffer[256];
    const int n = std::swprintf(buffer, sizeof buffer / sizeof buffer[0], m_entryFormat.c_str(), index + 1);
    return n < 0 ? std::wstring() : std::wstring(buffer, static_cast<std::size_t>(n));
}

void CRecentFileListEx::WriteEntries(CVQSettingsFileI& settings) const
{
    for (int i = 0; i < GetSize(); ++i) {
        const std::wstring name = EntryName(i);
        if (!m_entries[static_cast<std::size_t>(i)].empty())
            settings.SetString(name, m_entries[static_cast<std::size_t>(i)]);
        else
            settings.DeleteValue(name); // false when there was none: nothing to remove
    }
}

void CRecentFileListEx::ReadEntries(CVQSettingsFileI& settings)
{
    for (int i = 0; i < GetSize(); ++i) {
        std::wstring value;
        settings.GetString(EntryName(i), value);
        m_entries[static_cast<std::size_t>(i)] = std::move(value);
    }
}

} // namespace VQMFCHlpr
