#pragma once
// A property exchange over an INI text: one function per record moves every value either from
// the record into the text (storing) or from the text into the record (loading), so that
// the two directions cannot drift apart. An exchange addresses one section; the exchange of a
// sub-section is named "<section>\<name>". The typed exchange operations are in
// VQPropExchange.h.

#include "core/settings/CVQIniFile.h"

#include <string>
#include <string_view>

class CVQPropExchangeIni {
public:
    // The exchange keeps a reference to the text: it must outlive the exchange.
    CVQPropExchangeIni(CVQIniFile& ini, std::wstring section, bool loading);

    bool IsLoading() const { return m_loading; }
    const std::wstring& GetSectionName() const { return m_section; }

    // The exchange of the sub-section of that name, in the same direction.
    CVQPropExchangeIni GetSection(std::wstring_view name) const;

    // The text of a key of this section; false when the key is missing.
    bool ReadText(std::wstring_view name, std::wstring& text) const;
    // Creates or replaces the key.
    void WriteText(std::wstring_view name, std::wstring text);

private:
    CVQIniFile* m_ini;
    std::wstring m_section;
    bool m_loading;
};
