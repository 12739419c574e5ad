#pragma once
// The password provider for encrypted archives, keyed by the archive's path. The
// application installs one that asks the user; CRKGetPasswordNoUIImpl never asks.
// A provider may keep a password, but only once RememberPassword confirms it worked.

#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

class CRKGetPasswordI {
public:
    virtual ~CRKGetPasswordI() = default;
    // S_OK with a password; S_FALSE when there is none (password then empty or unchanged);
    // or a failure (the user cancelled).
    virtual HRESULT GetPassword(const std::wstring& key, std::wstring& password) = 0;
    // The password handed out last for key opened something: the provider may keep it.
    virtual void RememberPassword(const std::wstring& key) = 0;
};

using CRKGetPasswordPtr = std::shared_ptr<CRKGetPasswordI>;
