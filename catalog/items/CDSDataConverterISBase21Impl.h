#pragma once
// Brings an item data source of version 2.0 to 2.1: the root-entry table with the disc
// collection's row. Running it again on a converted file adds nothing.

#include "catalog/workspace/CDSDataConverterI.h"

class CDSDataConverterISBase21Impl : public CDSDataConverterI {
public:
    HRESULT Convert(const std::shared_ptr<CDWSFilesLayoutI>& layout) override;
};
