#include "model/displayfields/CVQISFieldTextGenCatLocationImpl.h"

#include "model/access/ISCatalogPaths.h"

std::wstring CVQISFieldTextGenCatLocationImpl::GetText(const CVQISPtr& item)
{
    // Shown to the user: the folders are separated as paths are on this system.
    return m_folder ? GetISCatalogLocation(item, kShownCatalogSeparator) : GetISCatalogPath(item, kShownCatalogSeparator);
}
