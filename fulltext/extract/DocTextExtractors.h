#pragma once
// The built-in text extractors: plain text by its byte-order mark, HTML through libxml2's
// HTML parser, RTF with its markup stripped, PDF through poppler, and Word, Excel and
// PowerPoint files through catdoc's programs run as child processes (argument vector only,
// a fixed path, a time limit and a cap on what they print).

#include "fulltext/extract/CDocTextExtractorI.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The size of the pieces the extractors hand out.
inline constexpr std::size_t kTextChunkChars = 32768;

std::shared_ptr<CDocTextExtractorI> MakePlainTextExtractor();
std::shared_ptr<CDocTextExtractorI> MakeHtmlTextExtractor();
std::shared_ptr<CDocTextExtractorI> MakeRtfTextExtractor();
std::shared_ptr<CDocTextExtractorI> MakePdfTextExtractor();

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
