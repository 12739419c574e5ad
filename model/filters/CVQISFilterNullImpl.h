/*
 * Gives the same positive answer to items and to driver lists.
 */
#pragma once
// Accepts every item.

#include "model/filters/CVQISFilterI.h"

class CVQISFilterNullImpl : public CVQISFilterI {
public:
    bool Accept(const CVQISPtr& item) override;
    // Answering 1 instead of the inherited -1 spares the caller from loading the item.
    int AcceptDrivers(const std::vector<CVQISPDPtr>& /*drivers*/) override { return 1; }
};
