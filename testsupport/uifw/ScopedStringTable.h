#pragma once
// Language strings for a test: a resource folder with an English string table holding the
// given (id, XML text) pairs, made current for the test's lifetime.

#include "core/resources/VQResources.h"
#include "testsupport/ScopedTempDir.h"

#include <map>
#include <string>

class ScopedStringTable {
public:
    // Texts are XML character data (escape '&', '<'; a line feed is "&#10;").
    explicit ScopedStringTable(const std::map<UINT, std::string>& strings)
    {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings langid=\"1033\">";
        for (const auto& [id, text] : strings)
            xml += "<string id=\"" + std::to_string(id) + "\">" + text + "</string>";
        xml += "</strings>";
        m_dir.Write("strings-common.xml", "<strings><string id=\"101\">Quillbrook</string></strings>");
        m_dir.Write("strings-1033.xml", xml);
        SetRCDllFolder(m_dir.WPath());
        LoadResourceModules();
    }
    ~ScopedStringTable() { SetRCDllFolder(L""); }
    ScopedStringTable(const ScopedStringTable&) = delete;
    ScopedStringTable& operator=(const ScopedStringTable&) = delete;

private:
    ScopedTempDir m_dir;
};
