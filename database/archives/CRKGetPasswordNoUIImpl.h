#pragma once
// The password provider for work without a user interface: it never has a password.

#include "database/archives/CRKGetPasswordI.h"

class CRKGetPasswordNoUIImpl : public CRKGetPasswordI {
public:
    HRESULT GetPassword(const std::wstring&, std::wstring&) override { return S_FALSE; }
    void RememberPassword(const std::wstring&) override {}
};
