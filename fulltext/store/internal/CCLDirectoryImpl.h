#pragma once
// The index library's directory over one program storage: the index files are the
// storage's files. Names are the library's ASCII file names. Locks are always obtainable
// (CCLLockImpl): writers and readers of one index never overlap, so no lock file is made.
// With the index's checksums, every file is checked against its sum before the library
// reads it, and every file written, deleted or renamed updates the sums.

#include "core/storage/CVQStorageI.h"
#include "fulltext/store/CIndexFileSums.h"
#include "fulltext/store/internal/CCLIndexOutputImpl.h"

#include <CLucene.h>
#include <CLucene/store/Directory.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace RKIdx {

class CCLDirectoryImpl : public lucene::store::Directory {
public:
    explicit CCLDirectoryImpl(std::shared_ptr<CVQStorageI> storage, CIndexFileSumsPtr sums = nullptr);
    // Frees the outputs whose close failed and that the library left undeleted.
    ~CCLDirectoryImpl() override;

    // The real file names: the library finds its segments files by listing.
    bool list(std::vector<std::string>* names) const override;
    bool fileExists(const char* name) const override;
    int64_t fileModified(const char* name) const override;
    // The real length, read from the opened file (storages may list sizes as 0).
    int64_t fileLength(const char* name) const override;
    bool openInput(const char* name, lucene::store::IndexInput*& ret, CLuceneError& error,
                   int32_t bufferSize = -1) override;
    void touchFile(const char* name) override;
    void renameFile(const char* from, const char* to) override;
    lucene::store::IndexOutput* createOutput(const char* name) override;
    lucene::store::LuceneLock* makeLock(const char* name) override;
    void clearLock(const char* name) override;
    void close() override;
    std::string toString() const override;
    const char* getObjectName() const override { return getClassName(); }
    static const char* getClassName() { return "RKDBDir"; }

    const std::shared_ptr<CVQStorageI>& GetStorage() const { return m_storage; }
    // The storage work of the directory and of the outputs it makes from now on (listing,
    // looking up, opening, making, deleting and renaming files) goes through the gate; none
    // (empty) runs it on the thread that asks.
    void SetStorageGate(StorageGate gate) { m_gate = std::make_shared<const StorageGate>(std::move(gate)); }

    // A searcher's directory keeps the segment files it opened across the searcher's
    // close, so that opening it again after a write reads only the files the write made
    // (the storage reads a file whole when it is opened). The library writes a segment's
    // files once under names it never gives again while the index lives; the files of
    // segments that are gone, and any whose stored size is no longer the kept one, are let
    // go when the searcher opens (PruneKeptInputs).
    void KeepInputs() { m_keepInputs = true; }
    // The writer's directory of the same index keeps and reads the files of this one, so
    // that the writer's reader and merges read the kept files instead of a second copy of
    // them from the storage (a file the writer makes or deletes goes from what both keep).
    void ShareKeptInputs(const CCLDirectoryImpl& searcherDirectory)
    {
        m_keepInputs = true;
        m_kept = searcherDirectory.m_kept;
    }
    void PruneKeptInputs();
    // The index's files went back to an earlier state: nothing kept is used again.
    void ForgetKeptInputs() { m_kept->clear(); }
    // The kept files by name, handed over to the directory of the same index opened again
    // (a save closes and opens the index); this one keeps none after.
    using KeptInputs = std::map<std::string, std::shared_ptr<CVQFileI>>;
    KeptInputs TakeKeptInputs() { return std::exchange(*m_kept, {}); }
    // Starts from files another directory of this index kept; the caller vouches that each
    // still holds what the index's file of that name holds.
    void AdoptKeptInputs(KeptInputs inputs);

protected:
    bool doDeleteFile(const char* name) override;

private:
    // fileLength and openInput, on the gate's thread.
    int64_t StoredFileLength(const char* name) const;
    bool OpenStoredInput(const char* name, lucene::store::IndexInput*& ret, CLuceneError& error);

    std::shared_ptr<CVQStorageI> m_storage;
    CIndexFileSumsPtr m_sums;
    std::shared_ptr<CCLFailedOutputs> m_failedOutputs;
    StorageGatePtr m_gate;
    bool m_keepInputs = false;
    std::shared_ptr<KeptInputs> m_kept = std::make_shared<KeptInputs>();
};

// Directories are reference-counted by the index library, which keeps a reference for
// good when opening a damaged index fails half-way. The holder is released only once every
// reader and writer over the directory is closed, so it frees the directory outright.
using CCLDirectoryPtr = std::shared_ptr<CCLDirectoryImpl>;
CCLDirectoryPtr MakeCLDirectory(std::shared_ptr<CVQStorageI> storage, CIndexFileSumsPtr sums = nullptr);

// The library's file name as a storage element name, and back.
std::wstring CLFileName(const char* name);

} // namespace RKIdx
