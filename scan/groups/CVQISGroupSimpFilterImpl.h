#pragma once
// An item group over one filter, shared with whoever else holds it (not copied).

#include "scan/groups/CVQISGroupBaseImpl.h"

#include <utility>

class CVQISGroupSimpFilterImpl : public CVQISGroupBaseImpl {
public:
    // filter may be empty.
    CVQISGroupSimpFilterImpl(std::uint32_t id, std::shared_ptr<CVQISFilterI> filter)
        : CVQISGroupBaseImpl(id), m_filter(std::move(filter))
    {
    }

    std::shared_ptr<CVQISFilterI> GetFilter(std::shared_ptr<CVQISFilterI>& filter) const override
    {
        filter = m_filter;
        return filter;
    }

private:
    const std::shared_ptr<CVQISFilterI> m_filter;
};
