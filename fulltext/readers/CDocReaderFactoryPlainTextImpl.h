#pragma once
// "FTDocRdrFactPT": reads a file as plain text (by its byte-order mark, else UTF-8 or ANSI).
// Options: 1 file masks ("*.txt, *.doc"), 2 an integer kept for the profile editor (0), which
// no reading consults.

#include "fulltext/readers/CDocReaderFactoryBaseImpl.h"

namespace VQISFTIndex {

class CDocReaderFactoryPlainTextImpl : public CDocReaderFactoryBaseImpl {
public:
    static constexpr const wchar_t* kName = L"FTDocRdrFactPT";
    CDocReaderFactoryPlainTextImpl() : CDocReaderFactoryBaseImpl(kName, 0x0100) {}

    HRESULT CreateReader(const CScanItemSourceI& source, std::shared_ptr<RKIdx::CDocReaderI>& reader) override;

protected:
    bool GetOptionIDs(const PropID*& ids, std::size_t& count) override;
    void FillDefaultOptions(CVQPropSetI& props) override;
};

} // namespace VQISFTIndex
