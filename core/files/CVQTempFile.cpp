#include "core/files/CVQTempFile.h"

#include "core/files/VQPathHelpers.h"
#include "platform/win/StrConv.h"

#include <unistd.h>

CVQTempFile::~CVQTempFile()
{
    DeleteOwned();
}

void CVQTempFile::DeleteOwned()
{
    if (!m_owned || m_path.empty())
        return;
    const std::string native = qbwin::WideToUtf8(m_path);
    // A read-only file goes too (the folder decides on Linux); failures are ignored.
    ::unlink(native.c_str());
}

bool CVQTempFile::Create(const std::wstring& folder, const std::wstring& nameTemplate, const std::wstring& extension)
{
    // The new file first: when none can be made the old one stays whole and owned, so
    // its path is never left naming a deleted file that another process may reuse.
    std::wstring path;
    if (FAILED(MakeTempPath(folder, nameTemplate, extension, path, ETempPathKind::File)))
        return false;
    DeleteOwned();
    m_path = path;
    m_owned = true;
    return true;
}
