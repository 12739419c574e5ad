#pragma once
// The password side of opening one archive: the provider is asked at most once per
// opening, and every later request of that opening gets the same answer. The password is
// not kept after the opening.

#include "database/archives/CRKGetPasswordI.h"

class C7ZOpenCallbackGUI {
public:
    C7ZOpenCallbackGUI(CRKGetPasswordPtr provider, std::wstring key);

    // The provider's answer when it was asked (S_OK once the password is known); a failure
    // leaves nothing known, and the provider is asked again next time.
    HRESULT CryptoGetTextPassword(std::wstring& password);
    // The known password, if any; S_OK.
    HRESULT GetPasswordIfAny(std::wstring& password) const;
    bool WasPasswordAsked() const { return m_asked; }
    void ClearPasswordWasAskedFlag() { m_asked = false; }

private:
    CRKGetPasswordPtr m_provider;
    std::wstring m_key;
    bool m_asked = false;
    bool m_known = false;
    std::wstring m_password;
};
