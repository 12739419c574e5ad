#include "core/desktop/VQFileTypeNames.h"

#include "platform/win/StrConv.h"

#include <gio/gio.h>

#include <memory>

namespace {

struct GFreeDeleter {
    void operator()(gchar* p) const { g_free(p); }
};
using GStr = std::unique_ptr<gchar, GFreeDeleter>;

} // namespace

bool GetFileTypeName(const std::wstring& extension, std::wstring& name)
{
    // Only the name is looked at (no data, no disk), as for a normal file of that extension.
    const std::string fileName = "file" + qbwin::WideToUtf8(extension);
    // The guess is "uncertain" whenever the data could tell more than the name (".html" is
    // one such name); only the generic type, which names nothing, is refused.
    GStr type(g_content_type_guess(fileName.c_str(), nullptr, 0, nullptr));
    if (!type || g_content_type_is_unknown(type.get()))
        return false;
    return GetContentTypeName(type.get(), name);
}

bool GetContentTypeName(const std::string& contentType, std::wstring& name)
{
    if (contentType.empty() || g_content_type_is_unknown(contentType.c_str()))
        return false;
    GStr description(g_content_type_get_description(contentType.c_str()));
    if (!description || !*description.get())
        return false;
    name = qbwin::Utf8ToWide(description.get());
    return true;
}
