#pragma once
// A scanned file as a document of the file-content index: the item id ("IS_ID") and the
// body ("IS_DOCUMENT_BODY"), which the index pulls through a field-value reader made afresh
// on each request.

#include "fulltext/engine/CDocReaderI.h"
#include "model/item/CVQISI.h"

#include <array>

namespace VQISFTIndex {

inline constexpr const wchar_t* kFieldDocumentBody = L"IS_DOCUMENT_BODY";

class CDocReaderBaseImpl : public RKIdx::CDocReaderI {
public:
    explicit CDocReaderBaseImpl(CVQISPtr item);

    std::size_t GetFieldCount() override { return m_fields.size(); }
    // Index 0 the item id's descriptor, any other the body's.
    const RKIdx::SDocFieldInfo* GetFieldInfo(std::size_t index) override;
    HRESULT GetFieldValue(std::size_t index, VARIANT& value) override;

protected:
    virtual HRESULT CreateFieldValueReader(std::shared_ptr<CVQQIntI>& reader) = 0;

private:
    CVQISPtr m_item;
    std::array<RKIdx::SDocFieldInfo, 2> m_fields;
};

} // namespace VQISFTIndex
