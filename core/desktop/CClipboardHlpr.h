#pragma once
// The clipboard of a window. The clipboard itself belongs to the window system: the window
// library installs its backend; without one (engine code, tests) every operation answers
// false.

#include <memory>
#include <string>

// What the window system does for the helper.
class CClipboardBackendI {
public:
    virtual ~CClipboardBackendI() = default;
    virtual bool GetText(void* ownerWindow, std::wstring& text) = 0;
    virtual bool SetText(void* ownerWindow, const std::wstring& text) = 0;
    virtual bool SetBitmap(void* ownerWindow, void* bitmap) = 0;
};

// The backend that has no clipboard: every operation answers false.
class CClipboardBackendNullImpl : public CClipboardBackendI {
public:
    bool GetText(void*, std::wstring&) override { return false; }
    bool SetText(void*, const std::wstring&) override { return false; }
    bool SetBitmap(void*, void*) override { return false; }
};

class CClipboardHlpr {
public:
    explicit CClipboardHlpr(void* ownerWindow = nullptr) : m_owner(ownerWindow) {}

    // Installs the process's backend (null reinstalls the null backend). Safe from any thread.
    static void SetBackend(std::shared_ptr<CClipboardBackendI> backend);

    // The clipboard's text; false when there is none or on any failure.
    bool GetText(std::wstring& text) const;
    // Replaces the clipboard's contents; false on failure.
    bool SetText(const std::wstring& text) const;
    bool SetBitmap(void* bitmap) const;

private:
    void* m_owner;
};
