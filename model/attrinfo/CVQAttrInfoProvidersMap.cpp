#include "model/attrinfo/CVQAttrInfoProvidersMap.h"

#include "core/errors/VQSingleton.h"

CVQAttrInfoProvidersMap::~CVQAttrInfoProvidersMap()
{
    // Off both lists before the map goes, so no provider event reaches a half-destroyed map.
    CVQEvent<CAttrInfoProviderCreatedEvt>::CVQEvtHandler::LeaveEvent();
    CVQEvent<CAttrInfoProviderDestroyedEvt>::CVQEvtHandler::LeaveEvent();
}

bool CVQAttrInfoProvidersMap::OnEvent(const CAttrInfoProviderCreatedEvt& event, CVQCmdCallbackI*)
{
    Enter(event.provider);
    return true;
}

bool CVQAttrInfoProvidersMap::OnEvent(const CAttrInfoProviderDestroyedEvt& event, CVQCmdCallbackI*)
{
    Leave(event.provider);
    return true;
}

std::uint32_t CVQAttrInfoProvidersMap::KeyOf(const CVQAttrInfoProviderI& provider)
{
    std::uint32_t code = kNoCode;
    provider.GetCode(&code);
    return code;
}

CVQAttrInfoProviderI* CVQAttrInfoProvidersMap::FindByCode(std::uint32_t code) const
{
    auto it = m_providers.find(code);
    return it == m_providers.end() ? nullptr : it->second;
}

CVQAttrInfoProviderI* CVQAttrInfoProvidersMap::FindByName(const std::wstring& name) const
{
    for (const auto& [code, provider] : m_providers) {
        const wchar_t* own = provider->GetName();
        if (own && name == own)
            return provider;
    }
    return nullptr;
}

void CVQAttrInfoProvidersMap::Enter(CVQAttrInfoProviderI* provider)
{
    if (provider)
        m_providers[KeyOf(*provider)] = provider;
}

void CVQAttrInfoProvidersMap::Leave(CVQAttrInfoProviderI* provider)
{
    // Only the provider's own entry goes: a provider without a code that was replaced by
    // a later one must not take its successor out of the map.
    if (!provider)
        return;
    auto it = m_providers.find(KeyOf(*provider));
    if (it != m_providers.end() && it->second == provider)
        m_providers.erase(it);
}

CVQAttrInfoProvidersMap& GetAttrInfoProvidersMap()
{
    return CVQSingletonHolder<CVQAttrInfoProvidersMap>::Instance();
}
