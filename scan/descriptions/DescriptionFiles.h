#pragma once
// The description files that other programs leave beside catalogued files.
//
// A description list ("descript.ion", "files.bbs", ...) names a file per line and
// describes it: the name first (in double quotes when it holds blanks), then blanks, then
// the description. Names are read in the ANSI code page and descriptions in the OEM code
// page of the settings; a file that starts with the UTF-8 byte-order mark, or a line that
// is valid UTF-8 beyond ASCII, is read as UTF-8.
//
// A notes file ("file_id.diz", ...) is a whole text that describes its folder; it is read
// in the OEM code page unless it starts with the mark or is valid UTF-8.

#include "core/files/CVQFileI.h"
#include "core/text/VQStrHelpers.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace VQScan {

// File name to description; names compare without regard to case.
using CDescriptionMap = std::map<std::wstring, std::wstring, CStringLessNoCase>;
using CDescriptionMapPtr = std::shared_ptr<CDescriptionMap>;

// A description keeps at most this many characters (the rest of the line is cut off).
inline constexpr std::size_t kMaxDescriptionChars = 4095;
// A line of a description list keeps at most this many bytes.
inline constexpr std::size_t kMaxDescriptionLineBytes = 65536;
// A description list is read up to this many bytes: far beyond any folder's list.
inline constexpr LONGLONG kMaxDescriptionListBytes = 64LL << 20;
// A notes file is read up to this many bytes.
inline constexpr LONGLONG kMaxNotesFileBytes = 1LL << 20;

// The name and description of one line of a description list; false for a line without
// a name (blank, a lone name, an unmatched quote) or without a description.
bool ParseDescriptionLine(std::string_view line, bool utf8, std::wstring& name, std::wstring& description);
// Adds the described names of the list to the map; a name that is there already keeps
// its description. A failing read is thrown as CVQError.
void ReadDescriptionList(CVQFileI& file, CDescriptionMap& map);
// The text of a notes file: each line followed by a line feed ("" for an empty file). A
// failing read is thrown as CVQError.
std::wstring ReadNotesText(CVQFileI& file);

} // namespace VQScan
