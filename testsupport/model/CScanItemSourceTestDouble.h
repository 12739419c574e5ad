#pragma once
// The element being scanned, as readers and creators see it, over a file on disk: the item,
// its path as the catalogue resolves it (the disk path unless told otherwise), the file
// opened for reading, and the disk path. A container answers every file request with E_FAIL.

#include "model/coreobjects/CScanItemSourceI.h"

#include <string>

class CScanItemSourceTestDouble : public CScanItemSourceI {
public:
    CScanItemSourceTestDouble(CVQISPtr item, std::wstring diskPath, bool container = false);

    CVQISPtr GetItem() const override { return m_item; }
    bool IsContainer() const override { return m_container; }
    HRESULT GetFullPath(std::wstring& path) const override;
    HRESULT OpenFile(CVQFilePtr& file, std::shared_ptr<void>& holder) const override;
    HRESULT GetDiskPath(std::wstring& path, std::shared_ptr<void>& holder) const override;
    HRESULT GetFileDiskPath(std::wstring& path) const override;

    // The path the catalogue gives (an archive member's name differs from its copy on disk).
    void SetFullPath(std::wstring path) { m_fullPath = std::move(path); }
    // The catalogue cannot make the item's path: GetFullPath answers that failure.
    void SetFullPathFailure(HRESULT failure) { m_fullPathFailure = failure; }
    // How many times GetFullPath was asked (an archive member's path is found in the catalogue).
    int FullPathCalls() const { return m_fullPathCalls; }
    // The element is not a file directly on its medium (an archive member): 0x80860066 for
    // its file disk path.
    void SetInsideArchive(bool inside) { m_insideArchive = inside; }
    // A holder handed out with every file or path, to see that readers keep it.
    std::shared_ptr<int> holder = std::make_shared<int>(0);

private:
    CVQISPtr m_item;
    std::wstring m_diskPath;
    std::wstring m_fullPath;
    bool m_container;
    bool m_insideArchive = false;
    HRESULT m_fullPathFailure = S_OK;
    mutable int m_fullPathCalls = 0;
};

// An item with that id and no drivers.
CVQISPtr MakeTestItem(ULONGLONG id);
