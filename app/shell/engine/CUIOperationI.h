#pragma once
// One running UI operation (a background load shown in the status bar): its id, its text and
// the UI context it reports through.

#include "core/uicontext/CVQUICntxI.h"

#include <cstdint>
#include <memory>
#include <string>

namespace VQAppCore {

class CUIOperationI {
public:
    virtual ~CUIOperationI() = default;
    virtual std::uint64_t GetId() const = 0;
    virtual const std::wstring& GetText() const = 0;
    virtual CVQUICntxPtr GetContext() const = 0;
};

using CUIOperationPtr = std::shared_ptr<CUIOperationI>;

} // namespace VQAppCore
