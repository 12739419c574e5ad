/*
 * Runs term selections (prefix, wildcard, name end, range) as one query that gives every matching
 * document the same score. _createWeight makes a CConstantWeight, whose scorer calls
 * CollectSelectedDocs to walk the index's sorted terms and set one bit per matching document;
 * CConstantScorer then walks those bits. Because the documents are gathered before scoring begins,
 * the number of matching terms does not affect the score. The weight must go through
 * sumOfSquaredWeights and then normalize before a scorer is made, since the scorer copies the
 * value they leave.
 */
#include "fulltext/parser/internal/CCLConstantScoreQueryImpl.h"

#include "fulltext/analysis/NameFieldText.h"
#include "fulltext/errors/internal/CLuceneCalls.h"

#include <CLucene/search/Explanation.h>
#include <CLucene/search/Scorer.h>

#include <bit>
#include <cstdlib>
#include <cwchar>
#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>
#include <memory>
#include <new>
#include <string>

namespace RKIdx {

namespace {

using lucene::index::IndexReader;
using lucene::index::Term;
using lucene::index::TermDocs;
using lucene::index::TermEnum;

// The library's text allocation (its texts are freed with free()).
TCHAR* LibraryText(const std::wstring& text)
{
    auto* result = static_cast<TCHAR*>(std::malloc((text.size() + 1) * sizeof(TCHAR)));
    if (!result)
        throw std::bad_alloc();
    std::wmemcpy(result, text.c_str(), text.size() + 1);
    return result;
}

// Sets the bits of the documents of the enumeration's current term.
void AddTermDocs(TermDocs& docs, TermEnum& terms, CDocBits& bits)
{
    // Documents are read in blocks to save a library call for each one; a count of zero ends the
    // term.
    constexpr std::int32_t kBatch = 256;
    std::int32_t numbers[kBatch];
    std::int32_t freqs[kBatch];
    const std::int32_t maxDoc = bits.MaxDoc();
    docs.seek(&terms);
    for (std::int32_t count; (count = docs.read(numbers, freqs, kBatch)) > 0;) {
        // Numbers outside the bit set's range are dropped before they reach Set.
        for (std::int32_t i = 0; i < count; ++i)
            if (numbers[i] >= 0 && numbers[i] < maxDoc)
                bits.Set(numbers[i]);
    }
}

// From the enumeration's current term on: the documents of every term that take answers
// true for; stops at the first that stop answers true for.
void CollectTerms(IndexReader& reader, TermEnum& terms, const std::function<bool(const Term&)>& stop,
                  const std::function<bool(const Term&)>& take, CDocBits& bits)
{
    // One TermDocs serves all the terms; AddTermDocs moves it to the next one with seek.
    std::unique_ptr<TermDocs, SCloseAndDelete> docs(reader.termDocs());
    // The enumeration already stands on its first term, so that term is examined before next() is
    // called. term(false) adds no reference, so the pointer is used only until the enumeration
    // moves on. Ending at the first stop is right because terms are sorted by field and then by
    // text, which keeps a selection's candidates together.
    for (const Term* term = terms.term(false); term && !stop(*term); term = terms.next() ? terms.term(false) : nullptr) {
        if (take(*term))
            AddTermDocs(*docs, terms, bits);
    }
}

// Whether the whole text matches the pattern: '*' any run of characters, '?' one.
bool GlobMatches(std::wstring_view pattern, std::wstring_view text)
{
    // On a mismatch it returns to the latest '*' and lets that take one character more; earlier
    // stars need no second try. With "a*bc" against "abxbc", the star first takes nothing, "b"
    // matches and "c" fails on 'x'. The star then grows to "b" and to "bx", after which "bc"
    // matches the rest.
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t star = std::wstring_view::npos;
    std::size_t resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            resume = t;
        } else if (star != std::wstring_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match the empty rest, so "ab*" accepts "ab".
    while (p < pattern.size() && pattern[p] == L'*')
        ++p;
    return p == pattern.size();
}

class CConstantWeight;

// Walks the bits a word at a time.
class CConstantScorer : public lucene::search::Scorer {
public:
    CConstantScorer(lucene::search::Similarity* similarity, CDocBits bits, float_t score)
        : Scorer(similarity), m_bits(std::move(bits)), m_score(score)
    {
    }

