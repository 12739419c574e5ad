#pragma once
// Enumerates a disk folder. The pattern is a path whose last component may hold the
// wildcards * and ? ("*.*" matches every name, as on the system the program came from).
// Symbolic links are reported with FILE_ATTRIBUTE_REPARSE_POINT and are never followed
// for the directory test of callers that check that bit.

#include "core/storage/CVQFindFileI.h"

#include <dirent.h>
#include <string>

// An option of this search only: names and the folder test are all that is wanted. An entry
// whose kind the listing gives is not described further (no size, times or read-only bit);
// links and entries of unknown kind are.
constexpr DWORD VQFF_NAMES_AND_KINDS = 4;

class CVQFindFileFSImpl : public CVQFindFileI {
public:
    CVQFindFileFSImpl(std::wstring pattern, DWORD options);
    ~CVQFindFileFSImpl() override;
    CVQFindFileFSImpl(const CVQFindFileFSImpl&) = delete;
    CVQFindFileFSImpl& operator=(const CVQFindFileFSImpl&) = delete;

    LONGLONG GetLength() override { return m_size; }
    std::wstring GetFileName() override { return m_name; }
    std::wstring GetFilePath() override;
    std::wstring GetFileTitle() override { return {}; }
    std::wstring GetFileURL() override { return {}; }
    std::wstring GetRoot() override { return {}; }
    bool GetLastWriteTime(LONGLONG& time) override;
    bool GetLastAccessTime(LONGLONG&) override { return false; }
    bool GetCreationTime(LONGLONG& time) override;
    bool MatchesMask(DWORD mask) override { return (m_attributes & mask) != 0; }
    bool IsDots() override;
    bool IsReadOnly() override { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    bool IsDirectory() override { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    bool IsCompressed() override { return false; }
    bool IsSystem() override { return false; }
    bool IsHidden() override { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    bool IsTemporary() override { return false; }
    bool IsNormal() override { return false; }
    bool IsArchived() override { return false; }
    bool FindNextFile() override;

    // Not on the interface: the entry's last-access time and whether it is a link.
    LONGLONG GetLastAccessTimeValue() const { return m_accessTime; }
    bool IsSymbolicLink() const { return (m_attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

private:
    bool Start();
    bool ReadEntry();
    void Stop();

    DIR* m_dir = nullptr;
    std::wstring m_pattern;
    DWORD m_options;
    std::string m_namePattern; // UTF-8, for fnmatch; empty matches everything
    std::wstring m_root;
    bool m_started = false;
    // The current entry.
    std::wstring m_name;
    DWORD m_attributes = 0;
    LONGLONG m_size = 0;
    LONGLONG m_writeTime = 0;
    LONGLONG m_accessTime = 0;
    LONGLONG m_creationTime = 0;
};
