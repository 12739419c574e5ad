#pragma once
// A buffered input over a storage file. Clones share the file object, so every input
// keeps its own position and brings the file there before it reads.

#include "core/files/CVQFileI.h"

#include <CLucene.h>
#include <CLucene/store/IndexInput.h>

#include <memory>

namespace RKIdx {

class CCLIndexInputImpl : public lucene::store::BufferedIndexInput {
public:
    static constexpr int32_t kBufferSize = 1024;
    CCLIndexInputImpl(std::shared_ptr<CVQFileI> file, int64_t length);
    CCLIndexInputImpl(const CCLIndexInputImpl& other);

    lucene::store::IndexInput* clone() const override;
    void close() override;
    int64_t length() const override { return m_length; }
    const char* getDirectoryType() const override { return "RKDBDir"; }
    const char* getObjectName() const override { return "RKCLIndexInput"; }

protected:
    void readInternal(uint8_t* buffer, const int32_t length) override;
    void seekInternal(const int64_t position) override { m_position = position; }

private:
    std::shared_ptr<CVQFileI> m_file;
    int64_t m_position = 0;
    int64_t m_length = 0;
};

} // namespace RKIdx
