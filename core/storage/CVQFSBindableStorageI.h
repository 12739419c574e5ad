#pragma once
// A storage that can name a disk path for itself and its elements, so that a member can
// be handed to another program. Archives extract the element to a disk copy first.

#include "core/errors/VQError.h"
#include "platform/win/Guid.h"

#include <string>

inline constexpr GUID IID_CVQFSBindableStorageI =
    qbwin::MakeGuid(0x514DE21A, 0x10F2, 0x4DE9, {0xBC, 0xB8, 0x87, 0x58, 0x28, 0x0F, 0x6D, 0xEE});

class CVQFSBindableStorageI : public CVQQIntI {
public:
    ~CVQFSBindableStorageI() override = default;
    // The disk path of the storage itself.
    virtual HRESULT GetFSPath(std::wstring& path) = 0;
    // The disk path of one element.
    virtual HRESULT BindToFS(const std::wstring& name, std::wstring& path) = 0;
};
