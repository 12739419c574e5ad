#pragma once
// "FTDocRdrFactIFlt": reads a document through the document filter registered for its type
// (the extractor registry). Option 1: file masks. The defaults are the types the program
// always offered, with PDF added now that a PDF filter comes with the program.

#include "fulltext/extract/CDocTextExtractorRegistry.h"
#include "fulltext/readers/CDocReaderFactoryBaseImpl.h"

namespace VQISFTIndex {

inline constexpr const wchar_t* kDefaultIFilterMasks =
    L"*.bat, *.cmd, *.css, *.csv, *.doc, *.dot, *.htm, *.html, *.inf, *.ini, *.pdf, *.ppa, *.pps, *.ppt, *.rtf, "
    L"*.wri, *.xls, *.xlt";

class CDocReaderFactoryIFilterImpl : public CDocReaderFactoryBaseImpl {
public:
    static constexpr const wchar_t* kName = L"FTDocRdrFactIFlt";
    explicit CDocReaderFactoryIFilterImpl(const CDocTextExtractorRegistry& registry = CDocTextExtractorRegistry::Instance())
        : CDocReaderFactoryBaseImpl(kName, 0x0100), m_registry(registry)
    {
    }

    // The element's disk path goes to the filter of its type. No filter for the type, or a
    // filter that finds a file of another format, answers VQ_E_DOC_NOT_TAKEN; a filter that
    // cannot read the document leaves string 7136 as the last error and answers a failure.
    HRESULT CreateReader(const CScanItemSourceI& source, std::shared_ptr<RKIdx::CDocReaderI>& reader) override;

protected:
    bool GetOptionIDs(const PropID*& ids, std::size_t& count) override;
    void FillDefaultOptions(CVQPropSetI& props) override;

private:
    const CDocTextExtractorRegistry& m_registry;
};

} // namespace VQISFTIndex
