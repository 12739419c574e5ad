#pragma once
// A typed-archive input and output over bytes in memory.

#include "core/archive/CVQCADataFeedFileImpl.h"
#include "core/files/CVQFileMemImpl.h"

#include <memory>
#include <vector>

class CTestByteArchive {
public:
    CTestByteArchive();
    // An archive that reads bytes from their start.
    explicit CTestByteArchive(const std::vector<BYTE>& bytes);

    CVQCADataReadI& In() { return m_feed; }
    CVQCADataWriteI& Out() { return m_feed; }
    // Everything written so far.
    std::vector<BYTE> Bytes() const;
    // Reads from the start again.
    void Rewind();

private:
    std::shared_ptr<CVQFileMemImpl> m_file;
    CVQCADataFeedFileImpl m_feed;
};
