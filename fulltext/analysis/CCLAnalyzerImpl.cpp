/*
 * Splits text into lower-case words without the English stop words. Each stream is a chain in
 * which every filter owns the one before it, and the last filter reads the analyzer's own word
 * table, so the analyzer must outlive its streams.
 */
#include "fulltext/analysis/internal/CCLAnalyzerImpl.h"

#include <CLucene/analysis/Analyzers.h>
#include <CLucene/analysis/standard/StandardFilter.h>
#include <CLucene/analysis/standard/StandardTokenizer.h>

#include <algorithm>
#include <cwchar>

namespace RKIdx {

namespace {

using lucene::analysis::Token;
using lucene::analysis::TokenStream;

// The library's stop filter with the word test of SStopWords.
class CStopFilter : public lucene::analysis::TokenFilter {
public:
    CStopFilter(TokenStream* in, const CCLAnalyzerImpl::SStopWords& words)
        : TokenFilter(in, true), m_words(words),
          m_positionIncrements(lucene::analysis::StopFilter::getEnablePositionIncrementsDefault())
    {
    }

    // Gaps are passed on to the next word kept: in the red car, the is dropped with its step of 1,
    // so red gets 1 + 1 = 2. Stop words at the end leave no trace.
    Token* next(Token* token) override
    {
        int32_t skipped = 0;
        while (input->next(token)) {
            if (!m_words.IsStopWord(token->termBuffer())) {
                if (m_positionIncrements)
                    token->setPositionIncrement(token->getPositionIncrement() + skipped);
                return token;
            }
            skipped += token->getPositionIncrement();
        }
        return nullptr;
    }

private:
    const CCLAnalyzerImpl::SStopWords& m_words;
    const bool m_positionIncrements;
};

} // namespace

bool CCLAnalyzerImpl::SStopWords::IsStopWord(const TCHAR* term) const
{
    // Looks at no more than longest + 1 characters: with a longest word of 5, a term of 40
    // measures 6 and is refused, which also keeps the index below within the table.
    const std::size_t length = wcsnlen(term, longest + 1);
    if (length == 0 || length > longest)
        return false;
    for (const std::wstring& word : byLength[length]) {
        if (std::wmemcmp(word.data(), term, length) == 0)
            return true;
    }
    return false;
}

CCLAnalyzerImpl::CCLAnalyzerImpl()
{
    // The words the library's analyzer stops by default.
    for (const TCHAR* const* word = lucene::analysis::StopAnalyzer::ENGLISH_STOP_WORDS; *word; ++word) {
        const std::size_t length = std::wcslen(*word);
        if (length == 0 || length >= m_stopWords.byLength.size())
            continue; // none are
        m_stopWords.byLength[length].emplace_back(*word);
        m_stopWords.longest = std::max(m_stopWords.longest, length);
    }
}

CCLAnalyzerImpl::~CCLAnalyzerImpl() = default;

lucene::analysis::TokenStream* CCLAnalyzerImpl::tokenStream(const TCHAR* /*fieldName*/, lucene::util::Reader* reader)
{
    using namespace lucene::analysis;
    TokenStream* stream = nullptr;
    // A wrapper made here belongs to the tokenizer, while the caller's reader is not owned in
    // either case.
    if (lucene::util::BufferedReader* buffered = reader->__asBufferedReader())
        stream = _CLNEW standard::StandardTokenizer(buffered);
    else
        stream = _CLNEW standard::StandardTokenizer(_CLNEW lucene::util::FilteredBufferedReader(reader, false), true);
    stream = _CLNEW standard::StandardFilter(stream, true);
    // Must come before the stop filter, which compares exactly: The is found only as the.
    stream = _CLNEW LowerCaseFilter(stream, true);
    return _CLNEW CStopFilter(stream, m_stopWords);
}

// Builds a new stream on every call. The pointer handed out is owned by m_last and holds until the
// same thread calls again.
lucene::analysis::TokenStream* CCLAnalyzerImpl::reusableTokenStream(const TCHAR* fieldName, lucene::util::Reader* reader)
{
    std::unique_ptr<lucene::analysis::TokenStream> stream(tokenStream(fieldName, reader));
    lucene::analysis::TokenStream* const handed = stream.get();
    const std::thread::id self = std::this_thread::get_id();
    {
        const std::lock_guard guard(m_lastLock);
        auto last = std::find_if(m_last.begin(), m_last.end(), [&](const auto& entry) { return entry.first == self; });
        if (last == m_last.end())
            m_last.emplace_back(self, std::move(stream));
        else
            last->second.swap(stream);
    }
    // stream now holds this thread's previous one, freed outside the lock.
    return handed;
}

} // namespace RKIdx
