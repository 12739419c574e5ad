#pragma once
// A running UI operation as the operations manager records it.

#include "app/shell/engine/CUIOperationI.h"

namespace VQAppCore {

class CUIOperationImpl : public CUIOperationI {
public:
    CUIOperationImpl(std::uint64_t id, std::wstring text, CVQUICntxPtr context)
        : m_id(id), m_text(std::move(text)), m_context(std::move(context))
    {
    }

    std::uint64_t GetId() const override { return m_id; }
    const std::wstring& GetText() const override { return m_text; }
    CVQUICntxPtr GetContext() const override { return m_context; }

private:
    std::uint64_t m_id;
    std::wstring m_text;
    CVQUICntxPtr m_context;
};

} // namespace VQAppCore
