/*
 * Collects written bytes in memory and moves them to an unnamed temporary file as soon as a write
 * would pass the cap, after which further writes go to disk.
 */
#include "database/archives/internal/CVQFileSpillImpl.h"

#include "core/files/CVQFileFSImpl.h"
#include "core/files/CVQFileMemImpl.h"
#include "core/files/CVQTempFile.h"
#include "platform/win/Win32Error.h"

#include <cerrno>

CVQFileSpillImpl::CVQFileSpillImpl(std::size_t memoryCap)
    : m_cap(memoryCap), m_file(std::make_shared<CVQFileMemImpl>(64 * 1024))
{
}

HRESULT CVQFileSpillImpl::Write(const void* buffer, DWORD count, DWORD* written)
{
    if (!m_spilled) {
        LONGLONG size = 0;
        m_file->GetSize(size);
        // A write that exactly fills the cap stays in memory: with a cap of 100 and 80 bytes held,
        // 20 more stay, 21 spill.
        if (static_cast<std::uint64_t>(size) + count > m_cap) {
            int fd = OpenUnnamedTempFile("qbspill");
            if (fd < 0)
                return qbwin::HResultFromErrno(errno);
            auto disk = std::make_shared<CVQFileFSImpl>(fd);
            auto* mem = static_cast<CVQFileMemImpl*>(m_file.get());
            if (size > 0) {
                DWORD done = 0;
                const HRESULT hr = disk->Write(mem->GetData(), static_cast<DWORD>(size), &done);
                if (FAILED(hr))
                    return hr;
            }
            // Swapped only after the copy succeeded, so a failure above leaves the memory file in
            // use.
            m_file = std::move(disk); // the memory block goes with the memory file
            m_spilled = true;
        }
    }
    return m_file->Write(buffer, count, written);
}
