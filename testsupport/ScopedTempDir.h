/*
 * Creates a uniquely named folder under the system's temporary path and deletes the tree when the
 * object goes. Paths given to Write and WPath are relative to that folder, while Read takes a full
 * path such as the one Write returns. Both work in binary mode, so line ends are kept as given.
 */
#pragma once
// A fresh temporary folder for one test, removed with everything inside at the end.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/StrConv.h"

class ScopedTempDir {
public:
    ScopedTempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qbtestXXXXXX").string();
        // mkdtemp overwrites the six X in place, so it needs a writable buffer; m_path is set only
        // when the folder was made.
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScopedTempDir()
    {
        // The error_code overloads report instead of throwing, which matters in a destructor. The
        // owner's rights come back first, because a folder a test made read-only would refuse the
        // removal of its entries.
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::wstring WPath(const std::string& relative = {}) const
    {
        return qbwin::Utf8ToWide(relative.empty() ? m_path.string() : (m_path / relative).string());
    }
    std::filesystem::path Write(const std::string& relative, const std::string& content) const
    {
        const auto p = m_path / relative;
        std::filesystem::create_directories(p.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller gets the path.
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    static std::string Read(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_path;
};
