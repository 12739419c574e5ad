#pragma once
// The standard analyzer, with the reusable stream owned here. The library's own reusable
// stream of this analyzer is never freed (it leaks one token-stream chain per analyzer and
// field inversion); this one keeps the last stream it handed out and frees it on the next
// request or with the analyzer. One thread uses an analyzer at a time, as the index does.

#include <CLucene.h>
#include <CLucene/analysis/standard/StandardAnalyzer.h>

#include <memory>

namespace RKIdx {

class CCLAnalyzerImpl : public lucene::analysis::standard::StandardAnalyzer {
public:
    CCLAnalyzerImpl() = default;
    ~CCLAnalyzerImpl() override;

    lucene::analysis::TokenStream* reusableTokenStream(const TCHAR* fieldName, lucene::util::Reader* reader) override;

private:
    std::unique_ptr<lucene::analysis::TokenStream> m_last;
};

} // namespace RKIdx
