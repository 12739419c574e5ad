#pragma once
// A text preview as a document of the preview index: its row id ("ID_ISPREVIEW", the key by
// which the document is deleted), the item id ("IS_ID") and the text, read from the stored
// UTF-8 file (its byte-order mark honoured).

#include "catalog/previews/CISPreviewDataI.h"
#include "fulltext/engine/CDocReaderI.h"

#include <array>

namespace VQISPreview {

inline constexpr const wchar_t* kFieldPreviewID = L"ID_ISPREVIEW";
inline constexpr const wchar_t* kFieldPreviewBody = L"IS_PREVIEW_BODY";

class CDocReaderISPreviewPlainTextImpl : public RKIdx::CDocReaderI {
public:
    explicit CDocReaderISPreviewPlainTextImpl(CISPreviewDataPtr preview);

    std::size_t GetFieldCount() override { return m_fields.size(); }
    const RKIdx::SDocFieldInfo* GetFieldInfo(std::size_t index) override;
    HRESULT GetFieldValue(std::size_t index, VARIANT& value) override;

private:
    CISPreviewDataPtr m_preview;
    std::array<RKIdx::SDocFieldInfo, 3> m_fields;
};

} // namespace VQISPreview
