#pragma once
// The recent-catalogue list: a fixed number of entries, the most recent first, kept in a
// settings object as string values named by a format with the entry's number ("catalog%d"
// gives catalog1 ... catalog8).

#include "core/settings/CVQSettingsFileI.h"

#include <string>
#include <vector>

namespace VQMFCHlpr {

class CRecentFileListEx {
public:
    // firstMenuId: the command id of the first entry's menu item; section: the settings
    // subkey the application keeps the list in; entryFormat holds one %d; displayLength:
    // the longest name the recent-list menu shows.
    CRecentFileListEx(UINT firstMenuId, std::wstring section, std::wstring entryFormat, int size, int displayLength);

    int GetSize() const { return static_cast<int>(m_entries.size()); }
    UINT GetFirstMenuId() const { return m_firstMenuId; }
    int GetDisplayLength() const { return m_displayLength; }
    const std::wstring& GetSection() const { return m_section; }
    // Empty for an empty entry or an index outside the list.
    const std::wstring& operator[](int index) const;

    // Puts path first; an entry that already names it moves up instead of staying twice.
    void Add(const std::wstring& path);
    // Removes the entry; the ones after it move up and the last becomes empty.
    void Remove(int index);

    // The value name of entry index (0-based): the format with index + 1.
    std::wstring EntryName(int index) const;
    // Stores every non-empty entry under its name and deletes the value of every empty
    // one, so that an entry removed from the list does not come back at the next start.
    void WriteEntries(CVQSettingsFileI& settings) const;
    // Reads every entry; an entry without a value becomes empty.
    void ReadEntries(CVQSettingsFileI& settings);

private:
    UINT m_firstMenuId;
    std::wstring m_section;
    std::wstring m_entryFormat;
    int m_displayLength;
    std::vector<std::wstring> m_entries;
};

} // namespace VQMFCHlpr
