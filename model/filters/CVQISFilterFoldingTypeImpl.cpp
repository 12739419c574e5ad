/*
 * Compares the presence of a container driver with the wanted kind, starting from an item or from
 * its driver list.
 */
#include "model/filters/CVQISFilterFoldingTypeImpl.h"

#include "model/collections/ISDriverLookups.h"

bool CVQISFilterFoldingTypeImpl::Accept(const CVQISPtr& item)
{
    return FindContainerISPD(item) == m_containers;
}

int CVQISFilterFoldingTypeImpl::AcceptDrivers(const std::vector<CVQISPDPtr>& drivers)
{
    bool container = false;
    // Null drivers are passed over, and an empty list counts as a non-container.
    for (const CVQISPDPtr& driver : drivers)
        container = container || (driver && driver->IsContainer());
    return container == m_containers ? 1 : 0;
}
