#include "model/filters/CVQISFilterFoldingTypeImpl.h"

#include "model/collections/ISDriverLookups.h"

bool CVQISFilterFoldingTypeImpl::Accept(const CVQISPtr& item)
{
    return FindContainerISPD(item) == m_containers;
}
