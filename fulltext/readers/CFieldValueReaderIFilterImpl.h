#pragma once
// The body of a document read through a document filter (a text extractor): its text pieces
// delivered in requests of any size, a blank put between two pieces.

#include "core/errors/VQError.h"
#include "fulltext/engine/IFieldValueReader.h"
#include "fulltext/extract/CTextChunkSourceI.h"

#include <memory>
#include <string>

namespace VQISFTIndex {

class CFieldValueReaderIFilterImpl : public CVQQIntI,
                                     public RKIdx::IFieldValueReader,
                                     public std::enable_shared_from_this<CFieldValueReaderIFilterImpl> {
public:
    explicit CFieldValueReaderIFilterImpl(std::shared_ptr<CTextChunkSourceI> source);

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    // STRSAFE_E_END_OF_FILE with 0 characters once everything was delivered.
    HRESULT Read(wchar_t* buffer, std::uint64_t maxCount, std::uint64_t& countRead) override;

private:
    HRESULT FetchChunk();

    std::shared_ptr<CTextChunkSourceI> m_source;
    std::wstring m_chunk;
    std::size_t m_position = 0;
    bool m_first = true;
};

} // namespace VQISFTIndex
