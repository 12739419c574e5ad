#pragma once
// The standard analyzer, with the reusable stream owned here. The library's own reusable
// stream of this analyzer is never freed (it leaks one token-stream chain per analyzer and
// field inversion); this one keeps the last stream it handed out to each thread and frees it
// on the thread's next request or with the analyzer. Several threads may use an analyzer at
// once (the index's writer inverts documents on several); each uses its own stream.
//
// The chain is the library's (tokenizer, standard filter, lower-case filter, stop filter)
// but for the stop filter, which drops the same words and gives the same positions as the
// library's without its ordered set: a term is first measured against the longest stop word
// and then compared only with the stop words of its length.

#include <CLucene.h>
#include <CLucene/analysis/standard/StandardAnalyzer.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace RKIdx {

class CCLAnalyzerImpl : public lucene::analysis::standard::StandardAnalyzer {
public:
    CCLAnalyzerImpl();
    ~CCLAnalyzerImpl() override;

    lucene::analysis::TokenStream* tokenStream(const TCHAR* fieldName, lucene::util::Reader* reader) override;
    lucene::analysis::TokenStream* reusableTokenStream(const TCHAR* fieldName, lucene::util::Reader* reader) override;

    // The stop words by length (index 0 unused), and the longest one's length.
    struct SStopWords {
        std::array<std::vector<std::wstring>, 8> byLength;
        std::size_t longest = 0;
        bool IsStopWord(const TCHAR* term) const;
    };

private:
    SStopWords m_stopWords;
    // The last stream handed out to each thread that asked (a few: the index's workers).
    std::mutex m_lastLock;
    std::vector<std::pair<std::thread::id, std::unique_ptr<lucene::analysis::TokenStream>>> m_last;
};

} // namespace RKIdx
