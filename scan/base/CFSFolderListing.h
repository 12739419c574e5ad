#pragma once
// One disk folder as its driver listed it: each entry's name (in the order the folder gave
// them, "." and ".." left out) with the status read relative to the open folder, the way
// ReadFSItemStatus reads it by path. The children of the folder take their status from here
// instead of walking their full path again; each status is handed out once, so a step tried
// again reads the disk again.

#include "scan/base/FSItemStatus.h"

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CFSFolderReadAhead;

class CFSFolderListing {
public:
    struct SEntry {
        std::wstring name;
        // Empty when the entry could not be read (removed meanwhile): its child reads it
        // by path and meets the error there.
        std::optional<SFSItemStatus> status;
    };

    // Lists the folder at path (a link to a folder is followed); the
    // system's error as an HRESULT when it cannot be opened or read.
    static HRESULT Read(const std::wstring& path, CFSFolderListing& listing);

    const std::wstring& GetPath() const { return m_path; }
    const std::vector<SEntry>& GetEntries() const { return m_entries; }
    // The disk path of the listed entry named name.
    std::wstring GetEntryPath(const std::wstring& name) const;
    // Whether the listing holds an entry of that name.
    bool Holds(const std::wstring& name) { return Find(name) != nullptr; }
    // The status of the entry whose full path is path (the listed folder and one name), if it
    // was listed with one and not handed out yet; the status is handed out once.
    bool TakeStatus(const std::wstring& path, SFSItemStatus& status);

    // The worker listing the folders of the same scan ahead, handed from a folder to its
    // subfolders; null when none was started.
    const std::shared_ptr<CFSFolderReadAhead>& GetReadAhead() const { return m_readAhead; }
    void SetReadAhead(std::shared_ptr<CFSFolderReadAhead> readAhead) { m_readAhead = std::move(readAhead); }

private:
    // The entry of that name; children ask in listing order, so the search starts where the
    // last one ended.
    SEntry* Find(const std::wstring& name);

    std::wstring m_path; // without a trailing separator, except the root "/"
    std::vector<SEntry> m_entries;
    std::size_t m_next = 0;
    std::shared_ptr<CFSFolderReadAhead> m_readAhead;
};
