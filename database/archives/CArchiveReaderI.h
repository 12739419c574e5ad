#pragma once
// What an archive format gives the archive storage: the list of its items and the
// extraction of one item. Implementations: 7z (libarchive, and the 7-Zip program for
// encrypted items) and CHM (chmlib).

#include "core/files/CVQFileI.h"
#include "platform/win/TimeConv.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Property-flag bits: which item properties the format lists.
constexpr DWORD VQ_ARC_PROP_NAME = 0x001;
constexpr DWORD VQ_ARC_PROP_PATH = 0x002;
constexpr DWORD VQ_ARC_PROP_SIZE = 0x004;
constexpr DWORD VQ_ARC_PROP_ISDIR = 0x008;
constexpr DWORD VQ_ARC_PROP_PACKSIZE = 0x010;
constexpr DWORD VQ_ARC_PROP_CTIME = 0x020;
constexpr DWORD VQ_ARC_PROP_MTIME = 0x040;
constexpr DWORD VQ_ARC_PROP_ATTRIB = 0x080;
constexpr DWORD VQ_ARC_PROP_ATIME = 0x100;

// Item property ids (as archive drivers ask for them).
constexpr int kpidPath = 3;
constexpr int kpidName = 4;
constexpr int kpidIsDir = 6;
constexpr int kpidSize = 7;
constexpr int kpidPackSize = 8;
constexpr int kpidAttrib = 9;
constexpr int kpidCTime = 10;
constexpr int kpidATime = 11;
constexpr int kpidMTime = 12;
constexpr int kpidEncrypted = 15;

// A CRC error in an encrypted item: a wrong or missing password.
constexpr HRESULT VQ_E_ARC_WRONG_PASSWORD = static_cast<HRESULT>(0x80840066u);
// An item's data is damaged (a data or CRC error).
constexpr HRESULT VQ_E_ARC_DATA_ERROR = HRESULT_FROM_WIN32(ERROR_CRC);

struct SArchiveEntry {
    std::wstring path; // as stored, components joined by '\'
    bool isDir = false;
    bool isLink = false; // a symbolic or hard link: never written to disk
    bool encrypted = false;
    std::optional<ULONGLONG> size;
    std::optional<ULONGLONG> packedSize;
    std::optional<FILETIME> cTime, aTime, mTime;
    std::optional<DWORD> attributes;
};

class CArchiveReaderI {
public:
    virtual ~CArchiveReaderI() = default;
    virtual DWORD GetPropFlags() const = 0;
    virtual const std::vector<SArchiveEntry>& GetEntries() const = 0;
    // Writes item index into out. password is used for encrypted items (null: none known).
    // VQ_E_ARC_WRONG_PASSWORD for an encrypted item that does not decrypt,
    // VQ_E_ARC_DATA_ERROR for damaged data; never success with partial data.
    virtual HRESULT Extract(std::size_t index, CVQFileI& out, const std::wstring* password) = 0;
};

using CArchiveReaderPtr = std::shared_ptr<CArchiveReaderI>;
