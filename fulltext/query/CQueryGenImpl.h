#pragma once
// The query object of the search commands: conditions in insertion order, parameters by id.

#include "fulltext/query/CQueryI.h"

#include <unordered_map>
#include <vector>

namespace RKGenSearch {

class CQueryGenImpl : public CQueryI {
public:
    std::size_t AddTerm(const STermCondition& term) override;
    std::size_t GetTermCount() const override { return m_terms.size(); }
    void GetTerm(std::size_t index, STermCondition& term) const override;
    bool GetParam(std::int32_t id, CTaggedValue& value) const override;
    void SetParam(std::int32_t id, const CTaggedValue& value) override;
    std::size_t GetParamCount() const override { return m_params.size(); }

private:
    std::unordered_map<std::int32_t, CTaggedValue> m_params;
    std::vector<STermCondition> m_terms;
};

// One entry of a name table; the table ends with an entry whose name is null.
struct SCodeName {
    std::int32_t code;
    const wchar_t* name;
};

// The code of the first entry whose name equals name exactly (case-sensitive).
bool LookupCodeByName(const std::wstring& name, const SCodeName* table, std::int32_t& code);

} // namespace RKGenSearch
