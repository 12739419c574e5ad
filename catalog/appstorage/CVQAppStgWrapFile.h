/*
 * Puts a thin layer between a caller and an open file so that the module learns of changes to the
 * content. Write and SetSize go through MarkModified after the wrapped file has succeeded; the
 * other calls are plain forwards and leave the module's flag as it is.
 */
#pragma once
// A file handed out by the application storage: passed on unchanged; a successful write or
// resize marks the module modified (while it lives).

#include "catalog/appstorage/CVQCatModuleAppStgImpl.h"
#include "core/files/CVQFileI.h"

class CVQAppStgWrapFile : public CVQFileI {
public:
    using CVQFileI::Read;
    using CVQFileI::Write;

    CVQAppStgWrapFile(std::shared_ptr<CVQFileI> wrapped, std::weak_ptr<CVQCatModuleAppStgImpl> module);

    HRESULT Read(void* buffer, DWORD count, DWORD* read) override { return m_wrapped->Read(buffer, count, read); }
    HRESULT Write(const void* buffer, DWORD count, DWORD* written) override;
    HRESULT Seek(LONGLONG offset, DWORD origin) override { return m_wrapped->Seek(offset, origin); }
    HRESULT GetPosition(LONGLONG& position) override { return m_wrapped->GetPosition(position); }
    HRESULT GetSize(LONGLONG& size) override { return m_wrapped->GetSize(size); }
    HRESULT SetSize(LONGLONG newSize) override;
    HRESULT LockRange(LONGLONG offset, LONGLONG length) override { return m_wrapped->LockRange(offset, length); }
    HRESULT UnlockRange(LONGLONG offset, LONGLONG length) override { return m_wrapped->UnlockRange(offset, length); }
    HRESULT Flush() override { return m_wrapped->Flush(); }
    HRESULT Close() override { return m_wrapped->Close(); }
    bool IsOpen() override { return m_wrapped->IsOpen(); }

private:
    void MarkModified();

    // The constructor verifies this pointer, so the forwarding methods use it without a check.
    std::shared_ptr<CVQFileI> m_wrapped;
    // Weak, so that an open file does not keep the module alive.
    std::weak_ptr<CVQCatModuleAppStgImpl> m_module;
};
