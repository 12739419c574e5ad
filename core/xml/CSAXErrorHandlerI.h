#pragma once
// The program's SAX error handler. The parse stops after a fatal error whatever it answers.

#include "core/xml/CSAXLocatorI.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

namespace DORAVOD {

class CSAXErrorHandlerI {
public:
    virtual ~CSAXErrorHandlerI() = default;
    virtual HRESULT Error(const std::shared_ptr<CSAXLocatorI>& locator, const std::wstring& message, HRESULT code) = 0;
    virtual HRESULT FatalError(const std::shared_ptr<CSAXLocatorI>& locator, const std::wstring& message,
                               HRESULT code) = 0;
    virtual HRESULT IgnorableWarning(const std::shared_ptr<CSAXLocatorI>& locator, const std::wstring& message,
                                     HRESULT code) = 0;
};

} // namespace DORAVOD

using CSAXErrorHandlerI = DORAVOD::CSAXErrorHandlerI;
