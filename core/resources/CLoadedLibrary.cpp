/*
 * Loads a shared library and looks up its functions, turning each failure into a CVQError that
 * names the feature. The constructor throws when loading fails, so Function can rely on a valid
 * handle.
 */
#include "core/resources/CLoadedLibrary.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "platform/win/StrConv.h"

#include <dlfcn.h>

namespace {

constexpr UINT kIdsLibraryNotLoaded = 47200;

} // namespace

CLoadedLibrary::CLoadedLibrary(const std::string& soname, std::wstring feature)
    : m_soname(soname), m_feature(std::move(feature))
{
    // RTLD_NOW: a function the library cannot bind fails here, not in the middle of a call.
    m_handle = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        Fail(HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND), ::dlerror());
}

void* CLoadedLibrary::Function(const char* name) const
{
    ::dlerror();
    // The dlerror call before this clears any older message, so the one passed to Fail belongs to
    // this lookup.
    void* address = ::dlsym(m_handle, name);
    if (!address)
        Fail(HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND), ::dlerror());
    return address;
}

void CLoadedLibrary::Fail(HRESULT code, const char* loaderMessage) const
{
    const std::wstring soname = qbwin::Utf8ToWide(m_soname);
    std::wstring text;
    // The resource string may itself be unavailable; the English text then stands in, so the
    // library's error is still the one reported.
    try {
        text = FormatStringID2(kIdsLibraryNotLoaded, m_feature, soname);
    } catch (const CVQRCError&) {
        text = m_feature + L": the library " + soname + L" is missing or cannot be loaded.";
    }
    if (loaderMessage && *loaderMessage)
        text += L" (" + qbwin::Utf8ToWide(loaderMessage) + L")";
    throw CVQError(code, text);
}
