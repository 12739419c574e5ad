#pragma once
// Brings a preview data source of version 1.0 to 1.1: the index IDX_ISPREVIEW_ID_IS on the
// preview table. The conversion succeeds whatever the creation gives; running it again
// changes nothing.

#include "catalog/workspace/CDSDataConverterI.h"

namespace VQISPreview {

class CDSDataConverterISPreview11Impl : public CDSDataConverterI {
public:
    HRESULT Convert(const std::shared_ptr<CDWSFilesLayoutI>& layout) override;
};

} // namespace VQISPreview
