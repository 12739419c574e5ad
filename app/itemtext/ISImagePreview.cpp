/*
 * Walks from the catalogue's preview module to the item's first preview and copies its file into
 * memory, giving up at the first step that fails.
 */
#include "app/itemtext/ISImagePreview.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/previews/CCatModuleI.h"

bool ReadISImagePreview(const CVQCatalog& catalog, ULONGLONG itemId, std::vector<BYTE>& bytes)
{
    bytes.clear();
    CVQCatModulePtr module;
    if (!catalog.GetModule(GUID_CM_ISPreview, &module))
        return false;
    auto previews = std::dynamic_pointer_cast<VQISPreview::CCatModuleI>(module);
    if (!previews)
        return false;
    // Only the front entry counts: a JPEG stored second is not looked for.
    VQISPreview::CISPreviewDataVector list;
    if (FAILED(previews->GetPreviews(itemId, list)) || list.empty() || !list.front()
        || list.front()->GetType() != VQISPreview::kPreviewJpeg)
        return false;
    CVQFilePtr file;
    // A size of 16,777,216 bytes still passes and one more is refused; the limit also keeps the
    // later DWORD cast lossless.
    LONGLONG size = 0;
    if (FAILED(list.front()->GetData(file)) || !file || FAILED(file->GetSize(size)) || size <= 0
        || static_cast<unsigned long long>(size) > kMaxPreviewBytes || FAILED(file->Seek(0, 0)))
        return false;
    // Reading goes into a local buffer, so a short read leaves the caller's vector empty rather
    // than partly filled.
    std::vector<BYTE> read(static_cast<std::size_t>(size));
    DWORD got = 0;
    if (FAILED(file->Read(read.data(), static_cast<DWORD>(read.size()), &got)) || got != read.size())
        return false;
    bytes = std::move(read);
    return true;
}
