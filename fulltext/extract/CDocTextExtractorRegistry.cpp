/*
 * Builds the list of built-in text extractors and picks one by a file name's extension. Instance
 * fills a registry through Register on first use and then hands out a const reference, so lookups
 * need no lock. FindForFile walks the list in registration order and compares lowercased
 * extensions with each extractor's keys.
 */
#include "fulltext/extract/CDocTextExtractorRegistry.h"

#include "fulltext/extract/DocTextExtractors.h"

#include <cwctype>

namespace {

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

} // namespace

const CDocTextExtractorRegistry& CDocTextExtractorRegistry::Instance()
{
    // Initialising a local static runs once even when threads race here; the lambda lets Register
    // change the object before it becomes const.
    static const CDocTextExtractorRegistry registry = [] {
        CDocTextExtractorRegistry r;
        r.Register(MakePlainTextExtractor());
        r.Register(MakeHtmlTextExtractor());
        r.Register(MakeRtfTextExtractor());
        r.Register(MakePdfTextExtractor());
        r.Register(MakeToolTextExtractor(
            L"Quillbrook Word filter (catdoc)",
            qbwin::MakeGuid(0xF07F3920, 0x7B8C, 0x11CF, {0x9B, 0xE8, 0x00, 0xAA, 0x00, 0x4B, 0x99, 0x86}),
            {{L".doc", L"Microsoft Word Document"},
             {L".dot", L"Microsoft Word Template"},
             {L".wri", L"Write Document"}},
            "/usr/bin/catdoc", SToolLimits{}, WordFileSignatures()));
        r.Register(MakeToolTextExtractor(
            L"Quillbrook Excel filter (xls2csv)",
            qbwin::MakeGuid(0xF07F3921, 0x7B8C, 0x11CF, {0x9B, 0xE8, 0x00, 0xAA, 0x00, 0x4B, 0x99, 0x86}),
            {{L".xls", L"Microsoft Excel Worksheet"}, {L".xlt", L"Microsoft Excel Template"}}, "/usr/bin/xls2csv"));
        r.Register(MakeToolTextExtractor(
            L"Quillbrook PowerPoint filter (catppt)",
            qbwin::MakeGuid(0xF07F3922, 0x7B8C, 0x11CF, {0x9B, 0xE8, 0x00, 0xAA, 0x00, 0x4B, 0x99, 0x86}),
            {{L".ppt", L"Microsoft PowerPoint Presentation"},
             {L".pps", L"Microsoft PowerPoint Show"},
             {L".ppa", L"Microsoft PowerPoint Add-in"}},
            "/usr/bin/catppt"));
        return r;
    }();
    return registry;
}

void CDocTextExtractorRegistry::Register(std::shared_ptr<CDocTextExtractorI> extractor)
{
    // A null extractor is dropped, since FindForFile dereferences each element without a check.
    if (extractor)
        m_extractors.push_back(std::move(extractor));
}

std::shared_ptr<CDocTextExtractorI> CDocTextExtractorRegistry::FindForFile(const std::wstring& fileName) const
{
    const auto dot = fileName.find_last_of(L'.');
    // A slash after the last dot means the dot belongs to a directory: "/a.b/readme" has no
    // extension, while "x.tar.GZ" goes on with ".gz".
    if (dot == std::wstring::npos || fileName.find(L'/', dot) != std::wstring::npos)
        return nullptr;
    const std::wstring extension = Lower(fileName.substr(dot));
    // The first match wins, so an extractor registered later can't take over a key that an earlier
    // one holds.
    for (const auto& extractor : m_extractors)
        for (const SDocTypeKey& key : extractor->GetKeys())
            if (Lower(key.key) == extension)
                return extractor;
    return nullptr;
}
