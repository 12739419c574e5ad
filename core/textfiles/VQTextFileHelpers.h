#pragma once
// Opening text files, copying and joining lines, and reading web-link lists.

#include "core/textfiles/CTextFileRead.h"
#include "core/textfiles/CTextFileWrite.h"
#include "core/textfiles/CVQStringsFileReadI.h"
#include "core/textfiles/CVQStringsFileWriteI.h"

#include <string>
#include <utility>
#include <vector>

// A new (or emptied) disk file with the encoding's byte-order mark.
HRESULT OpenTextFileForWrite(const std::wstring& path, LONG encoding, std::shared_ptr<CTextFileWrite>& writer);
HRESULT OpenAnsiTextFileForWrite(const std::wstring& path, std::shared_ptr<CTextFileWrite>& writer);
HRESULT OpenTextFileForRead(const std::wstring& path, std::shared_ptr<CTextFileRead>& reader);
// An ANSI text file behind the strings-file interface.
HRESULT OpenStringsFileForWrite(const std::wstring& path, std::shared_ptr<CVQStringsFileWriteI>& writer);

// Every line of source to destination: S_OK at the source's end, else the first failing
// code (a failing Reset of the source gives E_FAIL).
HRESULT CopyLines(CVQStringsFileWriteI& destination, CVQStringsFileReadI& source);
// All lines into text, with separator between two lines when join is set. S_OK at the
// end; a failing read answers its code (text then holds the lines before it).
HRESULT ReadAllLines(CVQStringsFileReadI& reader, bool join, const std::wstring& separator, std::wstring& text);

// Lines longer than this are searched for their address only in their first part.
inline constexpr std::size_t kWebLinkSearchLimit = 2048;

// (address, description) of every line that holds a web address: the first address
// found (see CWebAddressFinder), and the rest of the line after it, trimmed. Text before
// the address is ignored. Linear in the length of the text.
// S_OK at the end of the lines, else the failing read's code.
HRESULT ReadWebLinkList(CVQStringsFileReadI& reader, std::vector<std::pair<std::wstring, std::wstring>>& links);
