/*
 * Parse hands the parameters in order to ParseParam, which leaves its findings in the two public
 * fields; nothing resets them, so a second Parse builds on the first.
 */
#include "app/shell/application/CVQCommandLineInfo.h"

#include "core/files/VQPathHelpers.h"
#include "core/text/VQPathText.h"

#include <cwctype>

namespace {

bool EqualsNoCase(const std::wstring& a, const wchar_t* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    // The loop stops at the shorter text, so both must end there: "nosplash2" stops at i = 8 with
    // a character left and fails.
    return i == a.size() && !b[i];
}

} // namespace

bool CVQCommandLineInfo::IsSwitch(const std::wstring& param, std::wstring& name)
{
    // A lone "-" or "/" is no switch and becomes the file name.
    if (param.size() < 2)
        return false;
    if (param[0] == L'-') {
        name = param.substr(1);
        return true;
    }
    if (param[0] != L'/' || param.find(L'/', 1) != std::wstring::npos || PathExistsEx(param))
        return false;
    name = param.substr(1);
    return true;
}

void CVQCommandLineInfo::ParseParam(const std::wstring& param)
{
    std::wstring name;
    if (IsSwitch(param, name)) {
        if (EqualsNoCase(name, L"nosplash"))
            m_bShowSplash = false;
        return;
    }
    if (!param.empty())
        m_strFileName = param;
}

void CVQCommandLineInfo::Parse(const std::vector<std::wstring>& args)
{
    for (const std::wstring& arg : args)
        ParseParam(arg);
}

std::wstring CVQCommandLineInfo::GetFilePath(const std::wstring& currentFolder) const
{
    // An empty name returns here, as going on would build a path from the folder alone.
    if (m_strFileName.empty() || m_strFileName[0] == L'/')
        return m_strFileName;
    std::wstring path = currentFolder;
    PathAppendStr(path, m_strFileName);
    return path;
}
