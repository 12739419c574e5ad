#pragma once
// Brings a notes data source of version 1.0 to 1.1: the index IDX_ISNOTES_ID_IS on the
// notes table. Running it on a converted file changes nothing.

#include "catalog/workspace/CDSDataConverterI.h"

class CDSDataConverterISNotes11Impl : public CDSDataConverterI {
public:
    HRESULT Convert(const std::shared_ptr<CDWSFilesLayoutI>& layout) override;
};
