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
#include <string>

namespace RKIdx {

class CCLIndexOutputImpl : public lucene::store::BufferedIndexOutput {
public:
    // sums (may be null) learn the checksum of the file once it is stored.
    CCLIndexOutputImpl(std::shared_ptr<CVQStorageI> storage, std::wstring name, CIndexFileSumsPtr sums = nullptr);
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
    int64_t m_closedLength = 0;
    bool m_closed = false;
};

} // namespace RKIdx
