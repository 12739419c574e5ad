/*
 * Asks the provider for a password through CryptoGetTextPassword and caches the first answer that
 * is no failure; GetPasswordIfAny reads that cache without asking.
 */
#include "database/archives/C7ZOpenCallbackGUI.h"

C7ZOpenCallbackGUI::C7ZOpenCallbackGUI(CRKGetPasswordPtr provider, std::wstring key)
    : m_provider(std::move(provider)), m_key(std::move(key))
{
}

HRESULT C7ZOpenCallbackGUI::CryptoGetTextPassword(std::wstring& password)
{
    m_asked = true;
    HRESULT hr = S_OK;
    if (!m_known) {
        std::wstring text;
        hr = m_provider ? m_provider->GetPassword(m_key, text) : S_FALSE;
        if (FAILED(hr))
            return hr;
        // S_FALSE lands here too, so such an answer also counts as known.
        m_password = std::move(text);
        m_known = true;
    }
    password = m_password;
    return hr;
}

HRESULT C7ZOpenCallbackGUI::GetPasswordIfAny(std::wstring& password) const
{
    if (m_known)
        password = m_password;
    return S_OK;
}
