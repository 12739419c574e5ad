#pragma once
// The password side of extractions from one archive: every request goes to the provider
// (which may keep a confirmed password and not ask the user again).

#include "database/archives/CRKGetPasswordI.h"

class C7ZExtractCallbackWithUI {
public:
    C7ZExtractCallbackWithUI(std::wstring archivePath, CRKGetPasswordPtr provider)
        : m_archivePath(std::move(archivePath)), m_provider(std::move(provider))
    {
    }
    // The provider's answer (S_FALSE included); the password is set when it is no failure.
    HRESULT CryptoGetTextPassword(std::wstring& password)
    {
        if (!m_provider)
            return S_FALSE;
        std::wstring text;
        const HRESULT hr = m_provider->GetPassword(m_archivePath, text);
        if (SUCCEEDED(hr))
            password = std::move(text);
        return hr;
    }
    void RememberPassword()
    {
        if (m_provider)
            m_provider->RememberPassword(m_archivePath);
    }

private:
    std::wstring m_archivePath;
    CRKGetPasswordPtr m_provider;
};
