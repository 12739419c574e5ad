#pragma once
// The position of a parser error, copied out of libxml2's error record.

#include "core/xml/CSAXLocatorI.h"

namespace DORAVOD {

class CSAXLocator3Impl : public CSAXLocatorI {
public:
    // line and column: 0 when unknown (libxml2's convention) becomes -1.
    void Set(int line, int column, std::wstring systemId)
    {
        m_line = line > 0 ? line : -1;
        m_column = column > 0 ? column : -1;
        m_systemId = std::move(systemId);
    }
    int GetColumnNumber() override { return m_column; }
    int GetLineNumber() override { return m_line; }
    std::wstring GetPublicId() override { return std::wstring(); }
    std::wstring GetSystemId() override { return m_systemId; }

private:
    int m_line = -1;
    int m_column = -1;
    std::wstring m_systemId;
};

} // namespace DORAVOD
