#pragma once
// A constant-score query over the terms of one field that a prefix, a wildcard pattern or a
// range selects: every match scores the same and no term expansion meets the clause limit.
// The documents of the selected terms are gathered into a bit vector of 64-bit words once
// per reader and walked a word at a time (the library's bit set tests one bit at a time,
// which over ten million documents costs more than the rest of the query). Its text form is
// the description given by the builder, such as "SDAAls:hol*".

#include <CLucene.h>

#include <cstdint>
#include <string>
#include <vector>

namespace RKIdx {

// Which terms of a field the query takes.
struct STermSelection {
    // NAME_END: the documents of the reversed names (NameFieldText.h) one of whose tails the
    // pattern matches, walked from the pattern's literal end written backwards; for a pattern
    // that ends in a literal text, where the literal start of a WILDCARD is empty.
    enum EKind { PREFIX, WILDCARD, RANGE, NAME_END };
    EKind kind = PREFIX;
    std::wstring field;
    // The prefix, the pattern ('*' any run, '?' one character) or the lower bound.
    std::wstring text;
    // RANGE only: the upper bound; both bounds inclusive or both exclusive.
    std::wstring upper;
    bool inclusive = true;
};

// The documents of a reader as bits, 64 to a word; document n is bit n % 64 of word n / 64.
class CDocBits {
public:
    explicit CDocBits(std::int32_t maxDoc = 0);
    void Set(std::int32_t doc) { m_words[static_cast<std::size_t>(doc) >> 6] |= std::uint64_t{1} << (doc & 63); }
    bool Get(std::int32_t doc) const
    {
        return doc >= 0 && doc < m_maxDoc && (m_words[static_cast<std::size_t>(doc) >> 6] >> (doc & 63)) & 1;
    }
    // The first document at or after from that is set; -1 when none is.
    std::int32_t NextSet(std::int32_t from) const;
    std::int32_t MaxDoc() const { return m_maxDoc; }
    const std::vector<std::uint64_t>& Words() const { return m_words; }

private:
    std::vector<std::uint64_t> m_words;
    std::int32_t m_maxDoc = 0;
};

// Every live document that carries a selected term (the library's errors are thrown).
CDocBits CollectSelectedDocs(lucene::index::IndexReader& reader, const STermSelection& selection);

class CCLConstantScoreQueryImpl : public lucene::search::Query {
public:
    CCLConstantScoreQueryImpl(STermSelection selection, std::wstring description)
        : m_selection(std::move(selection)), m_description(std::move(description))
    {
    }

    const STermSelection& GetSelection() const { return m_selection; }

    // "ConstantScore(<description>)", with "^<boost>" when boosted; allocated as the library's texts.
    TCHAR* toString(const TCHAR* field) const override;
    lucene::search::Query* clone() const override;
    bool equals(lucene::search::Query* other) const override;
    size_t hashCode() const override;
    const char* getObjectName() const override { return getClassName(); }
    static const char* getClassName() { return "RKConstantScoreQuery"; }

protected:
    lucene::search::Weight* _createWeight(lucene::search::Searcher* searcher) override;

private:
    CCLConstantScoreQueryImpl(const CCLConstantScoreQueryImpl& other)
        : lucene::search::Query(other), m_selection(other.m_selection), m_description(other.m_description)
    {
    }

    STermSelection m_selection;
    std::wstring m_description;
};

} // namespace RKIdx
