/*
 * Keeps the filter list in a text file and rebuilds it from the extractors when that file does not
 * read. LoadIFilterList joins the parts: it tries ReadIFiltersFile first, and on false calls
 * BuildIFilterList and hands the result to WriteIFiltersFile. Writer and reader must agree on the
 * line format, four fields parted by bars with the GUID last. CVQError exceptions from the file
 * work end here as a false result or a log entry.
 */
#include "fulltext/extract/IFilterListFile.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/files/VQFileHelpers.h"
#include "core/desktop/VQEnvironment.h"
#include "core/resources/VQResources.h"
#include "core/textfiles/CTextFileRead.h"
#include "core/textfiles/CTextFileWrite.h"

#include <algorithm>

namespace {

constexpr UINT kAppNameString = 101;

// Strips blanks and tabs at both ends; a text of nothing else becomes empty.
std::wstring Trim(std::wstring_view text)
{
    const auto first = text.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos)
        return {};
    const auto last = text.find_last_not_of(L" \t");
    return std::wstring(text.substr(first, last - first + 1));
}

// The reader does not turn the broken bar back, so a field written with '|' is read back with
// U+00A6.
std::wstring ListField(std::wstring text)
{
    std::replace(text.begin(), text.end(), L'|', L'\u00A6');
    return text;
}

} // namespace

void BuildIFilterList(std::vector<SIFilterInfo>& list, const CDocTextExtractorRegistry& extractors)
{
    list.clear();
    CIFilterRegistry registry(extractors);
    registry.Scan();
    for (std::size_t i = 0; i < registry.GetEntryCount(); ++i) {
        SIFilterInfo info;
        // An entry the registry does not give is left out, so the list can be shorter than the
        // entry count.
        if (registry.GetEntry(i, info))
            list.push_back(std::move(info));
    }
}

bool ReadIFiltersFile(const std::wstring& path, std::vector<SIFilterInfo>& list)
{
    list.clear();
    try {
        std::shared_ptr<CVQFileI> file;
        if (FAILED(OpenFSFileForRead(path, file)))
            return false;
        CTextFileRead reader(file);
        for (;;) {
            std::wstring line;
            const HRESULT hr = reader.ReadLine(line);
            // The end of the file is the one way to true; a file without lines therefore gives
            // true and an empty list.
            if (hr == STRSAFE_E_END_OF_FILE)
                return true;
            if (FAILED(hr))
                return false;
            if (Trim(line).empty())
                continue;
            std::vector<std::wstring> pieces;
            std::size_t start = 0;
            // Takes the text before each bar; the piece after the last bar is added below the
            // loop. "a | b | c | d" has three bars and gives four pieces, without the blanks the
            // writer puts around the bars.
            for (std::size_t bar; (bar = line.find(L'|', start)) != std::wstring::npos; start = bar + 1)
                pieces.push_back(Trim(std::wstring_view(line).substr(start, bar - start)));
            pieces.push_back(Trim(std::wstring_view(line).substr(start)));
            // Empty fields still count as pieces, so "a | | c | d" passes here while a line with a
            // bar too many or too few ends the reading.
            if (pieces.size() != 4)
                return false;
            const auto handler = qbwin::GuidFromString(pieces[3]);
            if (!handler)
                return false;
            list.push_back(SIFilterInfo{pieces[0], pieces[1], pieces[2], *handler});
        }
    } catch (const CVQError&) {
        return false;
    }
}

void WriteIFiltersFile(const std::wstring& path, const std::vector<SIFilterInfo>& list)
{
    try {
        std::shared_ptr<CVQFileI> file;
        if (FAILED(OpenFileForWrite(path, file)))
            return;
        CTextFileWrite writer(file, TEXT_ENC_ANSI);
        for (const SIFilterInfo& e : list) {
            const std::wstring line = ListField(e.key) + L" | " + ListField(e.description) + L" | " + ListField(e.filterName) +
                                      L" | " + qbwin::GuidToString(e.handler);
            if (FAILED(writer.WriteLine(line)))
                return;
        }
        writer.Close();
    } catch (const CVQError& e) {
        CRKLog::Instance().LogVQError(L"WriteIFiltersFile", e);
    }
}

bool GetIFiltersFilePath(std::wstring& path)
{
    try {
        std::wstring folder;
        if (!GetCommonAppDataFolder(LoadStringFromCommonRC(kAppNameString), L"", folder))
            return false;
        // The separator is added only where it is lacking: "/data" and "/data/" both give
        // "/data/ifilters.dat".
        if (folder.empty() || folder.back() != L'/')
            folder += L'/';
        path = folder + L"ifilters.dat";
        return true;
    } catch (const CVQError&) {
        return false;
    } catch (const CVQRCError&) {
        return false;
    }
}

// The built list is what the caller gets, whether or not the write succeeds. BuildIFilterList
// empties the list first, so entries from a half-read file do not mix with the new ones.
void LoadIFilterList(const std::wstring& path, std::vector<SIFilterInfo>& list)
{
    if (ReadIFiltersFile(path, list))
        return;
    BuildIFilterList(list);
    WriteIFiltersFile(path, list);
}
