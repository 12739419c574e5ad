/*
 * Parses the update server's reply into status, version, link, summary and notes. Parse takes
 * lines from the reader in a fixed order, so a line's position alone gives its meaning. A missing
 * required line throws, while notes run until the reader has no more. Helpers check the link's
 * scheme and cut note lines into trimmed pieces.
 */
#include "services/update/CUpdateInfoImpl.h"

#include "core/errors/VQError.h"
#include "core/textfiles/CVQStringsFileStrImpl.h"

#include <cwctype>

namespace RKSoftUpdate {

namespace {

constexpr int kCrLf = 1;

void ReadRequiredLine(CVQStringsFileStrImpl& reader, std::wstring& line)
{
    if (reader.ReadLine(line) != S_OK) {
        CVQError err(E_FAIL, L"The update server's reply is incomplete.");
        CVQErrorGlobal::Store(err);
        throw err;
    }
}

std::wstring TrimBlanks(const std::wstring& text)
{
    const std::size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return std::wstring();
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// The pieces of a note line: "<br>" and line feeds cut it, a run of cuts is one, cuts at
// either end give no piece.
void AddNotes(std::wstring line, std::vector<std::wstring>& notes)
{
    for (std::size_t at = 0; (at = line.find(L"<br>", at)) != std::wstring::npos;)
        line.replace(at, 4, L"\n");
    std::size_t pos = 0;
    while ((pos = line.find_first_not_of(L'\n', pos)) != std::wstring::npos) {
        const std::size_t end = std::min(line.find(L'\n', pos), line.size());
        // Trimming comes after the cut, so a piece of blanks alone stays as an empty note: "x<br>
        // <br>y" gives "x", "" and "y".
        notes.push_back(TrimBlanks(line.substr(pos, end - pos)));
        pos = end;
    }
}

bool IsWebLink(const std::wstring& link)
{
    std::wstring head = link.substr(0, 8);
    for (wchar_t& c : head)
        c = static_cast<wchar_t>(std::towlower(c));
    return head.rfind(L"http://", 0) == 0 || head == L"https://";
}

} // namespace

std::shared_ptr<CUpdateInfoImpl> CUpdateInfoImpl::Parse(const std::wstring& reply)
{
    auto info = std::make_shared<CUpdateInfoImpl>();
    std::wstring text = reply;
    CVQStringsFileStrImpl reader(text, kCrLf);
    std::wstring line;
    ReadRequiredLine(reader, line);
    if (line == L"1" || line == L"2" || line == L"3")
        info->m_status = static_cast<DWORD>(line[0] - L'0');
    // Returns before the other lines are required, so the one-line reply "1" is complete.
    if (info->m_status != kUpdateStatusNewer)
        return info;

    ReadRequiredLine(reader, info->m_version);
    ReadRequiredLine(reader, info->m_link);
    if (!IsWebLink(info->m_link))
        info->m_link.clear();
    ReadRequiredLine(reader, line); // not used
    ReadRequiredLine(reader, info->m_summary);
    while (reader.ReadLine(line) == S_OK)
        AddNotes(line, info->m_notes);
    return info;
}

} // namespace RKSoftUpdate
