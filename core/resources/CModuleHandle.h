#pragma once
// A shared library loaded by path (dlopen), unloaded when the holder goes or when
// another module is moved into it.

#include <string>

class CModuleHandle {
public:
    CModuleHandle() = default;
    explicit CModuleHandle(const std::wstring& path);
    ~CModuleHandle();
    CModuleHandle(const CModuleHandle&) = delete;
    CModuleHandle& operator=(const CModuleHandle&) = delete;
    CModuleHandle(CModuleHandle&& other) noexcept;
    CModuleHandle& operator=(CModuleHandle&& other) noexcept;

    // Loads the library (replacing the one held); false with the loader's message.
    bool Load(const std::wstring& path, std::wstring* error = nullptr);
    void Free();
    void* Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    // The address of an exported symbol, or null.
    void* GetSymbol(const char* name) const;

private:
    void* m_handle = nullptr;
};
