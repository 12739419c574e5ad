/*
 * Opens text files by layering a reader or writer over a disk file, and runs line loops over the
 * strings-file interfaces. A failed open returns its code directly, while a CVQError thrown during
 * construction is stored globally and turned into its code. The loops run until the reader answers
 * STRSAFE_E_END_OF_FILE, which they report as S_OK.
 */
#include "core/textfiles/VQTextFileHelpers.h"

#include "core/textfiles/CVQStringsFileTxtWriteImpl.h"
#include "core/textfiles/CWebAddressFinder.h"
#include "core/errors/VQError.h"
#include "core/files/VQFileHelpers.h"

#include <cwctype>

namespace {

// Moves both ends inward past white space; if there is nothing else they meet, giving an empty
// string.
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
        // Assigned only once construction succeeds, so a failure leaves the caller's pointer as it
        // was.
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
    // Sharing for writing lets a file be read while another handle still has it open for writing.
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
    // A text-file source ignores this and continues from where it stands, so lines already read
    // are not copied.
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
        // The flag decides, not an empty text: an empty line, then "a", joined with "," give ",a".
        if (join && !first)
            text += separator;
        text += line;
        first = false;
    }
}

HRESULT ReadWebLinkList(CVQStringsFileReadI& reader, std::vector<std::pair<std::wstring, std::wstring>>& links)
{
    links.clear();
    CWebAddressFinder finder;
    std::wstring line;
    for (;;) {
        line.clear(); // a reader may leave the text alone at its end
        const HRESULT hr = reader.ReadLine(line);
        // Handled before hr is checked, so text delivered together with an end or failure code
        // still counts.
        if (!line.empty()) {
            // The limit cuts only the search: an address that reaches it ends there, and the
            // remainder opens the description.
            const std::wstring_view searched = std::wstring_view(line).substr(0, kWebLinkSearchLimit);
            if (const auto found = finder.Find(searched)) {
                const auto [position, length] = *found;
                links.emplace_back(line.substr(position, length), Trim(std::wstring_view(line).substr(position + length)));
            }
        }
        if (hr != S_OK)
            return hr == STRSAFE_E_END_OF_FILE ? S_OK : hr;
    }
}
