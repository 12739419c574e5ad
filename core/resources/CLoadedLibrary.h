#pragma once
// A shared library loaded when a feature first needs it (dlopen by its soname) instead of
// being linked into the program, so that a start that never uses the feature does not load
// it. The library stays loaded for the life of the process: the functions taken from it are
// kept in tables that outlive every caller. A library that does not load, or lacks a
// function, throws the feature's own words (string 47200: "<feature>: the library <soname>
// is missing or cannot be loaded.", then the loader's message), so that the feature fails
// with them and everything else goes on.

#include "platform/win/WinTypes.h"

#include <string>

class CLoadedLibrary {
public:
    // Loads soname ("libname.so.N"). feature: what cannot be done without it, in the user's
    // words. CVQError HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND) when it does not load.
    CLoadedLibrary(const std::string& soname, std::wstring feature);

    // Sets fn to the library's function name. CVQError HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND)
    // when the library has no such function (another version than the one compiled against).
    template <class F>
    void Take(const char* name, F*& fn) const
    {
        fn = reinterpret_cast<F*>(Function(name));
    }

private:
    void* Function(const char* name) const;
    [[noreturn]] void Fail(HRESULT code, const char* loaderMessage) const;

    std::string m_soname;
    std::wstring m_feature;
    void* m_handle = nullptr;
};
