#pragma once
// A buffered output of one storage file: it writes into memory and makes the storage file,
// whole, only when it closes. The index writer opens, writes and closes outputs on its worker
// thread as well as on the caller's; the storage (a database) is touched only through the
// directory's gate, on the caller's thread.

#include "core/files/CVQFileMemImpl.h"
#include "core/storage/CVQStorageI.h"
#include "fulltext/store/CIndexFileSums.h"

#include <CLucene.h>
#include <CLucene/store/IndexOutput.h>

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace RKIdx {

// Where a directory's storage work runs: the gate runs the work it is given, on the thread
// that calls it or on another one (the index engine's caller's thread, while its worker
// flushes), and passes on what the work throws. Without a gate the work runs where it is asked.
using StorageGate = std::function<void(const std::function<void()>&)>;
using StorageGatePtr = std::shared_ptr<const StorageGate>;

template <typename F>
void ThroughGate(const StorageGatePtr& gate, F&& work)
{
    if (gate && *gate)
        (*gate)(std::function<void()>(std::ref(work)));
    else
        work();
}

class CCLIndexOutputImpl;

// The outputs of one directory whose close failed and that are still alive. The library
// deletes an output only after its close returned (a close that throws skips the delete),
// so the directory frees these with itself. Outputs are made and closed on the writer's
// worker thread as well as the caller's.
class CCLFailedOutputs {
public:
    void Add(CCLIndexOutputImpl* output);
    void Remove(CCLIndexOutputImpl* output);
    // Deletes every output still held.
    void DeleteAll();

private:
    std::mutex m_lock;
    std::set<CCLIndexOutputImpl*> m_outputs;
};

class CCLIndexOutputImpl : public lucene::store::BufferedIndexOutput {
public:
    // sums (may be null) learn the checksum of the file once it is stored; failed (may be
    // null) holds the output once its close failed, until it is deleted; the storage file is
    // made through the gate (may be null).
    CCLIndexOutputImpl(std::shared_ptr<CVQStorageI> storage, std::wstring name, CIndexFileSumsPtr sums = nullptr,
                       std::shared_ptr<CCLFailedOutputs> failed = nullptr, StorageGatePtr gate = nullptr);
    ~CCLIndexOutputImpl() override;

    void seek(const int64_t position) override;
    int64_t length() const override;
    void close() override;

protected:
    void flushBuffer(const uint8_t* buffer, const int32_t length) override;

private:
    // Writes the memory copy into a new storage file; false when it cannot.
    bool StoreMemoryCopy();

    std::shared_ptr<CVQFileMemImpl> m_memory; // the content until close
    std::shared_ptr<CVQStorageI> m_storage;
    std::wstring m_name;
    CIndexFileSumsPtr m_sums;
    std::shared_ptr<CCLFailedOutputs> m_failed;
    StorageGatePtr m_gate;
    int64_t m_closedLength = 0;
    bool m_closed = false;
};

} // namespace RKIdx
