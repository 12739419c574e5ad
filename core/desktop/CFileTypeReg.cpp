#include "core/desktop/CFileTypeReg.h"

#include "core/desktop/VQEnvironment.h"
#include "core/files/VQPathHelpers.h"
#include "platform/win/StrConv.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

namespace {

std::wstring StripDot(const std::wstring& extension)
{
    return !extension.empty() && extension[0] == L'.' ? extension.substr(1) : extension;
}

// The extension becomes a glob and part of file names: no separators, wildcards or
// control characters, and not only dots.
bool IsUsableExtension(const std::wstring& ext)
{
    if (ext.empty() || ext.find_first_not_of(L'.') == std::wstring::npos)
        return false;
    for (const wchar_t c : ext) {
        if (c < 0x20 || c == 0x7F || c == L'/' || c == L'\\' || c == L'*' || c == L'?' || c == L'[' ||
            c == L']')
            return false;
    }
    return true;
}

// Letters, digits, '.', '_' and '-' survive; anything else becomes '-'.
std::string FileNamePart(const std::wstring& text, bool lower)
{
    std::string out;
    for (const wchar_t c : text) {
        if ((c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'.' || c == L'_' || c == L'-')
            out += static_cast<char>(c);
        else if (c >= L'A' && c <= L'Z')
            out += static_cast<char>(lower ? c - L'A' + L'a' : c);
        else
            out += '-';
    }
    return out;
}

std::string XmlEscape(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            // Control characters other than tab and line ends are not allowed in XML 1.0.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                out += c;
        }
    }
    return out;
}

// The string escapes of desktop entry values.
std::string DesktopEscape(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

// One quoted argument of an Exec line: the characters that the quoting reserves get a
// backslash, '%' is doubled (it would start a field code); the string escapes follow.
std::string ExecQuoted(const std::string& arg)
{
    std::string quoted = "\"";
    for (const char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// Written beside the target and renamed over it, so a reader never sees half a file.
bool WriteFileAtomically(const std::string& path, const std::string& content)
{
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << content;
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// Whether the file already holds exactly the content.
bool HoldsContent(const std::string& path, const std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !in.bad() && held == content;
}

// Whether a desktop database must be rebuilt for a source file: the file was just written,
// or the database is missing or older than the file (an earlier rebuild did not run).
bool NeedsRebuild(bool written, const std::string& source, const std::string& database)
{
    if (written)
        return true;
    std::error_code error;
    const auto built = std::filesystem::last_write_time(database, error);
    if (error)
        return true;
    const auto changed = std::filesystem::last_write_time(source, error);
    return error || built < changed;
}

bool EnsureFolder(const std::wstring& path)
{
    const HRESULT hr = CreateFolderTree(path);
    return hr == S_OK || hr == HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
}

} // namespace

CFileTypeReg::CFileTypeReg(std::wstring programName, WORD versionWord, std::wstring exePath, VQLauncher launcher)
    : m_programName(std::move(programName)),
      m_versionText(std::to_wstring(versionWord >> 8) + L"." + std::to_wstring(versionWord & 0xFF)),
      m_exePath(exePath.empty() ? GetExecutablePath() : std::move(exePath)),
      m_launcher(std::move(launcher))
{
}

std::wstring CFileTypeReg::GetProgID(const std::wstring& extension) const
{
    return m_programName + extension + L"." + m_versionText;
}

std::string CFileTypeReg::GetMimeType(const std::wstring& extension) const
{
    return "application/x-" + FileNamePart(m_programName, true) + "-" + FileNamePart(StripDot(extension), true);
}

bool CFileTypeReg::Register(const std::wstring& extension, const std::wstring& description, int iconIndex)
{
    const std::wstring ext = StripDot(extension);
    if (!IsUsableExtension(ext) || m_exePath.empty())
        return false;
    const std::wstring dataHome = GetXdgDataHome();
    if (dataHome.empty())
        return false;
    const std::wstring mimeFolder = dataHome + L"/mime";
    const std::wstring packages = mimeFolder + L"/packages";
    const std::wstring applications = dataHome + L"/applications";
    if (!EnsureFolder(packages) || !EnsureFolder(applications))
        return false;

    const std::string mimeType = GetMimeType(extension);
    const std::string icon = FileNamePart(m_programName, true) + "-" + std::to_string(iconIndex);
    const std::string descUtf8 = qbwin::WideToUtf8(description);

    const std::string mimeXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                "  <mime-type type=\"" + mimeType + "\">\n"
                                "    <comment>" + XmlEscape(descUtf8) + "</comment>\n"
                                "    <icon name=\"" + icon + "\"/>\n"
                                "    <glob pattern=\"*." + XmlEscape(qbwin::WideToUtf8(ext)) + "\"/>\n"
                                "  </mime-type>\n"
                                "</mime-info>\n";
    const std::string mimeFile = qbwin::WideToUtf8(packages) + "/" +
                                 FileNamePart(m_programName, true) + "-" + FileNamePart(ext, true) + ".xml";
    // A start that finds the same files leaves them, and the databases, as they are.
    const bool mimeWritten = !HoldsContent(mimeFile, mimeXml);
    if (mimeWritten && !WriteFileAtomically(mimeFile, mimeXml))
        return false;

    const std::string desktop = "[Desktop Entry]\n"
                                "Type=Application\n"
                                "Name=" + DesktopEscape(qbwin::WideToUtf8(m_programName)) + "\n"
                                "Comment=" + DesktopEscape(descUtf8) + "\n"
                                "Icon=" + icon + "\n"
                                "Exec=" + DesktopEscape(ExecQuoted(qbwin::WideToUtf8(m_exePath))) + " %f\n"
                                "MimeType=" + mimeType + ";\n"
                                "NoDisplay=true\n";
    const std::string desktopFile =
        qbwin::WideToUtf8(applications) + "/" + FileNamePart(GetProgID(extension), false) + ".desktop";
    const bool desktopWritten = !HoldsContent(desktopFile, desktop);
    if (desktopWritten && !WriteFileAtomically(desktopFile, desktop))
        return false;

    // The desktop learns of the new association from its databases; like the shell's
    // change notification this has no answer to wait for.
    if (m_launcher) {
        const std::string mimeUtf8 = qbwin::WideToUtf8(mimeFolder);
        const std::string applicationsUtf8 = qbwin::WideToUtf8(applications);
        if (NeedsRebuild(mimeWritten, mimeFile, mimeUtf8 + "/mime.cache"))
            m_launcher({"update-mime-database", mimeUtf8});
        if (NeedsRebuild(desktopWritten, desktopFile, applicationsUtf8 + "/mimeinfo.cache"))
            m_launcher({"update-desktop-database", applicationsUtf8});
    }
    return true;
}
