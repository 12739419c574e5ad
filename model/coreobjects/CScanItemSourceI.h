#pragma once
// What a document-reader factory or a preview creator needs of the element being scanned:
// its item, its path, its content opened for reading and a disk path for programs that need
// one. The scanner answers it over its current element; tests answer it over files.

#include "core/files/CVQFileI.h"
#include "model/item/CVQISI.h"

#include <memory>
#include <string>

class CScanItemSourceI {
public:
    virtual ~CScanItemSourceI() = default;
    virtual CVQISPtr GetItem() const = 0;
    // Whether the item's level-0 driver is a container (a folder, an archive).
    virtual bool IsContainer() const = 0;
    // The item's full path on its medium (the catalogue's path resolution).
    virtual HRESULT GetFullPath(std::wstring& path) const = 0;
    // The item's content opened for reading; holder keeps alive what it was opened through.
    virtual HRESULT OpenFile(CVQFilePtr& file, std::shared_ptr<void>& holder) const = 0;
    // A disk path of the content (an archive member is extracted first); holder keeps a
    // temporary copy alive.
    virtual HRESULT GetDiskPath(std::wstring& path, std::shared_ptr<void>& holder) const = 0;
    // The disk path of an item that is a file directly on its medium; 0x80860066 for others.
    virtual HRESULT GetFileDiskPath(std::wstring& path) const = 0;
};
