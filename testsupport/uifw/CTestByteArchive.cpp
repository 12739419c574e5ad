/*
 * Reads and writes through one feed over one memory file, so a test that writes and then reads
 * back calls Rewind in between.
 */
#include "testsupport/uifw/CTestByteArchive.h"

CTestByteArchive::CTestByteArchive() : m_file(std::make_shared<CVQFileMemImpl>()), m_feed(m_file) {}

CTestByteArchive::CTestByteArchive(const std::vector<BYTE>& bytes) : CTestByteArchive()
{
    DWORD written = 0;
    if (!bytes.empty())
        m_file->Write(bytes.data(), static_cast<DWORD>(bytes.size()), &written);
    // The write left the position behind the last byte.
    Rewind();
}

std::vector<BYTE> CTestByteArchive::Bytes() const
{
    LONGLONG size = 0;
    m_file->GetSize(size);
    const BYTE* data = m_file->GetData();
    // Without a data block the answer is an empty vector.
    return data ? std::vector<BYTE>(data, data + size) : std::vector<BYTE>{};
}

void CTestByteArchive::Rewind()
{
    m_file->Seek(0, FILE_BEGIN);
}
