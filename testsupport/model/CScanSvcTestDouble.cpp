#include "testsupport/model/CScanSvcTestDouble.h"

CScanSvcTestDouble::CScanSvcTestDouble(std::wstring name, bool configurable, bool switchable, bool texts, WORD version)
    : CPlainScanSvcTestDouble(std::move(name), version), m_configurable(configurable),
      m_switchable(switchable), m_texts(texts)
{
}

bool CScanSvcTestDouble::GetOptionIDs(const PropID*& ids, std::size_t& count)
{
    static const PropID kIds[] = {1, 2};
    ids = kIds;
    count = 2;
    return true;
}

void CScanSvcTestDouble::FillDefaultOptions(CVQPropSetI& props)
{
    props.SetValue(1, PropValue(LONG{10}));
    props.SetValue(2, PropValue(LONG{20}));
}

void CScanSvcTestDouble::GetObjectFlags(bool& configurable, bool& switchable)
{
    configurable = m_configurable;
    switchable = m_switchable;
}

bool CScanSvcTestDouble::GetObjectTexts(std::wstring& name, std::wstring& description)
{
    name = L"Name of " + std::wstring(GetName());
    description = L"About it";
    return m_texts;
}
