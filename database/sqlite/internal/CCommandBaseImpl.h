#pragma once

#include "database/interfaces/CCommandI.h"

namespace RKDB {

// Keeps the statement text for every command kind.
class CCommandBaseImpl : public CCommandI {
public:
    void SetText(const std::wstring& text) override { m_text = text; }
    std::wstring GetText() const override { return m_text; }
    HRESULT SetNamedParam(const std::wstring&, const VARIANT&) override { return E_FAIL; }

protected:
    std::wstring m_text;
};

} // namespace RKDB
