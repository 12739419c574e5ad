#include "model/displayfields/CVQISFieldTextGenCatLocationImpl.h"

#include "model/access/ISCatalogPaths.h"

std::wstring CVQISFieldTextGenCatLocationImpl::GetText(const CVQISPtr& item)
{
    return m_folder ? GetISCatalogLocation(item) : GetISCatalogPath(item);
}
