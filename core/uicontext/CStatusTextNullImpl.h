#pragma once
// Keeps the last text so that it can be read back; shows nothing.

#include "core/uicontext/CVQStatusTextI.h"

class CStatusTextNullImpl : public CVQStatusTextI {
public:
    void SetText(const std::wstring& text) override { m_text = text; }
    std::wstring GetText() override { return m_text; }

private:
    std::wstring m_text;
};
