/*
 * Hands the notes table's description and the index name to a shared helper and returns its result
 * unchanged.
 */
#include "catalog/notes/CDSDataConverterISNotes11Impl.h"

#include "catalog/workspace/CatalogIndexConversion.h"
#include "catalog/schema/CatalogTableDescs.h"

HRESULT CDSDataConverterISNotes11Impl::Convert(const std::shared_ptr<CDWSFilesLayoutI>& layout)
{
    return CreateFirstIndexIfMissing(layout, kTblISNotesData, L"IDX_ISNOTES_ID_IS");
}
