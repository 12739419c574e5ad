#include "catalog/previews/CDSDataConverterISPreview11Impl.h"

#include "catalog/workspace/CatalogIndexConversion.h"
#include "catalog/schema/CatalogTableDescs.h"

namespace VQISPreview {

HRESULT CDSDataConverterISPreview11Impl::Convert(const std::shared_ptr<CDWSFilesLayoutI>& layout)
{
    // Without the index the previews are found all the same, only slower.
    CreateFirstIndexIfMissing(layout, kTblISPreviewData, L"IDX_ISPREVIEW_ID_IS");
    return S_OK;
}

} // namespace VQISPreview
