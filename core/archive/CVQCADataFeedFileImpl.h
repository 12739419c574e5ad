#pragma once
// The typed archive's raw input and output over any file.

#include "core/archive/CVQCADataReadI.h"
#include "core/archive/CVQCADataWriteI.h"
#include "core/files/CVQFileI.h"
#include "core/errors/VQError.h"

#include <memory>

class CVQCADataFeedFileImpl : public CVQCADataReadI, public CVQCADataWriteI {
public:
    explicit CVQCADataFeedFileImpl(std::shared_ptr<CVQFileI> file);

    // True for any success code of the file, also for a short read; false at the end.
    bool Read(void* buffer, DWORD count, DWORD* read) override;
    bool Write(const void* buffer, DWORD count) override;

    const std::shared_ptr<CVQFileI>& GetFile() const { return m_file; }

private:
    std::shared_ptr<CVQFileI> m_file;
};
