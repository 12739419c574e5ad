/*
 * Keeps formatters by attribute key; RegisterAttrFormatters fills the table and FormatISAttr
 * searches it by attribute name.
 */
#include "model/formatters/CVQAttrFormatterRegistry.h"

#include "core/errors/VQSingleton.h"

bool CVQAttrFormatterRegistry::Register(const std::wstring& key, std::shared_ptr<CVQISAttrFormatterI> formatter)
{
    // try_emplace leaves an existing entry as it is, and second tells whether the key was new.
    return m_formatters.try_emplace(key, std::move(formatter)).second;
}

bool CVQAttrFormatterRegistry::Find(const std::wstring& key, std::shared_ptr<CVQISAttrFormatterI>& out) const
{
    auto it = m_formatters.find(key);
    // A key stored with a null formatter counts as not found, so a true answer comes with a usable
    // pointer.
    if (it == m_formatters.end() || !it->second)
        return false;
    out = it->second;
    return true;
}

CVQAttrFormatterRegistry& GetAttrFormatterRegistry()
{
    return CVQSingletonHolder<CVQAttrFormatterRegistry>::Instance();
}
