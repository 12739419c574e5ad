#pragma once
// A plain-text file as a document: the body read from the item's opened file. The holder
// keeps alive what the file was opened through (an archive, a container storage).

#include "core/files/CVQFileI.h"
#include "fulltext/readers/CDocReaderBaseImpl.h"

namespace VQISFTIndex {

class CDocReaderPlainTextImpl : public CDocReaderBaseImpl {
public:
    CDocReaderPlainTextImpl(CVQISPtr item, std::shared_ptr<void> holder, CVQFilePtr file);

protected:
    HRESULT CreateFieldValueReader(std::shared_ptr<CVQQIntI>& reader) override;

private:
    std::shared_ptr<void> m_holder;
    CVQFilePtr m_file;
};

} // namespace VQISFTIndex
