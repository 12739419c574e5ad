#pragma once
// The preview table "tblCM_ISPreview_Data": one row per preview (rowid, ID_IS, ID_PreviewType,
// BIN_PreviewData holding the preview's file byte for byte). Every slot answers an HRESULT.

#include "core/files/CVQFileI.h"

#include <cstdint>
#include <vector>

namespace VQISPreview {

class CDataSourceI {
public:
    virtual ~CDataSourceI() = default;
    // Stores the whole file (read from its start; left at its start).
    virtual HRESULT AddPreview(std::uint64_t itemId, DWORD type, const CVQFilePtr& file, std::uint64_t& rowId) = 0;
    virtual HRESULT GetPreviewIDs(std::uint64_t itemId, std::vector<std::uint64_t>& rowIds) = 0;
    // E_FAIL when there is no such row.
    virtual HRESULT ReadPreview(std::uint64_t rowId, DWORD& type, CVQFilePtr& file) = 0;
    virtual HRESULT DeletePreview(std::uint64_t rowId) = 0;
    virtual HRESULT DeleteISPreviews(std::uint64_t itemId) = 0;
    virtual HRESULT ListPreviews(DWORD type, std::vector<std::uint64_t>& rowIds, std::vector<std::uint64_t>& itemIds) = 0;
    virtual HRESULT GetPreviewCount(DWORD type, std::uint64_t& count) = 0;
};

} // namespace VQISPreview
