#pragma once
// The document filters of the program: which extractor reads the text of which file type.
// The process-wide registry holds the built-in extractors (plain text, HTML, RTF, PDF and
// catdoc's three programs) in a fixed order; it is built once and only read afterwards, so
// every thread may use it.

#include "fulltext/extract/CDocTextExtractorI.h"

#include <memory>
#include <string>
#include <vector>

class CDocTextExtractorRegistry {
public:
    CDocTextExtractorRegistry() = default;
    // The built-in extractors, made on first use.
    static const CDocTextExtractorRegistry& Instance();

    void Register(std::shared_ptr<CDocTextExtractorI> extractor);
    // The extractor registered for the file name's extension (case ignored); empty when none.
    std::shared_ptr<CDocTextExtractorI> FindForFile(const std::wstring& fileName) const;
    const std::vector<std::shared_ptr<CDocTextExtractorI>>& GetExtractors() const { return m_extractors; }

private:
    std::vector<std::shared_ptr<CDocTextExtractorI>> m_extractors;
};
