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
    gboolean uncertain = FALSE;
    GStr type(g_content_type_guess(fileName.c_str(), nullptr, 0, &uncertain));
    // An extension the database does not know gives the generic "unknown" of
    // application/octet-stream: no name a list should show for a file type.
    if (!type || uncertain)
        return false;
    GStr description(g_content_type_get_description(type.get()));
    if (!description || !*description.get())
        return false;
    name = qbwin::Utf8ToWide(description.get());
    return true;
}
