#pragma once
// Brings the stored data of one data source from an older version to the current one.

#include "catalog/workspace/CDWSFilesLayoutI.h"

class CDSDataConverterI {
public:
    virtual ~CDSDataConverterI() = default;
    virtual HRESULT Convert(const std::shared_ptr<CDWSFilesLayoutI>& layout) = 0;
};

using CDSDataConverterPtr = std::shared_ptr<CDSDataConverterI>;
