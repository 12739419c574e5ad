/*
 * Accepts a path only when it is non-empty and PathExistsEx finds it.
 */
#include "uifw/widgets/wndhelpers/CVQValidatePathFSImpl.h"

#include "core/files/VQPathHelpers.h"

bool CVQValidatePathFSImpl::IsValid(const std::wstring& path)
{
    return !path.empty() && PathExistsEx(path);
}
