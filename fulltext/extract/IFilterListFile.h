#pragma once
// The list of document filters kept in "ifilters.dat" in the program's per-machine data
// folder, so that the full-text pages need not ask the registry each time: one line per file
// type, "key | description | filter name | {handler GUID}", ANSI text with CR LF line ends.
// A list that cannot be read is rebuilt and written again.

#include "fulltext/extract/CIFilterRegistry.h"

#include <string>
#include <vector>

// Empties the list and fills it from the filter registry.
void BuildIFilterList(std::vector<SIFilterInfo>& list,
                      const CDocTextExtractorRegistry& extractors = CDocTextExtractorRegistry::Instance());
// True when the whole file was read; entries read before a bad line stay in the list.
bool ReadIFiltersFile(const std::wstring& path, std::vector<SIFilterInfo>& list);
// Writes the file, replacing one that is there; a '|' inside a field is written as U+00A6
// (the broken bar) so that the line keeps its four fields. Failures leave a missing or
// partial file and are not reported: the next reading rebuilds it.
void WriteIFiltersFile(const std::wstring& path, const std::vector<SIFilterInfo>& list);
// The file's path; false when the data folder cannot be found or made.
bool GetIFiltersFilePath(std::wstring& path);
// Reads the file at path, or rebuilds the list and writes the file when it cannot be read.
void LoadIFilterList(const std::wstring& path, std::vector<SIFilterInfo>& list);
