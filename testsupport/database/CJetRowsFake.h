#pragma once
// A Jet table reader for tests: the rows of a settings table as a Jet database would give
// them, and the Jet form of a value.

#include "database/jet/CJetTableReaderI.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Rows as a Jet settings table would give them. Each value is handed out in a heap block
// of exactly its size, so that a read past its end is caught by the address sanitizer.
class CJetRowsFake : public RKDB::CJetTableReaderI {
public:
    struct SRow {
        std::wstring name;
        std::vector<BYTE> value;
    };
    std::vector<SRow> rows;
    HRESULT failWith = S_OK;
    int scans = 0;

    HRESULT ScanRows(const RowVisitor& visit) override
    {
        ++scans;
        if (FAILED(failWith))
            return failWith;
        for (const SRow& r : rows) {
            std::unique_ptr<BYTE[]> exact(new BYTE[r.value.size()]);
            std::copy(r.value.begin(), r.value.end(), exact.get());
            if (!visit(r.name, exact.get(), r.value.size()))
                break;
        }
        return S_OK;
    }
};

inline std::vector<BYTE> JetValue(WORD code, const std::u16string& text, int trailingUnits = 2)
{
    std::vector<BYTE> v{static_cast<BYTE>(code), static_cast<BYTE>(code >> 8)};
    for (char16_t c : text) {
        v.push_back(static_cast<BYTE>(c));
        v.push_back(static_cast<BYTE>(c >> 8));
    }
    for (int i = 0; i < trailingUnits; ++i) {
        v.push_back(0xCD); // whatever Jet keeps there is never text
        v.push_back(0xAB);
    }
    return v;
}
