#pragma once
// Moves a stored path of a disc onto the drive where the disc is now: the drive root the
// disc was scanned from is replaced by the drive root that holds it now. A root path made
// on Windows ("E:\") has its folders turned to '/' on the way. A mount point does not show
// where it ends in a stored path, so the processor is told both roots.

#include "model/access/CVQStrProcI.h"

#include <string>

namespace VQAcc {

class CStrProcSubstDiscPathImpl : public CVQStrProcI {
public:
    // storedRoot: the drive root at the start of the stored paths; driveRoot: where the
    // disc is now. Both end with their separator.
    CStrProcSubstDiscPathImpl(std::wstring storedRoot, std::wstring driveRoot)
        : m_storedRoot(std::move(storedRoot)), m_driveRoot(std::move(driveRoot))
    {
    }
    // E_FAIL, text unchanged, for a text that does not begin with the stored root.
    HRESULT Process(std::wstring& text) override;
    const std::wstring& GetDriveRoot() const { return m_driveRoot; }

private:
    std::wstring m_storedRoot;
    std::wstring m_driveRoot;
};

} // namespace VQAcc
