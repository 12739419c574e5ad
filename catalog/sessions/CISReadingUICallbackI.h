#pragma once
// The user interface of a reading: its UI context (progress and breaker).

#include "core/uicontext/CVQUICntxI.h"

namespace VQReadISMedia {

class CISReadingUICallbackI {
public:
    virtual ~CISReadingUICallbackI() = default;
    virtual CVQUICntxPtr GetUICntx() = 0;
};

using CISReadingUICallbackPtr = std::shared_ptr<CISReadingUICallbackI>;

// A reading without questions: only the UI context it was made with.
class CISReadingUICallbackNullImpl : public CISReadingUICallbackI {
public:
    explicit CISReadingUICallbackNullImpl(CVQUICntxPtr context) : m_context(std::move(context)) {}
    CVQUICntxPtr GetUICntx() override { return m_context; }

private:
    CVQUICntxPtr m_context;
};

} // namespace VQReadISMedia
