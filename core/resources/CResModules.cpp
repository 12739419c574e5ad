#include "core/resources/CResModules.h"

#include "core/errors/VQSingleton.h"

bool CResModules::Load(const std::wstring& commonPath, const std::wstring& languagePath,
                       const std::wstring& currentPath)
{
    auto common = std::make_shared<CResModule>();
    auto language = std::make_shared<CResModule>();
    if (!common->Load(commonPath) || !language->Load(languagePath))
        return false;
    std::shared_ptr<CResModule> current = language;
    if (!currentPath.empty() && currentPath != languagePath) {
        current = std::make_shared<CResModule>();
        if (!current->Load(currentPath))
            return false;
    }
    std::lock_guard lock(m_mutex);
    m_slots = {current, language, common};
    return true;
}

std::shared_ptr<const CResModule> CResModules::GetModule(int slot) const
{
    if (slot < 0 || slot > 2)
        return nullptr;
    std::lock_guard lock(m_mutex);
    return m_slots[static_cast<std::size_t>(slot)];
}

bool CResModules::IsLoaded() const
{
    std::lock_guard lock(m_mutex);
    return m_slots[0] != nullptr;
}

void CResModules::SetCurrentStrings(std::shared_ptr<const CResStringTable> table)
{
    std::lock_guard lock(m_mutex);
    m_current = std::move(table);
}

bool CResModules::UsesModuleStrings() const
{
    std::lock_guard lock(m_mutex);
    return m_current == nullptr;
}

std::shared_ptr<const CResStringTable> CResModules::GetCurrentStrings() const
{
    std::lock_guard lock(m_mutex);
    return m_current;
}

bool CResModules::FindCurrentString(UINT id, std::wstring& text) const
{
    std::shared_ptr<const CResStringTable> table;
    std::shared_ptr<const CResModule> module;
    {
        std::lock_guard lock(m_mutex);
        table = m_current;
        module = m_slots[0];
    }
    if (table)
        return table->Find(id, text);
    return module && module->LoadString(id, text);
}

CResModules& CreateResModules()
{
    return CVQSingletonHolder<CResModules>::Instance();
}

CResModules& GetResModules()
{
    return CVQSingletonHolder<CResModules>::Instance();
}
