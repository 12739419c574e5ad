#pragma once
// One string table of the resource store: an XML file
//   <strings langid="1033"> <string id="101">text</string> ... </strings>
// read with libxml2. The text is the element's content exactly (no trimming); ids are
// unsigned decimal numbers, unique in the file.

#include "platform/win/WinTypes.h"

#include <string>
#include <unordered_map>

class CResStringTable {
public:
    // False (and the table left empty) when the file cannot be read, is not such a
    // table, or holds an id twice or an id that is not a number; error gets the reason.
    bool LoadFromFile(const std::wstring& path, std::wstring* error = nullptr);

    bool Find(UINT id, std::wstring& text) const;
    bool Contains(UINT id) const { return m_strings.count(id) != 0; }
    std::size_t Size() const { return m_strings.size(); }
    const std::wstring& GetPath() const { return m_path; }

private:
    std::wstring m_path;
    std::unordered_map<UINT, std::wstring> m_strings;
};
