#include "core/textfiles/VQTextFileHelpers.h"

#include "core/textfiles/CVQStringsFileTxtWriteImpl.h"
#include "core/errors/VQError.h"
#include "core/files/VQFileHelpers.h"

#include <boost/xpressive/xpressive_dynamic.hpp>

#include <cwctype>

namespace {

// As stored; its ranges are a to f, A to f and digits.
const wchar_t kUrlPattern[] =
    L"(([\\w]+:)?//)?(([\\d\\w]|%[a-fA-f\\d]{2,2})+(:([\\d\\w]|%[a-fA-f\\d]{2,2})+)?@)?"
    L"([\\d\\w][-\\d\\w]{0,253}[\\d\\w]\\.)+[\\w]{2,4}(:[\\d]+)?(/([-+_~.\\d\\w]|%[a-fA-f\\d]{2,2})*)*"
    L"(\\?(&?([-+_~.\\d\\w]|%[a-fA-f\\d]{2,2})=?)*)?(#([-+_~.\\d\\w]|%[a-fA-f\\d]{2,2})*)?";

std::wstring Trim(std::wstring_view text)
{
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && std::iswspace(static_cast<wint_t>(text[b])))
        ++b;
    while (e > b && std::iswspace(static_cast<wint_t>(text[e - 1])))
        --e;
    return std::wstring(text.substr(b, e - b));
}

} // namespace

HRESULT OpenTextFileForWrite(const std::wstring& path, LONG encoding, std::shared_ptr<CTextFileWrite>& writer)
{
    std::shared_ptr<CVQFileI> file;
    const HRESULT hr = OpenFSFile(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, file);
    if (FAILED(hr))
        return hr;
    try {
        writer = std::make_shared<CTextFileWrite>(file, encoding);
        return S_OK;
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return e.GetCode();
    }
}

HRESULT OpenAnsiTextFileForWrite(const std::wstring& path, std::shared_ptr<CTextFileWrite>& writer)
{
    return OpenTextFileForWrite(path, TEXT_ENC_ANSI, writer);
}

HRESULT OpenTextFileForRead(const std::wstring& path, std::shared_ptr<CTextFileRead>& reader)
{
    std::shared_ptr<CVQFileI> file;
    const HRESULT hr = OpenFSFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, file);
    if (FAILED(hr))
        return hr;
    try {
        reader = std::make_shared<CTextFileRead>(file);
        return S_OK;
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return e.GetCode();
    }
}

HRESULT OpenStringsFileForWrite(const std::wstring& path, std::shared_ptr<CVQStringsFileWriteI>& writer)
{
    std::shared_ptr<CTextFileWrite> text;
    const HRESULT hr = OpenAnsiTextFileForWrite(path, text);
    if (FAILED(hr))
        return hr;
    writer = std::make_shared<CVQStringsFileTxtWriteImpl>(text);
    return S_OK;
}

HRESULT CopyLines(CVQStringsFileWriteI& destination, CVQStringsFileReadI& source)
{
    if (FAILED(source.Reset()))
        return E_FAIL;
    std::wstring line;
    for (;;) {
        HRESULT hr = source.ReadLine(line);
        if (hr == STRSAFE_E_END_OF_FILE)
            return S_OK;
        if (FAILED(hr))
            return hr;
        hr = destination.WriteLine(line);
        if (FAILED(hr))
            return hr;
    }
}

HRESULT ReadAllLines(CVQStringsFileReadI& reader, bool join, const std::wstring& separator, std::wstring& text)
{
    text.clear();
    std::wstring line;
    bool first = true;
    for (;;) {
        const HRESULT hr = reader.ReadLine(line);
        if (hr == STRSAFE_E_END_OF_FILE)
            return S_OK;
        if (FAILED(hr))
            return hr;
        if (join && !first)
            text += separator;
        text += line;
        first = false;
    }
}

HRESULT ReadWebLinkList(CVQStringsFileReadI& reader, std::vector<std::pair<std::wstring, std::wstring>>& links)
{
    using namespace boost::xpressive;
    links.clear();
    const wsregex url = wsregex::compile(kUrlPattern);
    std::wstring line;
    for (;;) {
        line.clear(); // a reader may leave the text alone at its end
        const HRESULT hr = reader.ReadLine(line);
        if (!line.empty()) {
            const auto begin = line.cbegin();
            const auto end = begin + static_cast<std::ptrdiff_t>(std::min(line.size(), kWebLinkSearchLimit));
            match_results<std::wstring::const_iterator> m;
            if (regex_search(begin, end, m, url) && m.length(0) > 0) {
                const std::size_t after = static_cast<std::size_t>(m.position(0) + m.length(0));
                links.emplace_back(m.str(0), Trim(std::wstring_view(line).substr(after)));
            }
        }
        if (hr != S_OK)
            return hr == STRSAFE_E_END_OF_FILE ? S_OK : hr;
    }
}
