#pragma once
// A buffered output of one storage file: it writes into memory and makes the storage file,
// whole, only when it closes. The index writer opens outputs while it inverts documents on
// its worker thread; the storage (a database) is touched only on the thread that flushes and
// closes.

#include "core/files/CVQFileMemImpl.h"
#include "core/storage/CVQStorageI.h"
#include "fulltext/store/CIndexFileSums.h"

#include <CLucene.h>
#include <CLucene/store/IndexOutput.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace RKIdx {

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
    // null) holds the output once its close failed, until it is deleted.
    CCLIndexOutputImpl(std::shared_ptr<CVQStorageI> storage, std::wstring name, CIndexFileSumsPtr sums = nullptr,
                       std::shared_ptr<CCLFailedOutputs> failed = nullptr);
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
    int64_t m_closedLength = 0;
    bool m_closed = false;
};

} // namespace RKIdx
