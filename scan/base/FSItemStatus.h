#pragma once
// What the file-system drivers read of a file or folder: one statx call on the entry itself
// (a symbolic link is described, never followed, and nothing is opened, so FIFOs, sockets
// and devices cannot block a scan), and the times as Date attributes hold them.

#include "platform/win/WinTypes.h"

#include <optional>
#include <string>
#include <sys/types.h>

struct SFSItemStatus {
    mode_t mode = 0;
    ULONGLONG size = 0;
    // Set only where the file system keeps a birth time.
    std::optional<LONGLONG> creationTime;
    LONGLONG lastWriteTime = 0;
    bool readOnly = false; // no write bit at all
    bool hidden = false;   // the name begins with a dot
};

// S_OK and the status; the system's error as an HRESULT otherwise.
HRESULT ReadFSItemStatus(const std::wstring& path, SFSItemStatus& status);
// The same for the entry name of the open folder (its descriptor); wideName is that name as
// the catalogue keeps it.
HRESULT ReadFSItemStatusAt(int folder, const char* name, const std::wstring& wideName, SFSItemStatus& status);

// A file-system time (seconds since 1970, UTC) as a Date attribute value: the local
// broken-down time turned back into seconds by the C library, which decides daylight
// saving itself.
LONGLONG FSTimeToDateValue(LONGLONG seconds);

// The standard attributes a driver asks ReadFileAttributes to write, by flag bit.
struct SFileAttrRequest {
    static constexpr BYTE kSize = 1;
    static constexpr BYTE kCreationDate = 2;
    static constexpr BYTE kModificationDate = 4;
    static constexpr BYTE kReadOnly = 8;
    static constexpr BYTE kHidden = 0x10;

    std::wstring sizeName;
    std::wstring creationDateName;
    std::wstring modificationDateName;
    std::wstring readOnlyName;
    std::wstring hiddenName;
    BYTE flags = 0;
};
