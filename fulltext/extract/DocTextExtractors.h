#pragma once
// The built-in text extractors: plain text by its byte-order mark, HTML through libxml2's
// HTML parser, RTF with its markup stripped, PDF through poppler, and Word, Excel and
// PowerPoint files through catdoc's programs run as child processes (argument vector only,
// a fixed path, a time limit and a cap on what they print).

#include "fulltext/extract/CDocTextExtractorI.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The size of the pieces the extractors hand out.
inline constexpr std::size_t kTextChunkChars = 32768;

std::shared_ptr<CDocTextExtractorI> MakePlainTextExtractor();
std::shared_ptr<CDocTextExtractorI> MakeHtmlTextExtractor();
std::shared_ptr<CDocTextExtractorI> MakeRtfTextExtractor();
std::shared_ptr<CDocTextExtractorI> MakePdfTextExtractor();

// What reads a PDF's text in place of poppler in this process: the text of the document at
// diskPath in pieces (one a page), or the failure (its description stored as the last error; a
// reader may also throw CVQError, which the document readers answer as their failure); S_FALSE
// leaves the document to poppler in this process. The scan installs its extractor processes
// here; without a reader the PDF extractor decodes in this process.
using PdfTextReader = std::function<HRESULT(const std::wstring& diskPath, std::vector<std::wstring>& pieces)>;
// Puts reader in place (empty: poppler in this process) and returns the one it replaces.
PdfTextReader SetPdfTextReader(PdfTextReader reader);
// The PDF extractor that always decodes in this process (the extractor processes' own work).
std::shared_ptr<CDocTextExtractorI> MakePdfTextExtractorHere();

// An HTML page is read to at most kMaxHtmlBytes; its text is cut at kMaxHtmlTextBytes of UTF-8
// (before the character the cap falls in), wherever it is read.
inline constexpr std::size_t kMaxHtmlBytes = 32u << 20;
inline constexpr std::size_t kMaxHtmlTextBytes = 32u << 20;
// The HTML extractor's work on a page already read (its first kMaxHtmlBytes bytes are taken):
// the page's text in UTF-8. HRESULT_FROM_WIN32(ERROR_BAD_FORMAT) (a file of another kind
// under a page's name) for bytes the parser makes no page of.
HRESULT ExtractHtmlText(std::string bytes, std::string& text);
// What reads an HTML page's text in place of libxml2 in this process, as the PDF reader above
// (S_FALSE leaves the page to this process). The scan installs its extractor processes here.
using HtmlTextReader = std::function<HRESULT(const std::wstring& diskPath, std::wstring& text)>;
HtmlTextReader SetHtmlTextReader(HtmlTextReader reader);
// The HTML extractor that always parses in this process.
std::shared_ptr<CDocTextExtractorI> MakeHtmlTextExtractorHere();
// True when the process-wide registry reads the file, by its name, as an HTML page.
bool IsReadAsHtml(const std::wstring& fileName);

struct SToolLimits {
    std::chrono::milliseconds timeout{30000};
    std::size_t outputCap = 16u << 20;
};
// One of catdoc's programs (toolPath is fixed: /usr/bin/catdoc, /usr/bin/xls2csv,
// /usr/bin/catppt), run as "<tool> -d utf-8 <path>". With signatures, a file that begins
// with none of them is declined (ERROR_BAD_FORMAT) without running the tool.
std::shared_ptr<CDocTextExtractorI> MakeToolTextExtractor(std::wstring name, const GUID& handler,
                                                          std::vector<SDocTypeKey> keys, std::string toolPath,
                                                          SToolLimits limits = {},
                                                          std::vector<std::string> signatures = {});

// The first bytes of the files catdoc reads as Word documents: the compound document of
// Word 97 and later (and of Word 6 and 95), Word for DOS and Write, Word 2, and RTF.
const std::vector<std::string>& WordFileSignatures();

// The RTF stripper on its own, for a caller that has the bytes: the text of a whole document.
std::wstring StripRtf(std::string_view rtf);
