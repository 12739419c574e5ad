#pragma once
// A buffered output over a storage file: whole buffers go out with one Write.

#include "core/files/CVQFileI.h"

#include <CLucene.h>
#include <CLucene/store/IndexOutput.h>

#include <memory>

namespace RKIdx {

class CCLIndexOutputImpl : public lucene::store::BufferedIndexOutput {
public:
    explicit CCLIndexOutputImpl(std::shared_ptr<CVQFileI> file);
    ~CCLIndexOutputImpl() override;

    void seek(const int64_t position) override;
    int64_t length() const override;
    void close() override;

protected:
    void flushBuffer(const uint8_t* buffer, const int32_t length) override;

private:
    std::shared_ptr<CVQFileI> m_file;
    bool m_closed = false;
};

} // namespace RKIdx
