#pragma once
// Containers only (the flag set: items with a driver that is a container, such as a
// folder or an archive file) or non-containers only (the flag clear).

#include "model/filters/CVQISFilterI.h"

class CVQISFilterFoldingTypeImpl : public CVQISFilterI {
public:
    explicit CVQISFilterFoldingTypeImpl(bool containers) : m_containers(containers) {}
    bool Accept(const CVQISPtr& item) override;
    int AcceptDrivers(const std::vector<CVQISPDPtr>& drivers) override;

private:
    bool m_containers;
};
