#pragma once
// A parser over a list of fields: a query part without a field is searched in every
// listed field (one optional clause per field).

#include "fulltext/parser/internal/CCLQueryParserEx.h"

namespace RKIdx {

class CCLMultiFieldQueryParserEx : public CCLQueryParserEx {
public:
    CCLMultiFieldQueryParserEx(std::vector<std::wstring> fields, lucene::analysis::Analyzer* analyzer,
                               CSearchFieldInfoI* fieldInfo, CQueryTermModifierPtr modifier);

protected:
    CLQueryPtr GetFieldQuery(const Field& field, const std::wstring& text, int slop, bool modifierAsked) override;
    CLQueryPtr GetPrefixQuery(const Field& field, const std::wstring& text) override;
    CLQueryPtr GetWildcardQuery(const Field& field, const std::wstring& text) override;
    CLQueryPtr GetFuzzyQuery(const Field& field, const std::wstring& text) override;
    CLQueryPtr GetRangeQuery(const Field& field, const std::wstring& text, bool inclusive) override;

private:
    template <typename Make>
    CLQueryPtr OverFields(const Field& field, Make&& make);

    std::vector<std::wstring> m_fields;
};

} // namespace RKIdx
