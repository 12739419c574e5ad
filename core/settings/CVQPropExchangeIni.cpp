#include "core/settings/CVQPropExchangeIni.h"

#include <utility>

CVQPropExchangeIni::CVQPropExchangeIni(CVQIniFile& ini, std::wstring section, bool loading)
    : m_ini(&ini), m_section(std::move(section)), m_loading(loading)
{
}

CVQPropExchangeIni CVQPropExchangeIni::GetSection(std::wstring_view name) const
{
    std::wstring section = m_section;
    if (!section.empty())
        section += L'\\';
    section += name;
    return CVQPropExchangeIni(*m_ini, std::move(section), m_loading);
}

bool CVQPropExchangeIni::ReadText(std::wstring_view name, std::wstring& text) const
{
    return m_ini->GetValue(m_section, name, text);
}

void CVQPropExchangeIni::WriteText(std::wstring_view name, std::wstring text)
{
    m_ini->SetValue(m_section, name, std::move(text));
}
