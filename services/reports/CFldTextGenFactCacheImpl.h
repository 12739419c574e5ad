#pragma once
// Makes the generator of a report field on first use and keeps it for the run. The field
// names (compared exactly, letter case included) are item attributes, whose value is the
// attribute's, and nine computed fields ("SDACtg" and the "RptFldCust..." names).

#include "services/reports/CFldTextGenFactCacheI.h"

#include <unordered_map>

namespace ISReport {

class CFldTextGenFactCacheImpl : public CFldTextGenFactCacheI {
public:
    bool GetGenerator(const std::wstring& fieldName, CVQISFieldTextGenPtr& generator) override;

    // A new generator for the field; empty for a name that is no report field.
    static CVQISFieldTextGenPtr CreateGenerator(const std::wstring& fieldName);

private:
    std::unordered_map<std::wstring, CVQISFieldTextGenPtr> m_generators;
};

} // namespace ISReport
