#pragma once
// What every storage object of one archive shares.

#include "core/storage/CVQTempFolder.h"
#include "database/archives/C7ZExtractCallbackWithUI.h"
#include "database/archives/C7ZStorageImpl.h"

#include <mutex>

// The archive's temporary folder for BindToFS, made on first use.
class C7ZTempFolder {
public:
    // The folder's path; empty when it cannot be made.
    std::wstring GetOrCreate();

private:
    std::mutex m_mutex;
    bool m_created = false;
    CVQTempFolder m_folder;
};

struct S7ZArchiveContext {
    // Members are destroyed bottom-up: the temporary folder goes before the archive closes,
    // and what holds the archive file (S7ZStorageOptions::fileHolder) after it.
    std::shared_ptr<void> fileHolder;
    std::shared_ptr<CArchiveReaderI> reader;
    std::unique_ptr<SevenZDrvHlpr::CAFSTreeNode> root;
    std::wstring archivePath;
    std::wstring defaultName;
    std::shared_ptr<C7ZExtractCallbackWithUI> extractUI;
    S7ZStorageOptions options;
    C7ZTempFolder tempFolder;
};