    bool next() override
    {
        // m_word holds the bits of the current word not yet given out. At the start it is 0 and
        // m_index is the largest value, so the first increment wraps round to word 0.
        const auto& words = m_bits.Words();
        while (m_word == 0) {
            if (++m_index >= words.size())
                return false;
            m_word = words[m_index];
        }
        // The lowest set bit is the next document: bit 5 of word 1 is 64 + 5 = 69. The next line
        // clears that bit.
        m_doc = static_cast<std::int32_t>((m_index << 6) + static_cast<std::size_t>(std::countr_zero(m_word)));
        m_word &= m_word - 1;
        return true;
    }
    int32_t doc() const override { return m_doc; }
    float_t score() override { return m_score; }
    bool skipTo(int32_t target) override
    {
        // A target at or before the current document still moves on by one, so a call never gives
        // the same document twice.
        if (target <= m_doc)
            return next();
        const std::int32_t found = m_bits.NextSet(target);
        if (found < 0) {
            // Leaves the walk at its end, so that a later next() also answers false.
            m_index = m_bits.Words().size();
            m_word = 0;
            return false;
        }
        // Rebuilds the state that next() would have left. For 69 this is word 1 with bits 0 to 5
        // masked off. Bit 63 is handled apart, because shifting a 64-bit value by 64 is undefined.
        m_doc = found;
        m_index = static_cast<std::size_t>(found) >> 6;
        // The bits above the found one are still to come.
        m_word = (found & 63) == 63 ? 0 : m_bits.Words()[m_index] & (~std::uint64_t{0} << ((found & 63) + 1));
        return true;
    }
    // Every document at once: no virtual call per document between scorer and collector.
    void score(lucene::search::HitCollector* collector) override
    {
        // Reads the bits from the beginning and leaves the position used by next() and skipTo()
        // alone.
        const auto& words = m_bits.Words();
        for (std::size_t index = 0; index < words.size(); ++index) {
            for (std::uint64_t word = words[index]; word; word &= word - 1)
                collector->collect(static_cast<std::int32_t>((index << 6) + std::countr_zero(word)), m_score);
        }
    }
    bool score(lucene::search::HitCollector* collector, const int32_t maxDoc) override
    {
        // The scorer must already stand on a document, as m_doc is -1 before the first next().
        // True means that the current document is at or past maxDoc and has not been collected
        // yet.
        while (m_doc < maxDoc) {
            collector->collect(m_doc, m_score);
            if (!next())
                return false;
        }
        return true;
    }
    lucene::search::Explanation* explain(int32_t doc) override
    {
        return _CLNEW lucene::search::Explanation(m_bits.Get(doc) ? m_score : 0.0f, L"ConstantScore");
    }
    TCHAR* toString() override { return LibraryText(L"ConstantScorer"); }

private:
    CDocBits m_bits;
    float_t m_score;
    // The word being walked (its bits not yet given), its index, and the current document.
    std::size_t m_index = static_cast<std::size_t>(-1);
    std::uint64_t m_word = 0;
    std::int32_t m_doc = -1;
};

// Holds the query by reference, so the query must outlive the weight.
class CConstantWeight : public lucene::search::Weight {
public:
    CConstantWeight(CCLConstantScoreQueryImpl& query, lucene::search::Searcher* searcher)
        : m_query(query), m_similarity(query.getSimilarity(searcher))
    {
    }

