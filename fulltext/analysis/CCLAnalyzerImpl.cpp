#include "fulltext/analysis/internal/CCLAnalyzerImpl.h"

namespace RKIdx {

CCLAnalyzerImpl::~CCLAnalyzerImpl() = default;

lucene::analysis::TokenStream* CCLAnalyzerImpl::reusableTokenStream(const TCHAR* fieldName, lucene::util::Reader* reader)
{
    m_last.reset(tokenStream(fieldName, reader));
    return m_last.get();
}

} // namespace RKIdx
