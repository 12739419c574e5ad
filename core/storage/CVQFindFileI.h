#pragma once
// Enumeration of the entries of a folder, one at a time: call FindNextFile until false,
// reading the current entry in between.

#include "platform/win/WinTypes.h"

#include <string>

// Entry attributes, as the Win32 find data reports them.
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
// A symbolic link (with FILE_ATTRIBUTE_DIRECTORY when it leads to a folder).
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

// Options of a search.
constexpr DWORD VQFF_DIRECTORIES_ONLY = 1;
constexpr DWORD VQFF_SKIP_DOTS = 2;

class CVQFindFileI {
public:
    virtual ~CVQFindFileI() = default;
    virtual LONGLONG GetLength() = 0;
    virtual std::wstring GetFileName() = 0;
    virtual std::wstring GetFilePath() = 0;
    virtual std::wstring GetFileTitle() = 0;
    virtual std::wstring GetFileURL() = 0;
    virtual std::wstring GetRoot() = 0;
    // Times: seconds since 1970 (UTC).
    virtual bool GetLastWriteTime(LONGLONG& time) = 0;
    virtual bool GetLastAccessTime(LONGLONG& time) = 0;
    virtual bool GetCreationTime(LONGLONG& time) = 0;
    // True when any bit of mask is set in the entry's attributes.
    virtual bool MatchesMask(DWORD mask) = 0;
    virtual bool IsDots() = 0;
    virtual bool IsReadOnly() = 0;
    virtual bool IsDirectory() = 0;
    virtual bool IsCompressed() = 0;
    virtual bool IsSystem() = 0;
    virtual bool IsHidden() = 0;
    virtual bool IsTemporary() = 0;
    virtual bool IsNormal() = 0;
    virtual bool IsArchived() = 0;
    // The first call starts the search; false when no entry is left.
    virtual bool FindNextFile() = 0;
};
