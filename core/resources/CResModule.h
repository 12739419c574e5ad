#pragma once
// A resource module of the resource store (the stand-in for a resource DLL): a string
// table file and the resource files in the table's folder:
//   <folder>/<table>.xml        the strings (see CResStringTable)
//   <folder>/icons/<id>.png     icons by id
//   <folder>/bitmaps/<id>.png   bitmaps by id
//   <folder>/custom/<id>[.ext]  custom resources (type "VQTYPE"), any content
//   <folder>/dialogs/<id>[.ext] dialog templates (type "DIALOG") of the window code
//   <folder>/menus/<id>.xml     menus (type "MENU"), toolbars/<id>.xml (type "TOOLBAR"),
//                               accelerators/<id>.xml (type "ACCELERATORS"): see the window
//                               code's command-bar resources for their format
//   <folder>/html/<id>.html     HTML pages (type "HTML")
//   <folder>/animations/<id>.gif animations (type "ANIMATION")
// The shipped modules live in the program's "rcdll" folder:
//   strings-1033.xml   the English language module (built-in UI language)
//   strings-common.xml the common module (texts that do not depend on the language)

#include "core/resources/CResStringTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using ResBytes = std::vector<std::uint8_t>;

class CResModule {
public:
    // Loads the string table; false when it cannot be loaded.
    bool Load(const std::wstring& tablePath, std::wstring* error = nullptr);

    const std::wstring& GetPath() const { return m_strings.GetPath(); }
    const std::wstring& GetFolder() const { return m_folder; }
    const CResStringTable& GetStrings() const { return m_strings; }
    bool LoadString(UINT id, std::wstring& text) const { return m_strings.Find(id, text); }

    // The file of a resource of a type ("ICON", "BITMAP", "VQTYPE", "DIALOG"); empty when absent.
    // A file named by the id alone comes first, else one named <id>.<extension>. Each type's
    // folder is read once into an index: a file added later is found when its id is not in
    // the index, one removed is no longer found.
    std::wstring FindResourceFile(const std::wstring& type, UINT id) const;
    // The bytes of a resource, read once and kept while the module lives; null when absent.
    std::shared_ptr<const ResBytes> LoadResourceData(const std::wstring& type, UINT id) const;
    // Ids of every resource of a type, ascending.
    std::vector<UINT> EnumResourceIds(const std::wstring& type) const;

private:
    // The files of a type's folder by the name before their last extension.
    struct SFolderIndex {
        bool read = false;
        std::map<std::string, std::wstring> files;
    };

    std::wstring m_folder;
    CResStringTable m_strings;
    mutable std::mutex m_mutex;
    mutable std::map<std::pair<std::wstring, UINT>, std::shared_ptr<const ResBytes>> m_data;
    mutable std::map<std::wstring, SFolderIndex> m_folders; // by type, under m_mutex
};
