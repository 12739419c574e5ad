#pragma once
// A constant-score query over a filter (prefixes, wildcards, ranges): every match scores
// the same and no term expansion meets the clause limit. Its text form is our own (the
// library's frees the filter's text with the wrong deallocator and leaves out the prefix):
// the description given by the builder, such as "SDAAls:hol*".

#include <CLucene.h>
#include <CLucene/search/ConstantScoreQuery.h>

#include <string>

namespace RKIdx {

class CCLConstantScoreQueryImpl : public lucene::search::ConstantScoreQuery {
public:
    // Takes the filter.
    CCLConstantScoreQueryImpl(lucene::search::Filter* filter, std::wstring description)
        : ConstantScoreQuery(filter), m_description(std::move(description))
    {
    }

    // "ConstantScore(<description>)", with "^<boost>" when boosted; allocated as the library's texts.
    TCHAR* toString(const TCHAR* field) const override;
    lucene::search::Query* clone() const override;

private:
    CCLConstantScoreQueryImpl(const CCLConstantScoreQueryImpl& other)
        : ConstantScoreQuery(other), m_description(other.m_description)
    {
    }

    std::wstring m_description;
};

} // namespace RKIdx
