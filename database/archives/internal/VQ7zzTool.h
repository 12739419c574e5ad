#pragma once
// The 7-Zip program (Debian's 7zz), used for what libarchive cannot do: encrypted 7z items
// and archives whose listing is encrypted. The password goes to its standard input, never
// on its command line; member names are matched literally (-spd), never as wildcards.

#include "database/archives/CArchiveReaderI.h"

#include <string>
#include <vector>

namespace VQ7zz {

// The program's path, looked up once; empty when it is not installed.
const std::string& ToolPath();

// Lists the archive (7zz l -slt). VQ_E_ARC_WRONG_PASSWORD when the listing does not decrypt.
HRESULT List(const std::string& archive, const std::wstring& password, std::vector<SArchiveEntry>& entries);

// Writes the one member whose stored path is memberPath (with '/') into out.
HRESULT ExtractMember(const std::string& archive, const std::string& memberPath, const std::wstring& password,
                      bool encrypted, CVQFileI& out);

// Parses the text of "7zz l -slt" (outside bytes: damaged or hostile text gives fewer
// entries, never a crash). At most maxEntries entries.
std::vector<SArchiveEntry> ParseSltListing(const std::string& text, std::size_t maxEntries = 5000000);

} // namespace VQ7zz
