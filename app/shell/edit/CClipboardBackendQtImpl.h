#pragma once
// The clipboard helper's backend over the toolkit's clipboard (text only; no bitmaps yet).
// Install it with CClipboardHlpr::SetBackend once a QApplication exists. GUI thread.

#include "core/desktop/CClipboardHlpr.h"

namespace QBUI {

class CClipboardBackendQtImpl : public CClipboardBackendI {
public:
    bool GetText(void* ownerWindow, std::wstring& text) override;
    bool SetText(void* ownerWindow, const std::wstring& text) override;
    bool SetBitmap(void*, void*) override { return false; }
};

} // namespace QBUI
