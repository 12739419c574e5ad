/*
 * Rebuilds the path in a separate string and moves it over the text only after the root matched.
 */
#include "model/access/CStrProcSubstDiscPathImpl.h"

#include "model/origins/OriginPaths.h"

#include "core/text/VQStrHelpers.h"

namespace VQAcc {

HRESULT CStrProcSubstDiscPathImpl::Process(std::wstring& text)
{
    std::wstring rest;
    if (!ReplaceOriginDriveRoot(text, m_storedRoot, m_driveRoot, rest))
        return E_FAIL;
    text = std::move(rest);
    return S_OK;
}

} // namespace VQAcc