    lucene::search::Query* getQuery() override { return &m_query; }
    float_t getValue() override { return m_queryWeight; }
    float_t sumOfSquaredWeights() override
    {
        // Starts again from the boost, which discards any earlier normalization. With boost 2 this
        // returns 4; normalize(0.5) then makes the weight 1, and that is the score of each match.
        m_queryWeight = m_query.getBoost();
        return m_queryWeight * m_queryWeight;
    }
    void normalize(float_t norm) override
    {
        m_queryNorm = norm;
        // Multiplies in place, so a second call without sumOfSquaredWeights in between would apply
        // both factors.
        m_queryWeight *= m_queryNorm;
    }
    lucene::search::Scorer* scorer(IndexReader* reader) override
    {
        // The whole selection is collected here for this reader, and the scorer keeps its own
        // bits.
        return _CLNEW CConstantScorer(m_similarity, CollectSelectedDocs(*reader, m_query.GetSelection()), m_queryWeight);
    }
    lucene::search::Explanation* explain(IndexReader* reader, int32_t doc) override
    {
        // Collects the full selection again to answer for a single document, so it costs as much
        // as making a scorer.
        const bool match = CollectSelectedDocs(*reader, m_query.GetSelection()).Get(doc);
        return _CLNEW lucene::search::Explanation(match ? m_queryWeight : 0.0f, match ? L"ConstantScore" : L"no match");
    }

private:
    CCLConstantScoreQueryImpl& m_query;
    lucene::search::Similarity* m_similarity;
    float_t m_queryWeight = 0.0f;
    float_t m_queryNorm = 0.0f;
};

} // namespace

// Rounds up to whole 64-bit words: 64 documents take one word, 65 take two. A negative count is
// treated as zero.
CDocBits::CDocBits(std::int32_t maxDoc)
    : m_words((static_cast<std::size_t>(maxDoc > 0 ? maxDoc : 0) + 63) >> 6), m_maxDoc(maxDoc > 0 ? maxDoc : 0)
{
}

// Gives the first set bit at or after from, or -1 when there is none.
std::int32_t CDocBits::NextSet(std::int32_t from) const
{
    if (from < 0)
        from = 0;
    // Also covers the empty set, so the word read below exists.
    if (from >= m_maxDoc)
        return -1;
    std::size_t index = static_cast<std::size_t>(from) >> 6;
    // Masks off the bits before from: for 70, the lowest six bits of word 1. The shift is at most
    // 63 and so is defined.
    std::uint64_t word = m_words[index] & (~std::uint64_t{0} << (from & 63));
    while (word == 0) {
        if (++index >= m_words.size())
            return -1;
        word = m_words[index];
    }
    return static_cast<std::int32_t>((index << 6) + static_cast<std::size_t>(std::countr_zero(word)));
}

// Each kind picks a start term and gives CollectTerms a stop test and a take test. The closer the
// start and the stop lie to the matches, the fewer terms are read.
CDocBits CollectSelectedDocs(IndexReader& reader, const STermSelection& selection)
{
    CDocBits bits(reader.maxDoc());
    const std::wstring& field = selection.field;
    // The enumeration runs on into the next field, so each stop test has to check the field as
    // well as the text.
    const auto inField = [&field](const Term& term) { return std::wcscmp(term.field(), field.c_str()) == 0; };
    // Each case has to release this reference: those that start from it do so once the enumeration
    // is open, the others at once.
    Term* first = _CLNEW Term(field.c_str(), selection.text.c_str());
    switch (selection.kind) {
    case STermSelection::PREFIX: {
        std::unique_ptr<TermEnum, SCloseAndDelete> terms(reader.terms(first));
        _CLDECDELETE(first);
        const std::wstring& prefix = selection.text;
        CollectTerms(
            reader, *terms,
            [&](const Term& term) {
                // The length is compared first so that wmemcmp does not read past a shorter term.
                // An empty prefix selects every term of the field.
                return !inField(term) || static_cast<std::size_t>(term.textLength()) < prefix.size() ||
                       std::wmemcmp(term.text(), prefix.c_str(), prefix.size()) != 0;
            },
            [](const Term&) { return true; }, bits);
        break;
    }
    case STermSelection::WILDCARD: {
        // The terms from the pattern's literal start on (the library's own enumeration takes
        // a wrong start for a pattern that begins with '?' and holds a '*').
        _CLDECDELETE(first);
        const std::wstring& pattern = selection.text;
        // "ab?d*" gives the prefix "ab". Without a wildcard the minimum turns npos into the full
        // length, and the whole pattern is the prefix. A leading wildcard gives an empty prefix,
        // so the whole field is read.
        const std::wstring prefix = pattern.substr(0, std::min(pattern.find_first_of(L"*?"), pattern.size()));
        Term* start = _CLNEW Term(field.c_str(), prefix.c_str());
        std::unique_ptr<TermEnum, SCloseAndDelete> terms(reader.terms(start));
        _CLDECDELETE(start);
        const auto text = [](const Term& term) {
            return std::wstring_view(term.text(), static_cast<std::size_t>(term.textLength()));
        };
        // The stop test uses only the literal prefix; the full pattern decides which of the terms
        // in between count.
        CollectTerms(
            reader, *terms,
            [&](const Term& term) { return !inField(term) || text(term).substr(0, prefix.size()) != prefix; },
            [&](const Term& term) { return GlobMatches(pattern, text(term)); }, bits);
        break;
    }
    case STermSelection::NAME_END: {
        _CLDECDELETE(first);
        const std::wstring& pattern = selection.text;
        const std::size_t wildcard = pattern.find_last_of(L"*?");
        // The terms of this field are read as reversed names, so the literal end of a pattern
        // becomes a prefix to seek. "*.txt" starts at "txt.", where "note.txt" is found as
        // "txt.eton". A pattern that ends in a wildcard has no literal end and reads the whole
        // field.
        std::wstring start = wildcard == std::wstring::npos ? pattern : pattern.substr(wildcard + 1);
        std::reverse(start.begin(), start.end());
        Term* from = _CLNEW Term(field.c_str(), start.c_str());
        std::unique_ptr<TermEnum, SCloseAndDelete> terms(reader.terms(from));
        _CLDECDELETE(from);
        // A pattern that begins with '*' matches a tail of a name when it matches the whole
        // name (every tail ends the name); another one is tried on each tail.
        const bool fromAnyStart = !pattern.empty() && pattern.front() == L'*';
        // Kept outside the lambda so that its buffer is reused from term to term.
        std::wstring name;
        CollectTerms(
            reader, *terms,
            [&](const Term& term) {
                return !inField(term) || static_cast<std::size_t>(term.textLength()) < start.size() ||
                       std::wmemcmp(term.text(), start.c_str(), start.size()) != 0;
            },
            [&](const Term& term) {
                // Turned back into reading order, because the pattern is written that way.
                name.assign(term.text(), static_cast<std::size_t>(term.textLength()));
                std::reverse(name.begin(), name.end());
                if (fromAnyStart)
                    return GlobMatches(pattern, name);
                const std::vector<std::wstring> tails = NameTails(name);
                return std::any_of(tails.begin(), tails.end(),
                                   [&](const std::wstring& tail) { return GlobMatches(pattern, tail); });
            },
            bits);
        break;
    }
    case STermSelection::RANGE: {
        std::unique_ptr<TermEnum, SCloseAndDelete> terms(reader.terms(first));
        _CLDECDELETE(first);
        const std::wstring& lower = selection.text;
        const std::wstring& upper = selection.upper;
        const bool inclusive = selection.inclusive;
        CollectTerms(
            reader, *terms,
            [&](const Term& term) {
                if (!inField(term))
                    return true;
                // With terms a, b, c, d and bounds b and d, the inclusive range takes b, c and d.
                // The open one stops at d and, through the take test, leaves out b, which gives
                // only c.
                const int toUpper = std::wcscmp(term.text(), upper.c_str());
                return inclusive ? toUpper > 0 : toUpper >= 0;
            },
            // An open range leaves out its lower bound, where the enumeration starts.
            [&](const Term& term) { return inclusive || std::wcscmp(term.text(), lower.c_str()) != 0; }, bits);
        break;
    }
    }
    return bits;
}

TCHAR* CCLConstantScoreQueryImpl::toString(const TCHAR*) const
{
    std::wstring text = L"ConstantScore(" + m_description + L")";
    // The boost is shown only when it differs from 1, with one decimal, as in "^2.0".
    if (getBoost() != 1.0f) {
        wchar_t boost[32];
        std::swprintf(boost, sizeof boost / sizeof boost[0], L"^%.1f", static_cast<double>(getBoost()));
        text += boost;
    }
    return LibraryText(text);
}

lucene::search::Query* CCLConstantScoreQueryImpl::clone() const
{
    return _CLNEW CCLConstantScoreQueryImpl(*this);
}

bool CCLConstantScoreQueryImpl::equals(lucene::search::Query* other) const
{
    // A null pointer or a query of another class makes the cast null, and the answer is false.
    const auto* same = dynamic_cast<const CCLConstantScoreQueryImpl*>(other);
    return same && same->getBoost() == getBoost() && same->m_description == m_description &&
           same->m_selection.kind == m_selection.kind && same->m_selection.field == m_selection.field &&
           same->m_selection.text == m_selection.text && same->m_selection.upper == m_selection.upper &&
           same->m_selection.inclusive == m_selection.inclusive;
}

size_t CCLConstantScoreQueryImpl::hashCode() const
{
    // Uses only values that equals compares, so equal queries hash alike. Queries that differ only
    // in their selection share a hash and are told apart by equals.
    return std::hash<std::wstring>{}(m_description) ^ std::hash<float>{}(getBoost());
}

lucene::search::Weight* CCLConstantScoreQueryImpl::_createWeight(lucene::search::Searcher* searcher)
{
    return _CLNEW CConstantWeight(*this, searcher);
}

} // namespace RKIdx
